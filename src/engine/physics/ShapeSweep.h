// The narrow phase of the swept-circle query: exact first contact of a moving circle with one
// shape, by ray casting against the shape grown by the circle's radius (its Minkowski sum with
// the disc). Contact rules are those of SweepQuery.h.
#pragma once

#include <optional>

#include "engine/physics/Shape.h"
#include "engine/physics/SweepQuery.h"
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

/// Checks and normalises a query; empty when it can find nothing (non-finite input or a
/// negative radius).
std::optional<PreparedSweep> PrepareSweep(const SweepQuery& query);

/// The first contact of a sweep with one shape.
struct ShapeContact {
  float distance = 0;  ///< travel to the contact, 0..distance
  Vec2 centroid;       ///< circle centre at the contact
  Vec2 normal;         ///< unit, from the shape's surface toward the centroid
};

/// Cheap conservative test against a shape's bounds: false only when the sweep surely misses.
bool MayTouch(const Aabb& bounds, const PreparedSweep& sweep);

/// Where the prepared sweep first touches the shape, if it does.
std::optional<ShapeContact> SweepShape(const Shape& shape, const PreparedSweep& sweep);

/// Convenience for one shape: prepares the query and sweeps it (the layer mask is ignored).
std::optional<ShapeContact> SweepShape(const Shape& shape, const SweepQuery& query);

}  // namespace engine
