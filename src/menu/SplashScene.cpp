#include "menu/SplashScene.h"

#include <string>

#include "app/Indicator.h"
#include "app/SpritePool.h"
#include "app/TemplatePool.h"
#include "audio/MusicManager.h"
#include "audio/SFXManager.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Platform.h"
#include "engine/services/Services.h"
#include "game/field/StageFile.h"
#include "profile/GameData.h"
#include "services/StartUpServices.h"

namespace menu {
namespace {

using engine::log::Error;
using profile::GameData;

}  // namespace

int SplashScene::CountStages() {
  GameData& gd = GameData::Instance();
  gd.CountStages();
  return gd.MaxStage;
}

void SplashScene::OnCreate() {
  if (!logo) logo.Reset(GetNode()->Find("Logo"));
  if (engine::Node* l = logo.Get()) l->SetActive(false);
}

void SplashScene::Start() {
  StartSequence(Run());
}

engine::Sequence SplashScene::CreateSingletons() {
  app::SpritePool::Instance().Touch();
  co_await engine::WaitRealSeconds(0.001);
  Error("SpritePool Loaded");
  app::TemplatePool::Instance().Touch();
  co_await engine::WaitRealSeconds(0.001);
  Error("TemplatePool Loaded");
  app::Indicator::Instance().Touch();
  co_await engine::WaitRealSeconds(0.001);
  Error("Indicator Loaded");
  audio::MusicManager::Instance().Touch();
  co_await engine::WaitRealSeconds(0.001);
  Error("MusicManager Loaded");
  audio::SFXManager::Instance().Touch();
  co_await engine::WaitRealSeconds(0.001);
  Error("SFXManager Loaded");
}

engine::Sequence SplashScene::Run() {
  engine::World& world = *GetWorld();
  world.MutableTime().targetFrameRate = FRAME_RATE;

  // The social platform: nothing of its answers is used.
  if (engine::ISocialPlatform* social = engine::Platform::Of(world).social.get()) {
    social->Initialise([&world] {
      engine::Services& services = engine::Platform::Of(world);
      if (!services.social) return;
      services.social->ActivateApp();
      if (services.native && services.native->IsMobile())
        services.social->FetchDeferredAppLink([](const std::string&) {});
    });
  }

  // The launch count, the loading task with the long-lived objects, the push manager and
  // the screen view.
  auto* startUp = GetNode()->AddComponent<services::StartUpServices>();
  startUp->startOnStart = false;
  startUp->beforeLeaderboard = [] { return CreateSingletons(); };
  engine::Sequence services = startUp->Run();
  co_await services;

  // The stage count, the reward programmes for today and the day's login.
  GameData& gd = GameData::Instance();
  gd.StartUp();

  if (engine::Node* l = logo.Get()) l->SetActive(true);
  co_await engine::WaitSeconds(LOGO_SECONDS);

  finished_ = true;
  // A first run plays stage 1 at once (unless its file cannot be played: then the menu,
  // which tells why when the player picks it, instead of coming back here without end).
  if (gd.GetStageScore(1) <= 0 && game::LoadStage(1).Playable()) {
    gd.NowStage = 1;
    app::Indicator::Instance().FadeScene("Game", 0, 0, 1, 0.5f);
  } else {
    world.Scenes().Load("Menu");
  }
}

}  // namespace menu
