// Collider shapes: boxes, right triangles (the half-cell blocks) and circles, all in field
// units with y pointing up. A Shape is a small value type, cheap to copy and to replace when
// a block slides.
#pragma once

#include <cstdint>
#include <variant>

#include "engine/math/Vec.h"
#include "engine/physics/Aabb.h"

namespace engine {

/// An axis-aligned rectangle.
struct BoxShape {
  Vec2 center;       ///< centre of the box
  Vec2 halfExtents;  ///< half the width and half the height, both >= 0
};

/// The corner of a triangle's bounding box that holds its right angle.
enum class TriangleCorner : uint8_t { UpLeft, UpRight, DownLeft, DownRight };

/// Half of an axis-aligned box: the part on rightAngle's side of the diagonal joining the two
/// other corners. UpLeft has flat faces up and left and its hypotenuse runs from the up-right
/// corner to the down-left corner, facing down-right.
struct RightTriangleShape {
  Vec2 center;                                         ///< centre of the bounding box
  Vec2 halfExtents;                                    ///< half-size of the bounding box, both >= 0
  TriangleCorner rightAngle = TriangleCorner::UpLeft;  ///< corner holding the right angle
};

/// A disc.
struct CircleShape {
  Vec2 center;       ///< centre of the disc
  float radius = 0;  ///< radius, >= 0
};

/// Any collider shape.
using Shape = std::variant<BoxShape, RightTriangleShape, CircleShape>;

/// The smallest axis-aligned box around a shape.
Aabb Bounds(const Shape& shape);

}  // namespace engine
