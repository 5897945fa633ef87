// The list of live effect layers and the shock-charge count of a layer.
#include "game/items/ParticleManager.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "game/items/ParticleShockItem.h"

namespace game {

std::vector<engine::Handle<ParticleManager>>& ParticleManager::All() {
  static std::vector<engine::Handle<ParticleManager>> all = [] {
    std::vector<engine::Handle<ParticleManager>> v;
    v.reserve(3);
    return v;
  }();
  std::erase_if(all, [](auto& h) { return !h; });
  return all;
}

ParticleManager* ParticleManager::Layer(int order) {
  engine::World* w = engine::World::Current();
  for (auto& h : All())
    if (h->order == order && !h->IsDestroyed() && h->GetWorld() == w) return h.Get();
  return nullptr;
}

int ParticleManager::ShockItemCount() const {
  int n = 0;
  for (const auto& child : GetNode()->Children())
    if (!child->IsDestroyed() && child->GetComponent<ParticleShockItem>()) ++n;
  return n;
}

void ParticleManager::OnCreate() {
  auto& all = All();
  if (std::none_of(all.begin(), all.end(), [&](auto& h) { return h.Get() == this; }))
    all.push_back(engine::Handle<ParticleManager>(this));
}

void ParticleManager::OnDestroy() {
  std::erase_if(All(), [&](auto& h) { return h.Get() == this; });
}

}  // namespace game
