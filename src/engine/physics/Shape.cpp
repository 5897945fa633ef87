// Bounding boxes of collider shapes.
#include "engine/physics/Shape.h"

namespace engine {

// A triangle's extents are already those of its bounding box, so it needs no corner work: centre
// (2, 1) with half-extents (1, 0.5) gives (1, 0.5) to (3, 1.5).
Aabb Bounds(const Shape& shape) {
  if (const auto* box = std::get_if<BoxShape>(&shape)) {
    return {box->center - box->halfExtents, box->center + box->halfExtents};
  }
  if (const auto* tri = std::get_if<RightTriangleShape>(&shape)) {
    return {tri->center - tri->halfExtents, tri->center + tri->halfExtents};
  }
  const auto& circle = std::get<CircleShape>(shape);
  const Vec2 r{circle.radius, circle.radius};
  return {circle.center - r, circle.center + r};
}

}  // namespace engine
