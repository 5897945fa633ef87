/*
 * Connects Collider components to the collision world, which knows only ids and shapes. Register
 * files a weak handle under the index of the id it receives, and ColliderOf uses that table to
 * turn query results back into colliders. Queries first bring shapes up to date through
 * RefreshIfMoved. The hit and id lists are members reused from query to query, so each is cleared
 * before it is filled.
 */
#include "engine/colliders/PhysicsScene.h"

#include "engine/colliders/Collider.h"
#include "engine/core/Node.h"

namespace engine {

uint32_t PhysicsScene::LayerBit(std::string_view name) {
  for (const auto& [layer, bit] : layers_)
    if (layer == name) return bit;
  // The first three names get 1, 2 and 4. From the 33rd name on the bit is 0, which shares nothing
  // with any mask, even kAllLayers; shifting by 32 would be undefined.
  uint32_t bit = layers_.size() < 32 ? (1u << layers_.size()) : 0;
  layers_.emplace_back(std::string(name), bit);
  return bit;
}

void PhysicsScene::Register(Collider& c) {
  // A collider already present keeps its id and its place in the adding order.
  if (c.id_.IsSet() && world2d_.Contains(c.id_)) return;
  c.id_ = world2d_.Add(c.SceneShape(), LayerBit(c.layer), c.queryable_);
  // The table is indexed directly by id: index 5 needs at least six entries.
  if (byIndex_.size() <= c.id_.index) byIndex_.resize(c.id_.index + 1);
  byIndex_[c.id_.index].Reset(&c);
}

void PhysicsScene::Unregister(Collider& c) {
  if (!c.id_.IsSet()) return;
  world2d_.Remove(c.id_);
  if (c.id_.index < byIndex_.size()) byIndex_[c.id_.index].Reset();
  // Cleared last, since the removal and the table lookup above still need the id.
  c.id_ = {};
}

// The collider must be registered; Collider::Refresh checks that its id is set.
void PhysicsScene::Update(Collider& c) {
  world2d_.SetShape(c.id_, c.SceneShape());
  world2d_.SetLayer(c.id_, LayerBit(c.layer));
}

void PhysicsScene::SetQueryable(Collider& c, bool on) {
  world2d_.SetEnabled(c.id_, on);
}

void PhysicsScene::RefreshIfMoved() {
  // With an unchanged epoch a query costs one comparison; a changed one recomputes the shape of
  // every registered collider, not just the moved ones.
  if (seenEpoch_ == world_.ColliderEpoch()) return;
  seenEpoch_ = world_.ColliderEpoch();
  for (auto& h : byIndex_)
    if (Collider* c = h.Get(); c && c->id_.IsSet()) world2d_.SetShape(c->id_, c->SceneShape());
}

Collider* PhysicsScene::ColliderOf(ColliderId id) const {
  if (id.index >= byIndex_.size()) return nullptr;
  Collider* c = byIndex_[id.index].Get();
  // Compares the whole id, not just the index, so an outdated id does not return whichever
  // collider now holds that slot.
  return (c && c->id_ == id) ? c : nullptr;
}

// Appends to out without clearing it, so a caller can gather several sweeps in one list.
void PhysicsScene::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                 uint32_t layerMask, std::vector<CastHit>& out) {
  RefreshIfMoved();
  hits_.clear();
  world2d_.SweepAll(SweepQuery{origin, radius, direction, distance, layerMask}, hits_);
  for (const SweepHit& h : hits_)
    if (Collider* c = ColliderOf(h.collider))
      out.push_back(CastHit{c, h.centroid, h.distance, h.normal});
}

const std::vector<CastHit>& PhysicsScene::CircleCastAll(Vec2 origin, float radius, Vec2 direction,
                                                        float distance, uint32_t layerMask) {
  castHits_.clear();
  CircleCastAll(origin, radius, direction, distance, layerMask, castHits_);
  return castHits_;
}

std::optional<CastHit> PhysicsScene::CircleCast(Vec2 origin, float radius, Vec2 direction,
                                                float distance, uint32_t layerMask) {
  RefreshIfMoved();
  auto h = world2d_.SweepNearest(SweepQuery{origin, radius, direction, distance, layerMask});
  if (!h) return std::nullopt;
  Collider* c = ColliderOf(h->collider);
  if (!c) return std::nullopt;
  return CastHit{c, h->centroid, h->distance, h->normal};
}

Collider* PhysicsScene::OverlapPoint(Vec2 point, uint32_t layerMask) {
  RefreshIfMoved();
  ids_.clear();
  world2d_.OverlapPoint(point, layerMask, ids_);
  // Several colliders may hold the point (a block over the field background): the one
  // registered last is the one placed last, on top. They come in the order they were added.
  Collider* best = nullptr;
  for (ColliderId id : ids_)
    if (Collider* c = ColliderOf(id)) best = c;
  return best;
}

}  // namespace engine
