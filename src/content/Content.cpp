#include "content/Content.h"

#include "content/GameScene.h"
#include "content/scenes/PlaceholderScenes.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

namespace content {

void RegisterScenes(engine::World& world) {
  RegisterPlaceholderScenes(world);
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
