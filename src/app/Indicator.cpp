#include "app/Indicator.h"

#include <vector>

#include "engine/scene/SceneManager.h"

namespace app {
namespace {

struct FadeHooks : engine::WorldExtension {
  std::vector<std::function<void()>> hooks;
};

}  // namespace

void Indicator::OnFadeScene(engine::World& world, std::function<void()> hook) {
  world.Ext<FadeHooks>().hooks.push_back(std::move(hook));
}

void Indicator::FadeScene(const std::string& sceneName, float, float, float, float,
                          std::function<void()> callback) {
  engine::World* w = GetWorld();
  if (!w) return;
  if (auto* fade = w->FindExt<FadeHooks>()) {
    const auto hooks = fade->hooks;  // a hook may add another
    for (const auto& hook : hooks) hook();
  }
  w->Scenes().Load(sceneName);
  if (callback) callback();
}

bool Indicator::SceneNameIs(const std::string& name) {
  engine::World* w = engine::World::Current();
  return w && w->Scenes().ActiveName() == name;
}

}  // namespace app
