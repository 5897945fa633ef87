// The narrow phase of the swept-circle query: exact first contact of a moving circle with one
// shape, by ray casting against the shape grown by the circle's radius (its Minkowski sum with
// the disc). Contact rules are those of SweepQuery.h.
#pragma once

#include <cmath>
#include <optional>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/physics/Shape.h"
#include "engine/physics/SweepQuery.h"
#include "engine/physics/SweepTarget.h"
#include "engine/physics/Tolerance.h"
#include "engine/physics/Vec2d.h"

namespace engine {

/// A sweep ready for the narrow phase, prepared once per query.
struct PreparedSweep {
  Vec2d origin;                         ///< circle centre at the start
  Vec2d direction;                      ///< unit direction, or zero when the circle does not move
  double distance = 0;                  ///< travel, >= 0
  double reach = 0;                     ///< circle radius plus the contact tolerance
  double inverseDirection[2] = {0, 0};  ///< 1 / direction per axis, 0 where it is 0
  Vec2 floatOrigin;  ///< origin as given, returned untouched for contacts at distance 0
};

/// Checks and normalises a query into out; false when it can find nothing (non-finite input or
/// a negative radius). Inline: every query starts here.
inline bool PrepareSweep(const SweepQuery& query, PreparedSweep& out) {
  // Non-short-circuit: one branch instead of six.
  const bool finite = std::isfinite(query.origin.x) & std::isfinite(query.origin.y) &
                      std::isfinite(query.direction.x) & std::isfinite(query.direction.y) &
                      std::isfinite(query.radius) & std::isfinite(query.distance);
  if (!finite || query.radius < 0) return false;
  out.origin = Vec2d(query.origin);
  out.floatOrigin = query.origin;
  out.reach = static_cast<double>(query.radius) + static_cast<double>(kContactTolerance);
  const Vec2d dir(query.direction);
  const double len = dir.Length();
  if (len > 0 && query.distance > 0) {
    out.direction = dir * (1 / len);
    out.distance = query.distance;
#if defined(__SSE2__)
    // Both in one division. A zero component is divided as 1 (never 0, which would raise the
    // divide-by-zero flag) and its inverse masked to 0.
    const __m128d d = _mm_set_pd(out.direction.y, out.direction.x);
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d nonZero = _mm_cmpneq_pd(d, _mm_setzero_pd());
    const __m128d divisor = _mm_or_pd(_mm_and_pd(nonZero, d), _mm_andnot_pd(nonZero, one));
    _mm_storeu_pd(out.inverseDirection, _mm_and_pd(nonZero, _mm_div_pd(one, divisor)));
#else
    out.inverseDirection[0] = out.direction.x != 0 ? 1 / out.direction.x : 0;
    out.inverseDirection[1] = out.direction.y != 0 ? 1 / out.direction.y : 0;
#endif
  } else {
    out.direction = {};
    out.distance = 0;
    out.inverseDirection[0] = out.inverseDirection[1] = 0;
  }
  return true;
}

/// The same, returned; empty when the query can find nothing.
inline std::optional<PreparedSweep> PrepareSweep(const SweepQuery& query) {
  PreparedSweep s;
  if (!PrepareSweep(query, s)) return std::nullopt;
  return s;
}

/// The first contact of a sweep with one shape.
struct ShapeContact {
  float distance = 0;  ///< travel to the contact, 0..distance
  Vec2 centroid;       ///< circle centre at the contact
  Vec2 normal;         ///< unit, from the shape's surface toward the centroid
};

/// Cheap conservative test against a shape's bounds: false only when the sweep surely misses.
bool MayTouch(const Aabb& bounds, const PreparedSweep& sweep);

/// MayTouch for bounds given by their centre and half-size (inline: the broad phase calls it for
/// every candidate).
inline bool MayTouch(Vec2d boundsCenter, Vec2d boundsHalf, const PreparedSweep& s) {
  // Separating axes of the swept capsule against the box: across the path and along it. The
  // slack keeps rounding from ever rejecting a sweep the exact test would accept.
  constexpr double kSlack = 1e-6;
  const Vec2d rel = boundsCenter - s.origin;
  const Vec2d u = s.direction;
  const double across =
      std::abs(boundsHalf.x * u.y) + std::abs(boundsHalf.y * u.x) + s.reach + kSlack;
  if (std::abs(rel.x * u.y - rel.y * u.x) > across) return false;
  const double along =
      std::abs(boundsHalf.x * u.x) + std::abs(boundsHalf.y * u.y) + s.reach + kSlack;
  const double ahead = Dot(rel, u);
  return ahead >= -along && ahead <= s.distance + along;
}

/// Where the prepared sweep first touches the shape: fills contact and returns true if it does.
bool SweepShape(const SweepTarget& target, const PreparedSweep& sweep, ShapeContact& contact);
/// The same for a shape not yet in its narrow-phase form.
std::optional<ShapeContact> SweepShape(const Shape& shape, const PreparedSweep& sweep);

/// Convenience for one shape: prepares the query and sweeps it (the layer mask is ignored).
std::optional<ShapeContact> SweepShape(const Shape& shape, const SweepQuery& query);

}  // namespace engine
