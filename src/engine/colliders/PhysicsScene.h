// The collision scene of a world: the collision world of its active colliders, refreshed
// lazily when a node carrying colliders has moved, and queries whose results name colliders
// (and through them nodes and tags).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/physics/CollisionWorld.h"

namespace engine {

class Collider;

/// One hit of a circle cast.
struct CastHit {
  Collider* collider = nullptr;
  Vec2 centroid;       ///< circle centre at first contact (scene units)
  float distance = 0;  ///< travelled to the contact
  Vec2 normal;
};

/// Collision queries of a world.
class PhysicsScene : public WorldExtension {
 public:
  explicit PhysicsScene(World& world) : world_(world) {}
  static PhysicsScene& Of(World& world) { return world.Ext<PhysicsScene>(); }

  /// Bit of a named layer of this world (layers are numbered in the order first asked for).
  uint32_t LayerBit(std::string_view name);
  static constexpr uint32_t kAllLayers = ~0u;

  /// Every collider a circle touches along a sweep (scene units), nearest first.
  void CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance, uint32_t layerMask,
                     std::vector<CastHit>& out);
  /// The same, into the scene's own list, which holds until its next CircleCastAll.
  const std::vector<CastHit>& CircleCastAll(Vec2 origin, float radius, Vec2 direction,
                                            float distance, uint32_t layerMask);
  /// The nearest collider a circle touches along a sweep.
  std::optional<CastHit> CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                    uint32_t layerMask);
  /// The first collider holding a scene point (the last drawn wins when several do).
  Collider* OverlapPoint(Vec2 point, uint32_t layerMask = kAllLayers);

  size_t Count() const { return world2d_.Count(); }

  // Used by Collider.
  void Register(Collider& c);
  void Unregister(Collider& c);
  void Update(Collider& c);
  void SetQueryable(Collider& c, bool on);

  /// Checks the collision world agrees with itself (the soak and tests); names what is wrong.
  bool Validate(std::string* problem = nullptr) const { return world2d_.Validate(problem); }

 private:
  void RefreshIfMoved();
  Collider* ColliderOf(ColliderId id) const;

  World& world_;
  CollisionWorld world2d_;
  std::vector<Handle<Collider>> byIndex_;
  std::vector<SweepHit> hits_;
  std::vector<CastHit> castHits_;
  std::vector<ColliderId> ids_;
  std::vector<std::pair<std::string, uint32_t>> layers_;
  uint64_t seenEpoch_ = 0;
};

}  // namespace engine
