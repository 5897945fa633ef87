// Input and output of the swept-circle query: a circle moving in a straight line, and where
// it first touches each collider in its way.
//
// Contact rules (shared by every shape; tolerance = kContactTolerance, 2^-13 field units):
// - The circle touches a collider when the gap between them is at most the tolerance, i.e. the
//   query is exact ray casting against the collider grown by radius + tolerance (a rounded box
//   or triangle, or a circle of summed radius). Tangent and grazing paths whose closest
//   approach is within the tolerance therefore count as hits, and a gap of exactly the
//   tolerance counts (exact for flat faces; on rounded corners it may go either way by a
//   rounding error far below the tolerance).
// - A collider the circle already overlaps or touches at the origin is a hit at distance 0,
//   with the origin as its centroid, whatever the direction: a ball may end a frame a little
//   inside a block and must still see it.
// - A contact exactly at the query's distance counts.
// - A zero direction, or a distance <= 0, sweeps nothing: only colliders touching the origin
//   are found. Non-finite input, or a negative radius, finds nothing.
// - A radius of 0 makes the query a ray cast.
#pragma once

#include <cstdint>

#include "engine/math/Vec.h"
#include "engine/physics/ColliderId.h"

namespace engine {

/// A circle swept along a straight line.
struct SweepQuery {
  Vec2 origin;               ///< circle centre at the start
  float radius = 0;          ///< circle radius, >= 0
  Vec2 direction;            ///< any length, normalised inside; zero means no motion
  float distance = 0;        ///< how far the centre travels
  uint32_t layerMask = ~0u;  ///< colliders sharing any bit with this mask are tested
};

/// Where the swept circle first touches one collider.
struct SweepHit {
  ColliderId collider;  ///< the collider touched
  Vec2 centroid;        ///< circle centre at first contact
  float distance = 0;   ///< distance travelled to the contact, 0..query.distance
  Vec2 normal;          ///< unit, from the collider's surface toward the centroid
};

}  // namespace engine
