#include "content/Content.h"

#include "app/scenes/PlaceholderScenes.h"
#include "content/GameScene.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

namespace content {

void RegisterScenes(engine::World& world) {
  app::RegisterPlaceholderScenes(world);
  world.Scenes().Register("Game", BuildGameScene);
}

void RegisterAll(engine::World& world) {
  RegisterBallTemplates();
  RegisterBlockTemplates();
  RegisterItemTemplates();
  RegisterEffectTemplates();
  RegisterScenes(world);
}

}  // namespace content
