#include "content/Content.h"

#include "content/GameScene.h"
#include "content/MenuTemplates.h"
#include "content/scenes/MenuLayout.h"
#include "content/scenes/PlaceholderScenes.h"
#include "content/scenes/SplashLayout.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

namespace content {

void RegisterScenes(engine::World& world) {
  RegisterPlaceholderScenes(world);
  world.Scenes().Register("Splash", BuildSplashScene);
  world.Scenes().Register("Menu", BuildMenuScene);
  world.Scenes().Register("Game", BuildGameScene);
}

void RegisterAll(engine::World& world) {
  RegisterBallTemplates();
  RegisterBlockTemplates();
  RegisterItemTemplates();
  RegisterEffectTemplates();
  RegisterMenuTemplates();
  RegisterScenes(world);
}

}  // namespace content
