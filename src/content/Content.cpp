#include "content/Content.h"

#include "app/KestoPopup.h"
#include "app/MessagePopup.h"
#include "audio/SFXManager.h"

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
  RegisterPopupTemplates();
  RegisterScenes(world);
  // Messages show in the message popup; popups click with the button sound.
  app::MessagePopup::Install(world);
  app::KestoPopup::SetButtonEffect(world, [] { audio::SFXManager::PlayEffect("Button"); });
}

}  // namespace content
