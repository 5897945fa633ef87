#include "content/Content.h"

#include "app/MessagePopup.h"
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
  RegisterPopupTemplates();
  RegisterScenes(world);
  // Messages show in the message popup.
  app::MessagePopup::Install(world);
}

}  // namespace content
