// A dense play field built twice: in our collision world and, as the reference, in a Box2D
// dynamic tree with one Box2D shape per collider. About 100 of the 154 cells hold a square
// block, a triangle or a circle, with four walls around them; balls are circles of radius 12.
// The same sweeps run against both, so their speed and their answers can be compared.
//
// Box2D works in field units here (one unit a "metre"): its tolerances (0.0025 units for the
// cast) are then far below the 0.01 units the comparison allows.
#pragma once

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/CollisionWorld.h"

namespace bench {

/// Ball radius and the sweep length of one frame at the fastest ball speed.
inline constexpr float kBallRadius = 12;
inline constexpr float kSweepLength = 75;

/// One collider of the field in Box2D form, with its cast proxy ready.
struct ReferenceCollider {
  std::unique_ptr<b2Shape> shape;  ///< owned here: the proxy points into it
  b2DistanceProxy proxy;
  engine::ColliderId ours;  ///< the same collider in our world
};

/// A nearest hit, as either side reports it.
struct NearestHit {
  engine::ColliderId collider;  ///< our id of the collider (the reference maps to it)
  float distance = 0;           ///< travel to the contact
};

/// The field in both worlds.
class DenseField {
 public:
  /// Builds the field from a seed (the same seed gives the same field).
  explicit DenseField(uint64_t seed = 1234);
  DenseField(const DenseField&) = delete;
  DenseField& operator=(const DenseField&) = delete;

  const engine::CollisionWorld& Ours() const { return world_; }
  /// Number of colliders, walls included.
  size_t Count() const { return colliders_.size(); }
  /// Colliders of each kind: boxes, triangles, circles (walls not counted).
  int boxes = 0, triangles = 0, circles = 0;

  /// `count` sweeps of radius `radius` and length `length` from random points where a ball
  /// can be (at least `clearance` away from every collider), in random directions.
  std::vector<engine::SweepQuery> Sweeps(int count, uint64_t seed, float length = kSweepLength,
                                         float radius = kBallRadius, float clearance = 0.01f) const;

  /// The reference query: candidates from the tree by the swept box, then a shape cast of the
  /// ball against each. Appends every hit to `out` (cleared first).
  void ReferenceSweepAll(const engine::SweepQuery& q, std::vector<NearestHit>& out) const;
  /// The reference's nearest hit (ties: lowest collider index).
  std::optional<NearestHit> ReferenceNearest(const engine::SweepQuery& q) const;

 private:
  void Add(const engine::Shape& shape);
  template <class Visit>
  void ReferenceCast(const engine::SweepQuery& q, Visit&& visit) const;

  engine::CollisionWorld world_;
  b2DynamicTree tree_;
  std::vector<ReferenceCollider> colliders_;
};

}  // namespace bench
