#include "app/Indicator.h"

#include "engine/scene/SceneManager.h"
#include "profile/GameData.h"

namespace app {

void Indicator::FadeScene(const std::string& sceneName, float, float, float, float,
                          std::function<void()> callback) {
  engine::World* w = GetWorld();
  if (!w) return;
  // Rewards still flying in are shown as arrived in the next scene.
  profile::GameData& gd = profile::GameData::Instance();
  gd.LastEarnedCoin = 0;
  gd.LastEarnedSkill1 = gd.LastEarnedSkill2 = gd.LastEarnedSkill3 = gd.LastEarnedSkill4 = 0;
  w->Scenes().Load(sceneName);
  if (callback) callback();
}

bool Indicator::SceneNameIs(const std::string& name) {
  engine::World* w = engine::World::Current();
  return w && w->Scenes().ActiveName() == name;
}

}  // namespace app
