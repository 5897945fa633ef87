// Boxes and right triangles as convex polygons, the form the narrow phase works on: vertices
// counter-clockwise with the outward unit normal of each edge.
#pragma once

#include <array>

#include "engine/physics/Shape.h"
#include "engine/physics/Vec2d.h"

namespace engine {

/// A convex polygon of up to four vertices, counter-clockwise, in double precision.
struct ConvexOutline {
  std::array<Vec2d, 4> vertices;  ///< counter-clockwise corners
  std::array<Vec2d, 4> normals;   ///< normals[i]: outward unit normal of edge i -> i+1
  int count = 0;                  ///< number of vertices used (3 or 4)
};

/// The box as four corners (edges may have zero length when an extent is zero).
ConvexOutline OutlineOf(const BoxShape& box);
/// The triangle as three corners; a triangle with a zero extent is the degenerate box it is.
ConvexOutline OutlineOf(const RightTriangleShape& triangle);

/// Moves an outline OutlineOf made for a triangle of the same extents and right-angle corner to
/// this triangle: the same result as OutlineOf(triangle), without the square root and divisions
/// of the normals (a sliding block is moved every frame).
void Recentre(ConvexOutline& outline, const RightTriangleShape& triangle);

/// Unit direction of edge i (from vertex i toward vertex i+1), taken from its normal so that
/// zero-length edges still have one.
constexpr Vec2d EdgeTangent(const ConvexOutline& outline, int i) {
  return {-outline.normals[i].y, outline.normals[i].x};
}

}  // namespace engine
