// Swept circle against one shape. A box or triangle is a convex polygon: the sweep is a ray
// against the polygon rounded by the circle's reach (Ericson, Real-Time Collision Detection,
// 5.3.3); boxes have their own slab version of the same. The ray is first clipped against the
// polygon's edges pushed out by the reach; if it enters in a vertex's Voronoi region, the true
// entry is on that vertex's disc instead. A circle is a ray against the circle of summed radius.
#include "engine/physics/ShapeSweep.h"

#include <algorithm>
#include <cmath>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/physics/ConvexOutline.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {
namespace {

// Rounding slack on the far end, so that a contact exactly at the end distance is kept.
constexpr double kEndSlack = 1e-9;

// Selects without branches. Which face or edge a ray enters by, and whether it enters by one at
// all, change from one sweep to the next at random, so branches on them are mispredicted about
// half the time; SSE2 has instructions with exactly the meaning of these expressions.
double Lesser(double a, double b) {  // a < b ? a : b
#if defined(__SSE2__)
  return _mm_cvtsd_f64(_mm_min_sd(_mm_set_sd(a), _mm_set_sd(b)));
#else
  return a < b ? a : b;
#endif
}

double Greater(double a, double b) {  // a > b ? a : b
#if defined(__SSE2__)
  return _mm_cvtsd_f64(_mm_max_sd(_mm_set_sd(a), _mm_set_sd(b)));
#else
  return a > b ? a : b;
#endif
}

double Pick(bool condition, double a, double b) {  // condition ? a : b
#if defined(__SSE2__)
  const __m128d mask = _mm_castsi128_pd(_mm_set1_epi64x(-static_cast<long long>(condition)));
  return _mm_cvtsd_f64(
      _mm_or_pd(_mm_and_pd(mask, _mm_set_sd(a)), _mm_andnot_pd(mask, _mm_set_sd(b))));
#else
  return condition ? a : b;
#endif
}

// A first contact: the travel, and the surface normal when the feature hit gives it.
struct Entry {
  double t = 0;
  Vec2d normal;
  bool hasNormal = false;
};

// First t in [0, distance] at which the ray is inside the disc, if any.
bool RayDisc(const PreparedSweep& s, Vec2d center, double radius, Entry& entry) {
  const Vec2d m = s.origin - center;
  const double c = m.LengthSquared() - radius * radius;
  if (c <= 0) {
    entry = Entry{};
    return true;
  }
  const double b = Dot(m, s.direction);
  if (b >= 0) return false;  // moving away, or not moving
  const double disc = b * b - c;
  if (disc < 0) return false;
  // -b - sqrt(disc) rewritten to avoid cancellation on grazing paths.
  const double t = c / (-b + std::sqrt(disc));
  if (t > s.distance + kEndSlack) return false;
  entry = Entry{t, (m + s.direction * t) * (1 / radius), true};
  return true;
}

// First t in [0, distance] at which the ray is inside the rounded polygon of n vertices, if any
// (n is a template argument so that the loops unroll). Which edge the ray enters by and which
// vertex region it lands in are picked by selects rather than branches.
template <int n>
bool RayRoundedPolygon(const ConvexOutline& o, const PreparedSweep& s, Entry& entry) {
  double tEnter = 0;
  double tExit = s.distance + kEndSlack;
  int enterEdge = -1;
  for (int i = 0; i < n; ++i) {
    // Half-plane of edge i pushed out by the reach: dot(x - v_i, n_i) <= reach.
    const double room = s.reach - Dot(s.origin - o.vertices[i], o.normals[i]);
    const double rate = Dot(s.direction, o.normals[i]);
    if (rate == 0) {
      if (room < 0) return false;  // outside and parallel to this edge
      continue;
    }
    const double t = room / rate;
    // Entering edges raise the entry, leaving edges lower the exit. Checking the two against
    // each other once at the end gives the same answer: both only move towards each other.
    // The entry is never below 0, so 0 stands for "not an entering edge".
    const bool entering = rate < 0;
    const double raised = Pick(entering, t, 0.0);
    enterEdge = raised > tEnter ? i : enterEdge;
    tEnter = Greater(raised, tEnter);
    tExit = Pick(entering, tExit, Lesser(t, tExit));
  }
  if (tEnter > tExit) return false;
  // The pushed-out polygon overshoots the rounded one only beyond the vertices; there the
  // rounded boundary is the vertex's disc, and any path into the rest crosses that disc.
  const Vec2d p = s.origin + s.direction * tEnter;
  int corner = -1;
  for (int i = n - 1; i >= 0; --i) {  // downwards, so that the first vertex wins
    const int prev = i > 0 ? i - 1 : n - 1;
    const Vec2d rel = p - o.vertices[i];
    const bool beyond = (Dot(rel, EdgeTangent(o, prev)) > 0) & (Dot(rel, EdgeTangent(o, i)) < 0);
    corner = beyond ? i : corner;
  }
  if (corner >= 0) return RayDisc(s, o.vertices[corner], s.reach, entry);
  if (enterEdge < 0) {
    entry = Entry{};  // starts inside: no entering face
  } else {
    entry = Entry{tEnter, o.normals[enterEdge], true};
  }
  return true;
}

// One slab of the box grown by the reach: where the ray enters and leaves it, whichever way it
// crosses. A ray parallel to the slab is inside it throughout (enter -inf, leave +inf) or never.
bool Slab(double offset, double direction, double inverse, double extent, double& enter,
          double& leave) {
  if (direction == 0) {
    enter = -std::numeric_limits<double>::infinity();
    leave = std::numeric_limits<double>::infinity();
    return std::abs(offset) <= extent;
  }
  const double near = (-extent - offset) * inverse;
  const double far = (extent - offset) * inverse;
  enter = Lesser(far, near);
  leave = Greater(near, far);
  return true;
}

// The rounded box, the most common collider, on its own: slabs of the box grown by the reach,
// then the corner disc when the entry lies beyond both faces of a corner (Ericson 5.3.3). As
// with the polygon, selects stand in for branches whose outcome depends on the direction.
bool RayRoundedBox(Vec2d center, Vec2d half, const PreparedSweep& s, Entry& entry) {
  const double ox = s.origin.x - center.x;
  const double oy = s.origin.y - center.y;
  double enterX, leaveX, enterY, leaveY;
  if (!Slab(ox, s.direction.x, s.inverseDirection[0], half.x + s.reach, enterX, leaveX) ||
      !Slab(oy, s.direction.y, s.inverseDirection[1], half.y + s.reach, enterY, leaveY)) {
    return false;
  }
  // The entry is the later slab entry, and never before the start.
  const double afterX = Greater(enterX, 0.0);
  const bool byY = enterY > afterX;
  const double tEnter = Greater(enterY, afterX);
  const double tExit = Lesser(leaveY, Lesser(leaveX, s.distance + kEndSlack));
  if (tEnter > tExit) return false;
  const double px = ox + s.direction.x * tEnter;
  const double py = oy + s.direction.y * tEnter;
  if ((std::abs(px) > half.x) & (std::abs(py) > half.y)) {
    // Beyond both faces of a corner (so px and py are not 0).
    const Vec2d corner{center.x + std::copysign(half.x, px), center.y + std::copysign(half.y, py)};
    return RayDisc(s, corner, s.reach, entry);
  }
  if (tEnter == 0) {
    entry = Entry{};  // starts inside: no entering face
    return true;
  }
  // The face entered is the one facing against the motion (the direction is not 0 across it).
  const double side = std::copysign(1.0, -(byY ? s.direction.y : s.direction.x));
  entry = Entry{tEnter, Vec2d{Pick(byY, 0.0, side), Pick(byY, side, 0.0)}, true};
  return true;
}

bool FirstContact(const SweepTarget& target, const PreparedSweep& s, Entry& entry) {
  switch (target.form) {
    case SweepForm::Box:
      return RayRoundedBox(target.center, target.half, s, entry);
    case SweepForm::Polygon:
      // Flat triangles are four-sided: the box of the same extents.
      return target.outline.count == 3 ? RayRoundedPolygon<3>(target.outline, s, entry)
                                       : RayRoundedPolygon<4>(target.outline, s, entry);
    default:
      return RayDisc(s, target.center, s.reach + target.half.x, entry);
  }
}

// The surface normal at p, from the kept outline for a triangle rather than a new one.
Vec2d NormalAt(const SweepTarget& target, Vec2d p) {
  return target.form == SweepForm::Polygon ? OutlineNormal(target.outline, p)
                                           : SurfaceNormal(target.shape, p);
}

}  // namespace

bool MayTouch(const Aabb& bounds, const PreparedSweep& s) {
  const Vec2d half{(double(bounds.max.x) - bounds.min.x) / 2,
                   (double(bounds.max.y) - bounds.min.y) / 2};
  const Vec2d center{(double(bounds.max.x) + bounds.min.x) / 2,
                     (double(bounds.max.y) + bounds.min.y) / 2};
  return MayTouch(center, half, s);
}

bool SweepShape(const SweepTarget& target, const PreparedSweep& sweep, ShapeContact& contact) {
  Entry entry;
  if (!FirstContact(target, sweep, entry)) return false;
  if (entry.t > 0) {
    const Vec2d point = sweep.origin + sweep.direction * entry.t;
    contact.distance = static_cast<float>(std::min(entry.t, sweep.distance));
    contact.centroid = point.ToFloat();
    contact.normal = (entry.hasNormal ? entry.normal : NormalAt(target, point)).ToFloat();
  } else {
    contact.distance = 0;
    contact.centroid = sweep.floatOrigin;
    contact.normal = NormalAt(target, sweep.origin).ToFloat();
  }
  return true;
}

std::optional<ShapeContact> SweepShape(const Shape& shape, const PreparedSweep& sweep) {
  ShapeContact contact;
  if (!SweepShape(MakeSweepTarget(shape), sweep, contact)) return std::nullopt;
  return contact;
}

std::optional<ShapeContact> SweepShape(const Shape& shape, const SweepQuery& query) {
  PreparedSweep sweep;
  if (!PrepareSweep(query, sweep)) return std::nullopt;
  return SweepShape(shape, sweep);
}

}  // namespace engine
