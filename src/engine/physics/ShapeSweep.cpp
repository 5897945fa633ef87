// Swept circle against one shape. A box or triangle is a convex polygon: the sweep is a ray
// against the polygon rounded by the circle's reach (Ericson, Real-Time Collision Detection,
// 5.3.3); boxes have their own slab version of the same. The ray is first clipped against the
// polygon's edges pushed out by the reach; if it enters in a vertex's Voronoi region, the true
// entry is on that vertex's disc instead. A circle is a ray against the circle of summed radius.
#include "engine/physics/ShapeSweep.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/ConvexOutline.h"
#include "engine/physics/ShapeGeometry.h"
#include "engine/physics/Tolerance.h"

namespace engine {
namespace {

// Rounding slack on the far end, so that a contact exactly at the end distance is kept.
constexpr double kEndSlack = 1e-9;

bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// A first contact: the travel, and the surface normal when the feature hit gives it.
struct Entry {
  double t = 0;
  Vec2d normal;
  bool hasNormal = false;
};

// First t in [0, distance] at which the ray is inside the disc, if any.
std::optional<Entry> RayDisc(const PreparedSweep& s, Vec2d center, double radius) {
  const Vec2d m = s.origin - center;
  const double c = m.LengthSquared() - radius * radius;
  if (c <= 0) return Entry{};
  const double b = Dot(m, s.direction);
  if (b >= 0) return std::nullopt;  // moving away, or not moving
  const double disc = b * b - c;
  if (disc < 0) return std::nullopt;
  // -b - sqrt(disc) rewritten to avoid cancellation on grazing paths.
  const double t = c / (-b + std::sqrt(disc));
  if (t > s.distance + kEndSlack) return std::nullopt;
  return Entry{t, (m + s.direction * t) * (1 / radius), true};
}

// First t in [0, distance] at which the ray is inside the rounded polygon, if any.
std::optional<Entry> RayRoundedPolygon(const ConvexOutline& o, const PreparedSweep& s) {
  double tEnter = 0;
  double tExit = s.distance + kEndSlack;
  int enterEdge = -1;
  for (int i = 0; i < o.count; ++i) {
    // Half-plane of edge i pushed out by the reach: dot(x - v_i, n_i) <= reach.
    const double room = s.reach - Dot(s.origin - o.vertices[i], o.normals[i]);
    const double rate = Dot(s.direction, o.normals[i]);
    if (rate == 0) {
      if (room < 0) return std::nullopt;  // outside and parallel to this edge
      continue;
    }
    const double t = room / rate;
    if (rate < 0) {
      if (t > tEnter) {
        tEnter = t;
        enterEdge = i;
      }
    } else {
      tExit = std::min(tExit, t);
    }
    if (tEnter > tExit) return std::nullopt;
  }
  // The pushed-out polygon overshoots the rounded one only beyond the vertices; there the
  // rounded boundary is the vertex's disc, and any path into the rest crosses that disc.
  const Vec2d p = s.origin + s.direction * tEnter;
  for (int i = 0; i < o.count; ++i) {
    const int prev = i > 0 ? i - 1 : o.count - 1;
    const Vec2d rel = p - o.vertices[i];
    if (Dot(rel, EdgeTangent(o, prev)) > 0 && Dot(rel, EdgeTangent(o, i)) < 0) {
      return RayDisc(s, o.vertices[i], s.reach);
    }
  }
  if (enterEdge < 0) return Entry{};  // starts inside: no entering face
  return Entry{tEnter, o.normals[enterEdge], true};
}

// The rounded box, the most common collider, on its own: slabs of the box grown by the reach,
// then the corner disc when the entry lies beyond both faces of a corner (Ericson 5.3.3).
std::optional<Entry> RayRoundedBox(const BoxShape& box, const PreparedSweep& s) {
  const double o[2] = {s.origin.x - box.center.x, s.origin.y - box.center.y};
  const double u[2] = {s.direction.x, s.direction.y};
  const double h[2] = {box.halfExtents.x, box.halfExtents.y};
  double tEnter = 0;
  double tExit = s.distance + kEndSlack;
  int enterAxis = -1;
  for (int a = 0; a < 2; ++a) {
    const double e = h[a] + s.reach;
    if (u[a] == 0) {
      if (std::abs(o[a]) > e) return std::nullopt;  // outside the slab and parallel to it
      continue;
    }
    double t0 = (-e - o[a]) * s.inverseDirection[a];
    double t1 = (e - o[a]) * s.inverseDirection[a];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > tEnter) {
      tEnter = t0;
      enterAxis = a;
    }
    tExit = std::min(tExit, t1);
    if (tEnter > tExit) return std::nullopt;
  }
  const double px = o[0] + u[0] * tEnter;
  const double py = o[1] + u[1] * tEnter;
  if (std::abs(px) > h[0] && std::abs(py) > h[1]) {
    const Vec2d corner{box.center.x + (px > 0 ? h[0] : -h[0]),
                       box.center.y + (py > 0 ? h[1] : -h[1])};
    return RayDisc(s, corner, s.reach);
  }
  if (enterAxis < 0) return Entry{};  // starts inside: no entering face
  // The face entered is the one facing against the motion.
  const double side = u[enterAxis] > 0 ? -1 : 1;
  return Entry{tEnter, enterAxis == 0 ? Vec2d{side, 0} : Vec2d{0, side}, true};
}

std::optional<Entry> FirstContact(const Shape& shape, const PreparedSweep& s) {
  switch (shape.index()) {
    case 0:
      return RayRoundedBox(*std::get_if<BoxShape>(&shape), s);
    case 1:
      return RayRoundedPolygon(OutlineOf(*std::get_if<RightTriangleShape>(&shape)), s);
    default: {
      const auto& circle = *std::get_if<CircleShape>(&shape);
      return RayDisc(s, Vec2d(circle.center), s.reach + circle.radius);
    }
  }
}

}  // namespace

std::optional<PreparedSweep> PrepareSweep(const SweepQuery& query) {
  if (!Finite(query.origin) || !Finite(query.direction) || !std::isfinite(query.radius) ||
      !std::isfinite(query.distance) || query.radius < 0) {
    return std::nullopt;
  }
  PreparedSweep s;
  s.origin = Vec2d(query.origin);
  s.floatOrigin = query.origin;
  s.reach = static_cast<double>(query.radius) + static_cast<double>(kContactTolerance);
  const Vec2d dir(query.direction);
  const double len = dir.Length();
  if (len > 0 && query.distance > 0) {
    s.direction = dir * (1 / len);
    s.distance = query.distance;
    s.inverseDirection[0] = s.direction.x != 0 ? 1 / s.direction.x : 0;
    s.inverseDirection[1] = s.direction.y != 0 ? 1 / s.direction.y : 0;
  }
  return s;
}

bool MayTouch(const Aabb& bounds, const PreparedSweep& s) {
  // Separating axes of the swept capsule against the box: across the path and along it. The
  // slack keeps rounding from ever rejecting a sweep the exact test would accept.
  constexpr double kSlack = 1e-6;
  const Vec2d half{(double(bounds.max.x) - bounds.min.x) / 2,
                   (double(bounds.max.y) - bounds.min.y) / 2};
  const Vec2d rel =
      Vec2d{(double(bounds.max.x) + bounds.min.x) / 2, (double(bounds.max.y) + bounds.min.y) / 2} -
      s.origin;
  const Vec2d u = s.direction;
  const double across = std::abs(half.x * u.y) + std::abs(half.y * u.x) + s.reach + kSlack;
  if (std::abs(rel.x * u.y - rel.y * u.x) > across) return false;
  const double along = std::abs(half.x * u.x) + std::abs(half.y * u.y) + s.reach + kSlack;
  const double ahead = Dot(rel, u);
  return ahead >= -along && ahead <= s.distance + along;
}

std::optional<ShapeContact> SweepShape(const Shape& shape, const PreparedSweep& sweep) {
  const std::optional<Entry> entry = FirstContact(shape, sweep);
  if (!entry) return std::nullopt;
  ShapeContact contact;
  if (entry->t > 0) {
    const Vec2d point = sweep.origin + sweep.direction * entry->t;
    contact.distance = static_cast<float>(std::min(entry->t, sweep.distance));
    contact.centroid = point.ToFloat();
    contact.normal = (entry->hasNormal ? entry->normal : SurfaceNormal(shape, point)).ToFloat();
  } else {
    contact.centroid = sweep.floatOrigin;
    contact.normal = SurfaceNormal(shape, sweep.origin).ToFloat();
  }
  return contact;
}

std::optional<ShapeContact> SweepShape(const Shape& shape, const SweepQuery& query) {
  const std::optional<PreparedSweep> sweep = PrepareSweep(query);
  if (!sweep) return std::nullopt;
  return SweepShape(shape, *sweep);
}

}  // namespace engine
