/*
 * Switches scenes at once through LoadNow, or later: Load only notes the name, a newer request
 * replacing the older, and ApplyPending builds it.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

bool SceneManager::Load(const std::string& name) {
  if (!Has(name)) {
    log::Error("Unknown scene " + name);
    return false;
  }
  pending_ = name;
  return true;
}

bool SceneManager::LoadNow(const std::string& name) {
  if (!Has(name)) {
    log::Error("Unknown scene " + name);
    return false;
  }
  // Cleared before the builder runs, so a Load made by the builder itself stays queued for the
  // next ApplyPending.
  pending_.clear();
  World::Scope scope(world_);  // the scene's objects are made in their world
  world_.ResetScene(name);
  active_ = name;
  ++loads_;
  builders_[name](world_, world_.SceneRoot());
  return true;
}

void SceneManager::ApplyPending() {
  if (pending_.empty()) return;
  std::string name = std::move(pending_);
  pending_.clear();
  LoadNow(name);
}

}  // namespace engine
