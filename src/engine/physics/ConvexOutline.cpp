// Boxes and right triangles as counter-clockwise convex polygons.
#include "engine/physics/ConvexOutline.h"

#include <cmath>

namespace engine {

ConvexOutline OutlineOf(const BoxShape& box) {
  const Vec2d c(box.center);
  const double hx = box.halfExtents.x;
  const double hy = box.halfExtents.y;
  ConvexOutline o;
  o.count = 4;
  o.vertices = {Vec2d{c.x - hx, c.y - hy}, Vec2d{c.x + hx, c.y - hy}, Vec2d{c.x + hx, c.y + hy},
                Vec2d{c.x - hx, c.y + hy}};
  o.normals = {Vec2d{0, -1}, Vec2d{1, 0}, Vec2d{0, 1}, Vec2d{-1, 0}};
  return o;
}

namespace {

// Signs of the right-angle corner: the two acute corners are its mirror images in x and y.
double SignX(TriangleCorner corner) {
  return corner == TriangleCorner::UpLeft || corner == TriangleCorner::DownLeft ? -1 : 1;
}

double SignY(TriangleCorner corner) {
  return corner == TriangleCorner::UpLeft || corner == TriangleCorner::UpRight ? 1 : -1;
}

bool IsFlat(const RightTriangleShape& triangle) {
  return !(triangle.halfExtents.x > 0 && triangle.halfExtents.y > 0);
}

// The corners of a triangle that is not flat, in the order its normals were set in.
void PlaceCorners(ConvexOutline& o, const RightTriangleShape& triangle) {
  const double hx = triangle.halfExtents.x;
  const double hy = triangle.halfExtents.y;
  const double sx = SignX(triangle.rightAngle);
  const double sy = SignY(triangle.rightAngle);
  const Vec2d c(triangle.center);
  const Vec2d right{c.x + sx * hx, c.y + sy * hy};
  const Vec2d alongX{c.x - sx * hx, c.y + sy * hy};  // shares the horizontal face
  const Vec2d alongY{c.x + sx * hx, c.y - sy * hy};  // shares the vertical face
  if (sx * sy > 0) {
    o.vertices = {right, alongX, alongY, Vec2d{}};
  } else {
    o.vertices = {right, alongY, alongX, Vec2d{}};
  }
}

}  // namespace

ConvexOutline OutlineOf(const RightTriangleShape& triangle) {
  if (IsFlat(triangle)) {
    // Flattened to a segment or a point, which is what the box of the same extents is.
    return OutlineOf(BoxShape{triangle.center, triangle.halfExtents});
  }
  const double hx = triangle.halfExtents.x;
  const double hy = triangle.halfExtents.y;
  const double sx = SignX(triangle.rightAngle);
  const double sy = SignY(triangle.rightAngle);
  const Vec2d horizontalNormal{0, sy};
  const Vec2d verticalNormal{sx, 0};
  const double len = std::sqrt(hx * hx + hy * hy);
  const Vec2d hypotenuseNormal{-sx * hy / len, -sy * hx / len};

  ConvexOutline o;
  o.count = 3;
  if (sx * sy > 0) {
    o.normals = {horizontalNormal, hypotenuseNormal, verticalNormal, Vec2d{}};
  } else {
    o.normals = {verticalNormal, hypotenuseNormal, horizontalNormal, Vec2d{}};
  }
  PlaceCorners(o, triangle);
  return o;
}

void Recentre(ConvexOutline& outline, const RightTriangleShape& triangle) {
  if (IsFlat(triangle)) {
    outline = OutlineOf(triangle);  // a box: no square root to save
  } else {
    PlaceCorners(outline, triangle);
  }
}

}  // namespace engine
