// Signed distance and nearest-surface normals for boxes, triangles (as convex polygons) and
// circles.
#include "engine/physics/ShapeGeometry.h"

#include <algorithm>
#include <limits>

#include "engine/physics/ConvexOutline.h"
#include "engine/physics/Tolerance.h"

namespace engine {
namespace {

Vec2d ClosestOnSegment(Vec2d p, Vec2d a, Vec2d b) {
  const Vec2d ab = b - a;
  const double len2 = ab.LengthSquared();
  // The outline of a flat triangle has zero-length edges; returning a avoids dividing 0 by 0
  // below.
  if (len2 <= 0) return a;
  const double t = std::clamp(Dot(p - a, ab) / len2, 0.0, 1.0);
  return a + ab * t;
}

// The largest separation of p from an edge line; p is inside when it is <= 0.
struct Separation {
  // Starts below any real separation, so a point deep inside, with negative values throughout,
  // still selects an edge.
  double value = -std::numeric_limits<double>::infinity();
  int edge = 0;
};

Separation MaxSeparation(const ConvexOutline& o, Vec2d p) {
  Separation s;
  for (int i = 0; i < o.count; ++i) {
    const double d = Dot(p - o.vertices[i], o.normals[i]);
    // The strict comparison keeps the lowest edge index on a tie, which makes OutlineNormal
    // repeatable.
    if (d > s.value) s = {d, i};
  }
  return s;
}

Vec2d ClosestOnOutline(const ConvexOutline& o, Vec2d p) {
  Vec2d best = o.vertices[0];
  double bestDist2 = std::numeric_limits<double>::infinity();
  for (int i = 0; i < o.count; ++i) {
    // The index wraps at count, not at the array size, because a triangle leaves the fourth vertex
    // slot unused.
    const Vec2d q = ClosestOnSegment(p, o.vertices[i], o.vertices[i + 1 < o.count ? i + 1 : 0]);
    const double d2 = (p - q).LengthSquared();
    if (d2 < bestDist2) {
      bestDist2 = d2;
      best = q;
    }
  }
  return best;
}

double PolygonSignedDistance(const ConvexOutline& o, Vec2d p) {
  const Separation s = MaxSeparation(o, p);
  // Inside a convex polygon the nearest edge line is the nearest edge.
  if (s.value <= 0) return s.value;
  // Past a corner the edge lines understate the distance. With the right angle at (1, 1) and p at
  // (4, 5), the separations are 3 and 4 but the distance is 5.
  return (p - ClosestOnOutline(o, p)).Length();
}

// Boxes directly: offset from the centre, clamped to the extents.
double BoxSignedDistance(const BoxShape& box, Vec2d p) {
  const double qx = std::abs(p.x - box.center.x) - box.halfExtents.x;
  const double qy = std::abs(p.y - box.center.y) - box.halfExtents.y;
  // Both offsets are negative inside, so the larger belongs to the nearer face: -0.5 and -1 give
  // -0.5.
  if (qx <= 0 && qy <= 0) return std::max(qx, qy);
  return Vec2d{std::max(qx, 0.0), std::max(qy, 0.0)}.Length();
}

Vec2d BoxNormal(const BoxShape& box, Vec2d p) {
  const double dx = p.x - box.center.x;
  const double dy = p.y - box.center.y;
  const double qx = std::abs(dx) - box.halfExtents.x;
  const double qy = std::abs(dy) - box.halfExtents.y;
  if (qx > 0 || qy > 0) {
    // An axis on which p lies within the box contributes 0, so the normal is axis-aligned beside a
    // face and slanted only past a corner.
    const Vec2d out{qx > 0 ? std::copysign(qx, dx) : 0, qy > 0 ? std::copysign(qy, dy) : 0};
    return out * (1 / out.Length());
  }
  // On or inside: the nearest face; a tie goes to the vertical faces.
  if (qx >= qy) return {dx < 0 ? -1.0 : 1.0, 0};
  return {0, dy < 0 ? -1.0 : 1.0};
}

}  // namespace

Vec2d OutlineNormal(const ConvexOutline& o, Vec2d p) {
  const Separation s = MaxSeparation(o, p);
  if (s.value > 0) {
    const Vec2d d = p - ClosestOnOutline(o, p);
    const double len = d.Length();
    // Rounding can leave p just outside an edge line yet equal to its closest point; the edge
    // normal then replaces a division by zero.
    if (len > 0) return d * (1 / len);
  }
  return o.normals[s.edge];
}

double SignedDistance(const Shape& shape, Vec2d p) {
  if (const auto* box = std::get_if<BoxShape>(&shape)) return BoxSignedDistance(*box, p);
  if (const auto* circle = std::get_if<CircleShape>(&shape)) {
    return (p - Vec2d(circle->center)).Length() - circle->radius;
  }
  // The outline is rebuilt on each call, square root included; callers that hold one can use
  // OutlineNormal directly for normals.
  return PolygonSignedDistance(OutlineOf(std::get<RightTriangleShape>(shape)), p);
}

Vec2d SurfaceNormal(const Shape& shape, Vec2d p) {
  if (const auto* box = std::get_if<BoxShape>(&shape)) return BoxNormal(*box, p);
  if (const auto* circle = std::get_if<CircleShape>(&shape)) {
    const Vec2d d = p - Vec2d(circle->center);
    const double len = d.Length();
    return len > 0 ? d * (1 / len) : Vec2d{0, 1};
  }
  return OutlineNormal(OutlineOf(std::get<RightTriangleShape>(shape)), p);
}

bool ContainsPoint(const Shape& shape, Vec2 p) {
  return SignedDistance(shape, Vec2d(p)) <= kContactTolerance;
}

bool OverlapsCircle(const Shape& shape, Vec2 center, float radius) {
  // Widened before adding, this is the same sum PrepareSweep stores as reach, so overlap tests and
  // sweeps share one limit.
  return SignedDistance(shape, Vec2d(center)) <=
         static_cast<double>(radius) + static_cast<double>(kContactTolerance);
}

}  // namespace engine
