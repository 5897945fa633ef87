#include "app/Indicator.h"

#include "engine/scene/SceneManager.h"

namespace app {

void Indicator::FadeScene(const std::string& sceneName, float, float, float, float,
                          std::function<void()> callback) {
  engine::World* w = GetWorld();
  if (!w) return;
  w->Scenes().Load(sceneName);
  if (callback) callback();
}

bool Indicator::SceneNameIs(const std::string& name) {
  engine::World* w = engine::World::Current();
  return w && w->Scenes().ActiveName() == name;
}

}  // namespace app
