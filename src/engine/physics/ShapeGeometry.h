// Exact point-to-shape geometry: signed distance, surface normal and the touching tests that
// the point and circle overlap queries use. Runs in double precision.
#pragma once

#include "engine/math/Vec.h"
#include "engine/physics/ConvexOutline.h"
#include "engine/physics/Shape.h"
#include "engine/physics/Vec2d.h"

namespace engine {

/// Distance from p to the shape's outline: positive outside, negative inside, 0 on it.
double SignedDistance(const Shape& shape, Vec2d p);

/// Unit normal pointing out of the shape toward p, from the surface point nearest to p. For p
/// on or inside the outline it is the normal of the nearest face (ties go to a fixed face
/// order, so the answer is repeatable); at a circle's centre it is up.
Vec2d SurfaceNormal(const Shape& shape, Vec2d p);

/// SurfaceNormal for a box or triangle already in outline form (the same answer as for the
/// shape it was made from).
Vec2d OutlineNormal(const ConvexOutline& outline, Vec2d p);

/// True when p is inside, on, or within kContactTolerance of the shape.
bool ContainsPoint(const Shape& shape, Vec2 p);

/// True when the circle overlaps the shape or touches it within kContactTolerance.
bool OverlapsCircle(const Shape& shape, Vec2 center, float radius);

}  // namespace engine
