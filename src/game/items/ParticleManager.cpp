// The list of live effect layers and the shock-charge count of a layer.
#include "game/items/ParticleManager.h"

#include <algorithm>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "game/items/ParticleShockItem.h"

namespace game {
namespace {

// The live layers of one world.
struct WorldLayers : engine::WorldExtension {
  std::vector<engine::Handle<ParticleManager>> layers;
};

}  // namespace

ParticleManager* ParticleManager::Layer(int order) {
  // FindExt may return null when no layer has registered in this world, and that case gives
  // nullptr, so callers need a fallback.
  engine::World* w = engine::World::Current();
  WorldLayers* all = w ? w->FindExt<WorldLayers>() : nullptr;
  if (!all) return nullptr;
  // The first match in creation order wins. A destroyed layer that is still listed is skipped, so
  // a later one of the same order can take over.
  for (auto& h : all->layers)
    if (ParticleManager* p = h.Get(); p && p->order == order && !p->IsDestroyed()) return p;
  return nullptr;
}

int ParticleManager::ShockItemCount() const {
  int n = 0;
  for (const auto& child : GetNode()->Children())
    if (!child->IsDestroyed() && child->GetComponent<ParticleShockItem>()) ++n;
  return n;
}

void ParticleManager::OnCreate() {
  auto& all = GetWorld()->Ext<WorldLayers>().layers;
  // Handles that no longer resolve are dropped here, and the identity test below keeps a repeated
  // OnCreate from listing this layer twice.
  std::erase_if(all, [](auto& h) { return !h; });
  if (std::none_of(all.begin(), all.end(), [&](auto& h) { return h.Get() == this; }))
    all.push_back(engine::Handle<ParticleManager>(this));
}

void ParticleManager::OnDestroy() {
  if (auto* all = GetWorld()->FindExt<WorldLayers>())
    std::erase_if(all->layers, [&](auto& h) { return !h || h.Get() == this; });
}

}  // namespace game
