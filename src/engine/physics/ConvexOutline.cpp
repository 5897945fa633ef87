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

ConvexOutline OutlineOf(const RightTriangleShape& triangle) {
  const double hx = triangle.halfExtents.x;
  const double hy = triangle.halfExtents.y;
  if (!(hx > 0 && hy > 0)) {
    // Flattened to a segment or a point, which is what the box of the same extents is.
    return OutlineOf(BoxShape{triangle.center, triangle.halfExtents});
  }
  // Signs of the right-angle corner: the two acute corners are its mirror images in x and y.
  const bool left = triangle.rightAngle == TriangleCorner::UpLeft ||
                    triangle.rightAngle == TriangleCorner::DownLeft;
  const bool up = triangle.rightAngle == TriangleCorner::UpLeft ||
                  triangle.rightAngle == TriangleCorner::UpRight;
  const double sx = left ? -1 : 1;
  const double sy = up ? 1 : -1;
  const Vec2d c(triangle.center);
  const Vec2d right{c.x + sx * hx, c.y + sy * hy};
  const Vec2d alongX{c.x - sx * hx, c.y + sy * hy};  // shares the horizontal face
  const Vec2d alongY{c.x + sx * hx, c.y - sy * hy};  // shares the vertical face
  const Vec2d horizontalNormal{0, sy};
  const Vec2d verticalNormal{sx, 0};
  const double len = std::sqrt(hx * hx + hy * hy);
  const Vec2d hypotenuseNormal{-sx * hy / len, -sy * hx / len};

  ConvexOutline o;
  o.count = 3;
  if (sx * sy > 0) {
    o.vertices = {right, alongX, alongY, Vec2d{}};
    o.normals = {horizontalNormal, hypotenuseNormal, verticalNormal, Vec2d{}};
  } else {
    o.vertices = {right, alongY, alongX, Vec2d{}};
    o.normals = {verticalNormal, hypotenuseNormal, horizontalNormal, Vec2d{}};
  }
  return o;
}

}  // namespace engine
