#include "tools/sim/PlaySession.h"

#include <cmath>

#include "app/Indicator.h"
#include "app/MenuScript.h"
#include "content/Content.h"
#include "content/SettingsTemplates.h"
#include "engine/core/WorldLocal.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Platform.h"
#include "engine/ui/Button.h"
#include "game/field/BallManager.h"
#include "game/field/BlockManager.h"
#include "game/field/Define.h"
#include "game/field/GameController.h"
#include "game/field/StageFile.h"
#include "game/items/ItemManager.h"
#include "game/items/ParticleManager.h"
#include "profile/GameData.h"

namespace tools {
namespace {
// A moment (in the profile's ticks) no clock reaches.
constexpr const char* kFarFuture = "9000000000000000000";
}  // namespace

using game::Phase;

// Everything the session plays with is its world's: its generator, profile store, services
// and scenes. The store and the services outlive the world (declared before it).
PlaySession::PlaySession(uint64_t seed) : services_(engine::MakeFakeServices()) {
  engine::World& world = World();
  world.Rng().Seed(seed);
  profile::GameData::SetStore(world, &store_);
  engine::Platform::Install(&services_.services, world);
  content::RegisterAll(world);
  // Nobody reads the tutorial's card here: its stages play as any other.
  world.Ext<content::GameSceneOptions>().tutorial = false;
  // The long-lived overlay the game makes at start-up (the rewind flashes on it).
  engine::World::Scope scope(world);
  app::Indicator::Instance();
  // The session's own profile has taken today's daily rewards: no daily popup waits at the
  // start of its stages.
  store_.SetString(game::Define::KEY_DAILY_BONUS_DAY, kFarFuture);
  store_.SetString(game::Define::KEY_DAILY_GIFT_DAY, kFarFuture);
}

PlaySession::PlaySession(uint64_t seed, engine::PreferenceStore& profile) : PlaySession(seed) {
  profile::GameData::SetStore(World(), &profile);
}

PlaySession::~PlaySession() = default;

engine::PreferenceStore& PlaySession::Profile() {
  return profile::GameData::StoreOf(World());
}

bool PlaySession::OpenStageText(const std::string& json, int stage) {
  engine::World::Scope scope(World());
  engine::Resources::AddText(World(), game::StagePath(stage), json);
  auto& gd = profile::GameData::Instance();
  gd.MaxStage = std::max(gd.MaxStage, stage + 1);
  gd.NowStage = stage;
  return World().Scenes().LoadNow("Game");
}

bool PlaySession::OpenStage(int stage) {
  engine::World::Scope scope(World());
  auto& gd = profile::GameData::Instance();
  while (engine::Resources::Exists(game::StagePath(gd.MaxStage))) ++gd.MaxStage;
  gd.NowStage = stage;
  return World().Scenes().LoadNow("Game");
}

game::GameController* PlaySession::Controller() const {
  return engine::WorldLocal<game::GameController>::Of(runner_.GetWorld());
}
game::BallManager* PlaySession::Balls() const {
  return engine::WorldLocal<game::BallManager>::Of(runner_.GetWorld());
}
game::BlockManager* PlaySession::Blocks() const {
  return engine::WorldLocal<game::BlockManager>::Of(runner_.GetWorld());
}
game::ItemManager* PlaySession::Items() const {
  return engine::WorldLocal<game::ItemManager>::Of(runner_.GetWorld());
}

Phase PlaySession::CurrentPhase() const {
  auto* gc = Controller();
  return gc ? gc->GetPhase() : Phase::PrepareGame;
}

bool PlaySession::RunUntilPhase(Phase phase, uint64_t maxFrames) {
  return runner_.RunUntil([&] { return CurrentPhase() == phase; }, maxFrames);
}

ClosedOffers::ClosedOffers(engine::World& world) : world_(world) {
  auto& answers = app::MenuScript::Overrides(world_);
  answers = {};
  answers.revive = [] {};
  answers.result = [](bool) {};
  answers.startBonus = [] {};
  answers.lastChance = [](bool, bool) {};
  answers.open = [](app::MenuScript::Popup, const app::MenuScript::PopupArgs&) {};
}

ClosedOffers::~ClosedOffers() {
  app::MenuScript::Overrides(world_) = {};
}

bool IsSettledPhase(Phase p) {
  return p == Phase::WaitForShoot || p == Phase::Win || p == Phase::Lose || p == Phase::Revive;
}

bool PlaySession::ReadyToAim() {
  engine::World::Scope scope(World());
  game::GameController* gc = Controller();
  if (!gc || gc->GetPhase() != Phase::WaitForShoot || gc->AimHeldBack()) return false;
  // A charge still on the field moves over the interface on its next update, and from then
  // on holds the aim back until it reaches the special button.
  game::ParticleManager* field = game::ParticleManager::Layer(game::ParticleManager::FIELD);
  return !(field && field->IsShockItemParticleOn());
}

bool PlaySession::Settled() {
  Phase p = CurrentPhase();
  return p == Phase::WaitForShoot ? ReadyToAim() : IsSettledPhase(p);
}

bool PlaySession::RunUntilSettled(uint64_t maxFrames, const std::function<void()>& eachFrame) {
  uint64_t frames = 0;
  return runner_.RunUntil(
      [&] {
        if (eachFrame) eachFrame();
        if (frames++ == LONG_VOLLEY_FRAMES) EndVolley();
        return Settled();
      },
      maxFrames);
}

bool PlaySession::EndVolley() {
  engine::World::Scope scope(World());
  game::GameController* gc = Controller();
  game::BallManager* bm = Balls();
  if (!gc || !bm) return false;
  const Phase p = gc->GetPhase();
  if (p != Phase::WaitForMove && p != Phase::WaitForGroup) return false;
  gc->SetPhase(Phase::WaitForGroup);
  bm->EndMove();
  return true;
}

void PlaySession::PressAt(float angleDegrees) {
  engine::World::Scope scope(World());
  auto* gc = Controller();
  if (!gc) return;
  engine::Vec2 from = gc->GetNode()->ScenePosition().xy();
  float a = angleDegrees * 0.017453292f;
  engine::Vec2 dir{std::cos(a), std::sin(a)};
  // Far enough for a precise angle, near enough to stay on the field's backdrop.
  float r = 300;
  while (r > 20 && std::fabs(from.x + dir.x * r) > 340) r *= 0.8f;
  runner_.PressScene(from + dir * r);
  runner_.Frames(1);
}

bool PlaySession::Press(const std::string& button) {
  engine::World::Scope scope(World());
  engine::Node* hud = World().SceneRoot().Find("HUD");
  engine::Node* node = nullptr;
  if (hud) {
    std::vector<engine::Node*> open{hud};
    while (!open.empty() && !node) {
      engine::Node* n = open.back();
      open.pop_back();
      if (n->Name() == button && n->GetComponent<engine::Button>()) node = n;
      for (size_t i = 0; i < n->ChildCount(); ++i) open.push_back(n->Child(i));
    }
  }
  if (!node) return false;
  runner_.PressScene(node->ScenePosition().xy());
  runner_.Frames(1);
  runner_.Release();
  runner_.Frames(1);
  return true;
}

bool PlaySession::Fire(float angleDegrees) {
  PressAt(angleDegrees);
  runner_.Release();
  runner_.Frames(1);
  return CurrentPhase() == Phase::WaitForMove;
}

}  // namespace tools
