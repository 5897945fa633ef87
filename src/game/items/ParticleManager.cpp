#include "game/items/ParticleManager.h"

#include <algorithm>

namespace game {

std::vector<engine::Handle<ParticleManager>>& ParticleManager::All() {
  static std::vector<engine::Handle<ParticleManager>> all;
  std::erase_if(all, [](auto& h) { return !h; });
  return all;
}

ParticleManager* ParticleManager::Layer(int order) {
  for (auto& h : All())
    if (h->order == order && !h->IsDestroyed()) return h.Get();
  return nullptr;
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
