#include "profile/GameData.h"

#include <algorithm>

#include "app/Indicator.h"
#include "audio/MusicManager.h"
#include "audio/SFXManager.h"
#include "engine/log/Log.h"
#include "engine/services/Platform.h"
#include "engine/services/Services.h"

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneManager.h"
#include "game/field/StageFile.h"
#include "game/skills/InventoryScript.h"
#include "game/skills/SkillManager.h"
#include "game/ui/GaugeScript.h"
#include "game/ui/UIManager.h"
#include "services/GameCenterManager.h"
#include "ui/effects/GetItemPopup.h"
#include "util/JsonHelper.h"

namespace profile {
namespace {

// The profile store of one world.
struct WorldStore : engine::WorldExtension {
  engine::PreferenceStore* store = nullptr;
  std::unique_ptr<engine::PreferenceStore> owned;
};

const char* const kScoreKeys[3] = {"SCORE1_STAGE", "SCORE2_STAGE", "SCORE3_STAGE"};

// A stored list; a value that cannot be read counts as empty (and is said in the log).
std::vector<int> ReadList(const engine::PreferenceStore& store, const char* key) {
  util::JsonReadReport report;
  std::vector<int> list = util::JsonToList<int>(store.GetString(key, "{}"), &report);
  if (!report.error.empty())
    engine::log::Error(std::string("Profile list ") + key + ": " + report.error);
  return list;
}

// The leaderboard ranks players by their stages with stars; a manager that does not exist
// yet has no signed-in player to report for.
void ReportProgress(int clearStage) {
  if (auto* leaderboard = services::GameCenterManager::Live())
    leaderboard->ReportLeaderboardScore(clearStage);
}

}  // namespace

void GameData::SetStore(engine::World& world, engine::PreferenceStore* store) {
  auto& slot = world.Ext<WorldStore>();
  slot.store = store;
  slot.owned.reset();
}

void GameData::SetStore(engine::World& world, std::unique_ptr<engine::PreferenceStore> store) {
  auto& slot = world.Ext<WorldStore>();
  slot.store = store.get();
  slot.owned = std::move(store);
}

engine::PreferenceStore* GameData::StoreIfSet(engine::World& world) {
  auto* slot = world.FindExt<WorldStore>();
  return slot ? slot->store : nullptr;
}

engine::PreferenceStore& GameData::StoreOf(engine::World& world) {
  auto& slot = world.Ext<WorldStore>();
  if (!slot.store) {
    // Nothing was opened (a tool or a test): play on a profile that is not kept.
    slot.owned = std::make_unique<engine::MemoryPreferenceStore>();
    slot.store = slot.owned.get();
  }
  return *slot.store;
}

engine::PreferenceStore& GameData::Store() const {
  return StoreOf(*GetWorld());
}

game::StageRead GameData::GetStageData() const {
  return game::LoadStage(NowStage);
}

void GameData::ResetStage() {
  NowPoint = 0;
  MaxPoint = 0;
  BonusPoint = 0;
  LastChance = false;
  DestroyedBlock = 0;
  ReviveAds = false;
  ReviveCount = 0;
  RewindCount = 0;
}

void GameData::AddPoint(bool noBonus) {
  NowPoint += (LastChance ? 2 : 1) * (BonusPoint + 10);
  // 1 for the first block of a volley, 2 for the second, 3 for every further one.
  if (game::SkillManager* skills = game::SkillManager::instance())
    skills->AddSpecialGauge(std::min(BonusPoint / 5, 2) + 1);
  if (!noBonus) BonusPoint += 5;
  if (game::GaugeScript* board = game::GaugeScript::instance()) board->UpdateScoreBoard();
}

int GameData::RewindPrice() const {
  return std::min(100 * RewindCount + 100, 200);
}

int GameData::BonusStack() const {
  return Store().GetInt("BONUS_STACK", 0);
}

namespace {
void Report(std::vector<ProgressReport>& reports, bool achievement, int mission, int score) {
  if (reports.size() >= GameData::kMaxReports) reports.erase(reports.begin());
  reports.push_back({achievement, mission, score});
}
}  // namespace

void GameData::ApplyDailyMission(DailyMission_Mission m, int score) {
  Report(progressReports, false, static_cast<int>(m), score);
}

void GameData::ApplyAchievement(Achievement_Mission m, int score) {
  Report(progressReports, true, static_cast<int>(m), score);
}

int GameData::StarsFor(int nowPoint, int maxPoint) {
  if (nowPoint >= maxPoint) return 3;
  if (static_cast<float>(maxPoint) * 0.6f < static_cast<float>(nowPoint)) return 2;
  if (nowPoint >= 1) return 1;
  return 0;
}

int GameData::GetStageScore(int stage) const {
  for (int stars = 3; stars >= 1; --stars) {
    auto list = ReadList(Store(), kScoreKeys[stars - 1]);
    if (std::find(list.begin(), list.end(), stage) != list.end()) return stars;
  }
  return 0;
}

void GameData::SetStageScore(int stage) {
  int stars = StarsFor(NowPoint, MaxPoint);
  int before = GetStageScore(stage);
  if (stars <= before) {
    LastEarnedBonus = 0;
    ReportProgress(ClearStage());
    return;
  }
  // A stage stands in the list of its best only: move it there.
  size_t total = 0;
  for (int s = 1; s <= 3; ++s) {
    auto list = ReadList(Store(), kScoreKeys[s - 1]);
    std::erase(list, stage);
    if (s == stars) list.push_back(stage);
    Store().SetString(kScoreKeys[s - 1], util::ToJson(list));
    total += list.size();
  }
  SetClearStage(static_cast<int>(total));
  Store().SetInt("BONUS_STACK", std::max(0, Store().GetInt("BONUS_STACK", 0) + stars - before));
  LastEarnedBonus = stars - before;
  ReportProgress(ClearStage());
}

int GameData::Coin() const {
  return Store().GetInt("COIN", 500);
}

void GameData::SetCoin(int value) {
  const int old = Coin();
  Store().SetInt("COIN", std::max(value, 0));
  // The gain is taken from the value asked for, before the floor at 0.
  const int gain = value - old;
  if (gain <= 0) {
    audio::SFXManager::Instance().PlayEffect("Coin");
    game::InventoryScript::CheckInventory();
  } else {
    LastEarnedCoin += gain;
    ShowGetItem(static_cast<int>(ui::GetItemPopup::ItemType::Coin), gain);
  }
}

void GameData::ShowGetItem(int type, int gain) {
  if (!IsGetItemDisplayOn) return;
  if (ui::GetItemPopup* display = ui::GetItemPopup::instance())
    display->Init(static_cast<ui::GetItemPopup::ItemType>(type), gain);
}

void GameData::OnCreate() {
  KestoSingleton<GameData>::OnCreate();
  if (GetNode()->IsDestroyed()) return;  // a duplicate
  engine::Handle<GameData> self(this);
  app::Indicator::OnFadeScene(*GetWorld(), [self] {
    if (GameData* gd = self.Get()) gd->ClearLastEarned();
  });
}

void GameData::ClearLastEarned() {
  LastEarnedCoin = 0;
  LastEarnedSkill1 = LastEarnedSkill2 = LastEarnedSkill3 = LastEarnedSkill4 = 0;
}

int* GameData::LastEarnedSkill(int skill) {
  switch (skill) {
    case 1:
      return &LastEarnedSkill1;
    case 2:
      return &LastEarnedSkill2;
    case 3:
      return &LastEarnedSkill3;
    case 4:
      return &LastEarnedSkill4;
    default:
      return nullptr;
  }
}

int GameData::Skill(int n) const {
  if (n < 1 || n > 4) return 0;
  return Store().GetInt("SKILL" + std::to_string(n), 2);
}

void GameData::SetSkill(int n, int value) {
  int* earned = LastEarnedSkill(n);
  if (!earned) return;
  const int old = Skill(n);
  Store().SetInt("SKILL" + std::to_string(n), std::max(value, 0));
  const int gain = value - old;
  if (gain <= 0) {
    game::InventoryScript::CheckInventory();
  } else {
    *earned += gain;
    ShowGetItem(n, gain);
  }
  // The Game scene's skill buttons show the stock.
  if (game::UIManager* ui = game::UIManager::instance()) ui->EnableSkillUI();
}

bool GameData::IsMusicOn() const {
  return Store().GetInt("IsMusicOn", 1) == 1;
}
void GameData::SetIsMusicOn(bool on) {
  Store().SetInt("IsMusicOn", on ? 1 : 0);
  audio::MusicManager::Instance().SetVolumn(on ? 1.0f : 0.0f);
}
bool GameData::IsSoundFxOn() const {
  return Store().GetInt("IsSoundFxOn", 1) == 1;
}
void GameData::SetIsSoundFxOn(bool on) {
  Store().SetInt("IsSoundFxOn", on ? 1 : 0);
  audio::SFXManager::Instance().SetVolume(on ? 1.0f : 0.0f);
}

void GameData::GetCoin(int get, const std::string& placement) {
  SetCoin(Coin() + get);
  if (auto& analytics = engine::Platform::Of(*GetWorld()).analytics)
    analytics->LogEvent("GetCoin", "Placement", placement);
}

void GameData::UseCoin(int use, const std::string& placement) {
  SetCoin(Coin() - use);
  if (auto& analytics = engine::Platform::Of(*GetWorld()).analytics)
    analytics->LogEvent("UseCoin", "Placement", placement);
}

int GameData::TotalPlayCount() const {
  return Store().GetInt("TOTAL_PLAY_COUNT", 0);
}
void GameData::SetTotalPlayCount(int value) {
  Store().SetInt("TOTAL_PLAY_COUNT", value);
}
int GameData::ClearStage() const {
  return Store().GetInt("CLEAR_STAGE", 0);
}
void GameData::SetClearStage(int value) {
  Store().SetInt("CLEAR_STAGE", std::max(value, 0));
}

bool GameData::IsTutorial() const {
  engine::World* w = GetWorld();
  bool inGame = w && w->Scenes().ActiveName() == "Game";
  return (inGame && NowStage < 8) || GetStageScore(7) < 1;
}

}  // namespace profile
