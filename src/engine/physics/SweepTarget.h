// A collider's shape in the form the narrow phase works on, built once when the shape is set
// instead of on every sweep: the shape in double precision, a triangle's outline with its edge
// normals (a square root and two divisions each time otherwise), and the centre and half-size
// of its bounds for the quick reject. Every value is the one the sweep would compute itself, so
// results do not depend on whether a shape went through this form.
#pragma once

#include <cstdint>

#include "engine/physics/ConvexOutline.h"
#include "engine/physics/Shape.h"
#include "engine/physics/Vec2d.h"

namespace engine {

/// How the narrow phase treats a shape.
enum class SweepForm : uint8_t {
  Box,      ///< slab test against the rounded box
  Polygon,  ///< ray against the rounded outline (triangles, flat ones included)
  Circle,   ///< ray against the disc of summed radius
};

/// A shape ready to be swept against.
struct SweepTarget {
  Shape shape;                      ///< the shape as given
  SweepForm form = SweepForm::Box;  ///< which test applies
  Vec2d center;                     ///< box or circle centre
  Vec2d half;                       ///< box half extents; a circle's radius in x
  Vec2d boundsCenter;               ///< centre of the shape's float bounds
  Vec2d boundsHalf;                 ///< half-size of the shape's float bounds
  ConvexOutline outline;            ///< the triangle as a polygon (Polygon only)
};

/// Makes target the narrow-phase form of shape, whose bounds are given. What the target held for a
/// triangle of the same size and corner is reused (blocks slide every frame).
void SetSweepTarget(SweepTarget& target, const Shape& shape, const Aabb& bounds);
/// The narrow-phase form of a shape.
SweepTarget MakeSweepTarget(const Shape& shape);

}  // namespace engine
