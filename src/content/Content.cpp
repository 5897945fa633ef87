#include "content/Content.h"

#include "app/MessagePopup.h"
#include "content/BonusTemplates.h"
#include "content/GameScene.h"
#include "content/MenuTemplates.h"
#include "content/SettingsTemplates.h"
#include "content/scenes/MakerScene.h"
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
  world.Scenes().Register("Maker", BuildMakerScene);
}

void RegisterAll(engine::World& world) {
  RegisterBallTemplates();
  RegisterBlockTemplates();
  RegisterItemTemplates();
  RegisterEffectTemplates();
  RegisterPopupTemplates();
  RegisterSettingsTemplates();
  RegisterRewardTemplates();
  RegisterOfferTemplates();
  RegisterBonusTemplates();
  RegisterMenuTemplates();  // after the popups that have their own templates
  RegisterScenes(world);
  // Messages show in the message popup.
  app::MessagePopup::Install(world);
}

}  // namespace content
