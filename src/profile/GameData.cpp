/*
 * Keeps the player's profile in a preference store belonging to the engine world: scores, coins,
 * skills, settings, reward moments and mission progress. Plain values are read from the store on
 * each call, while score lists and reward records are also held in memory and written back as text
 * after a change. A win runs from ReportWin through SetStageScore, which updates lists, prizes and
 * stars, and on to missions and achievements. StartUp has to load the reward records first,
 * because reports are dropped while those lists lack their full size. Claims store their claimed
 * mark before paying, and the coin and skill setters then tell the popup, the hooks and the
 * subscribers.
 */
#include "profile/GameData.h"

#include <algorithm>
#include <climits>
#include <map>
#include <optional>

#include "app/Indicator.h"
#include "audio/MusicManager.h"
#include "audio/SFXManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ILocalization.h"
#include "engine/services/Platform.h"
#include "engine/services/Services.h"
#include "game/field/BlockManager.h"
#include "game/field/Define.h"
#include "game/field/StageFile.h"
#include "game/skills/InventoryScript.h"
#include "game/skills/SkillManager.h"
#include "profile/Moments.h"
#include "profile/rewards/ConnectBonusScript.h"
#include "profile/rewards/NoticeAlert.h"
#include "profile/rewards/RewardRules.h"
#include "services/GameCenterManager.h"
#include "ui/effects/GetItemPopup.h"
#include "util/JsonHelper.h"

namespace profile {
namespace {

using game::Define;

// The profile store of one world.
struct WorldStore : engine::WorldExtension {
  // The store in use, which may belong to someone else; owned is filled only when this world must
  // free it.
  engine::PreferenceStore* store = nullptr;
  std::unique_ptr<engine::PreferenceStore> owned;
};

// What the profile of one world tells the rest of the game, and who listens to its coins.
struct WorldHooks : engine::WorldExtension {
  ProfileHooks hooks;
  // Ordered by id, and ids only grow, so handlers run in the order they subscribed.
  std::map<int, std::function<void()>> coinValueChanged;
  // Ids start at 1 and are not handed out again after a handler leaves, so an old id cannot remove
  // a newer handler.
  int nextSubscription = 1;
};

// Indexed by stars minus one: entry 0 holds the one-star stages, entry 2 the three-star stages.
const char* const kScoreKeys[3] = {Define::KEY_SCORE1_STAGE, Define::KEY_SCORE2_STAGE,
                                   Define::KEY_SCORE3_STAGE};
// Indexed by skill number minus one, since skills are numbered 1 to 4 everywhere else here.
const char* const kSkillKeys[4] = {Define::KEY_SKILL1, Define::KEY_SKILL2, Define::KEY_SKILL3,
                                   Define::KEY_SKILL4};
// The numeric value of RewardType indexes this table, so its order must follow that enum: the four
// skills, then coins.
const char* const kRewardTimeKeys[5] = {
    Define::KEY_REWARD_TIME_SKILL1, Define::KEY_REWARD_TIME_SKILL2, Define::KEY_REWARD_TIME_SKILL3,
    Define::KEY_REWARD_TIME_SKILL4, Define::KEY_REWARD_TIME_COIN};

// A stored list; a value that cannot be read counts as empty (and is said in the log).
std::vector<int> ReadList(const engine::PreferenceStore& store, const char* key) {
  // The report turns a parse failure into a log line, so a damaged list does not stop the game.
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

// Sums are formed in long long and narrowed here, so a huge balance sticks at INT_MAX instead of
// wrapping to a negative number.
int Clamp(long long v) {
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

bool Contains(const std::vector<int>& list, int stage) {
  return std::find(list.begin(), list.end(), stage) != list.end();
}

// A profile that is not attached to a world falls back to the current one; that one must exist, as
// it is dereferenced unchecked.
engine::World& WorldOf(const GameData& gd) {
  if (engine::World* w = gd.GetWorld()) return *w;
  return *engine::World::Current();
}

ProfileClock& ClockOf(const GameData& gd) {
  return ProfileClock::Of(WorldOf(gd));
}

}  // namespace

GameData::GameData() {
  // The event stages: stages whose first clear with a star pays a prize once. The menu
  // offers each from its number of stages with stars on: every fiftieth stage (a rest stage
  // of the curve the stages were made along), ten stages ahead.
  EventStages = {
      {50, 40, "STAGE_BONUS", 300, 1, 0, 0, 0},   {100, 90, "STAGE_BONUS", 400, 0, 1, 0, 0},
      {150, 140, "STAGE_BONUS", 500, 0, 0, 1, 0}, {200, 190, "STAGE_BONUS", 600, 0, 0, 0, 1},
      {250, 240, "STAGE_BONUS", 700, 1, 1, 0, 0}, {300, 290, "STAGE_BONUS", 800, 1, 1, 1, 1},
  };
}

// --- stores and hooks -----------------------------------------------------------------------

void GameData::SetStore(engine::World& world, engine::PreferenceStore* store) {
  // The caller keeps ownership and must keep the store alive while this world uses it. A store the
  // world owned before is freed, so pointers to it end here.
  auto& slot = world.Ext<WorldStore>();
  slot.store = store;
  slot.owned.reset();
}

void GameData::SetStore(engine::World& world, std::unique_ptr<engine::PreferenceStore> store) {
  auto& slot = world.Ext<WorldStore>();
  // The raw pointer has to be taken before the move on the next line empties the argument.
  slot.store = store.get();
  slot.owned = std::move(store);
}

// Looks without creating anything: the result is null until a store was set or StoreOf made its
// in-memory one.
engine::PreferenceStore* GameData::StoreIfSet(engine::World& world) {
  auto* slot = world.FindExt<WorldStore>();
  return slot ? slot->store : nullptr;
}

engine::PreferenceStore& GameData::StoreOf(engine::World& world) {
  auto& slot = world.Ext<WorldStore>();
  if (!slot.store) {
    // Nothing was opened (a tool or a test): play on a profile that is not kept.
    slot.owned = std::make_unique<engine::MemoryPreferenceStore>();
    // The slot remembers the fallback, so later calls reach the same store and see what was
    // written before.
    slot.store = slot.owned.get();
  }
  return *slot.store;
}

engine::PreferenceStore& GameData::Store() const {
  return StoreOf(WorldOf(*this));
}

ProfileHooks& GameData::Hooks(engine::World& world) {
  return world.Ext<WorldHooks>().hooks;
}

// --- amounts just earned --------------------------------------------------------------------

int* GameData::LastEarnedSkill(int skill) {
  // Null doubles as the range check: SetSkill gives up when it gets no counter, so a number
  // outside 1 to 4 never reaches the key table.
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

void GameData::ClearLastEarned() {
  LastEarnedCoin = LastEarnedSkill1 = LastEarnedSkill2 = LastEarnedSkill3 = LastEarnedSkill4 = 0;
}

void GameData::ShowGetItem(int type, int gain) {
  // Only the popup is suppressed here; the callers have already added the gain to their
  // last-earned totals.
  if (!IsGetItemDisplayOn) return;
  if (ui::GetItemPopup* display = ui::GetItemPopup::instance())
    display->Init(static_cast<ui::GetItemPopup::ItemType>(type), gain);
}

void GameData::OnCreate() {
  KestoSingleton<GameData>::OnCreate();
  if (GetNode()->IsDestroyed()) return;  // a duplicate
  // The fade callback may outlive this object, so it holds a handle that reads as null afterwards
  // rather than a bare this. The last-earned totals therefore add up from one scene fade to the
  // next.
  engine::Handle<GameData> self(this);
  app::Indicator::OnFadeScene(*GetWorld(), [self] {
    if (GameData* gd = self.Get()) gd->ClearLastEarned();
  });
}

// --- stage files and scoring -------------------------------------------------------------------

game::StageRead GameData::GetStageData() const {
  return game::LoadStage(NowStage);
}

void GameData::ResetStage() {
  // Everything counted within one play returns to zero, MaxPoint included, so the stage's maximum
  // has to be set again before StarsFor can judge a score. The score board is told last, when it
  // can read the finished state.
  ReviveAds = false;
  ReviveCount = 0;
  RewindCount = 0;
  DestroyedBlock = 0;
  NowPoint = 0;
  MaxPoint = 0;
  BonusPoint = 0;
  LastChance = false;
  if (auto& refresh = Hooks(WorldOf(*this)).refreshScoreBoard) refresh();
}

void GameData::AddPoint(bool noBonus) {
  // A block is worth 10 plus the running bonus, doubled on the last chance. With the bonus at 0, 5
  // and 10, three blocks pay 10, 15 and 20, or 20, 30 and 40 on the last chance.
  NowPoint = Clamp(static_cast<long long>(NowPoint) + (LastChance ? 2 : 1) * (BonusPoint + 10LL));
  // 1 for the first block of a volley, 2 for the second, 3 for every further one.
  if (game::SkillManager* skills = game::SkillManager::instance())
    skills->AddSpecialGauge(std::min(BonusPoint / 5, 2) + 1);
  if (!noBonus) {
    // The bonus grows after the block is paid, so it takes effect from the next block. The tenth
    // block is paid at 45 and lifts it to 50; the test is for equality, so later blocks do not
    // report again.
    BonusPoint += 5;
    // The tenth block of one volley is a combo, reported once.
    if (BonusPoint == 50) ApplyDailyMission(DailyMission_Mission::MakeCombo, 1);
  }
  if (auto& refresh = Hooks(WorldOf(*this)).refreshScoreBoard) refresh();
}

int GameData::RewindPrice() const {
  // The first rewind costs 100 and each later one 200. The sum is done in long long, so a large
  // count cannot overflow before the cap applies.
  return static_cast<int>(std::min(100LL * RewindCount + 100, 200LL));
}

int GameData::StarsFor(int nowPoint, int maxPoint) {
  // The full maximum gives three stars, more than 60 percent two, and any point at all one. Of 100
  // points, 61 gives two stars and 60 gives one. A maximum of 0 is met by a score of 0 and gives
  // three, so the maximum must be known first.
  if (nowPoint >= maxPoint) return 3;
  if (static_cast<float>(maxPoint) * 0.6f < static_cast<float>(nowPoint)) return 2;
  if (nowPoint >= 1) return 1;
  return 0;
}

void GameData::SetStageScore(int stage) {
  const int stars = StarsFor(NowPoint, MaxPoint);
  // An event stage's one-time prize, paid on its first win with a star.
  if (stars >= 1) {
    for (const EventStage& e : EventStages) {
      // GetEventClear also reloads the EventClear list from the store, and SetEventClear appends
      // to that fresh list. Calling SetEventClear without it could write back a list that is out
      // of date.
      if (e.stageNo != stage || GetEventClear(stage)) continue;
      // Marked before the prize is paid, so an interruption between the two cannot lead to a
      // second payment.
      SetEventClear(stage);
      if (e.prizeCoin > 0) SetCoin(Clamp(static_cast<long long>(Coin()) + e.prizeCoin));
      const int prizes[4] = {e.prizeSkill1, e.prizeSkill2, e.prizeSkill3, e.prizeSkill4};
      for (int n = 1; n <= 4; ++n)
        if (prizes[n - 1] > 0) SetSkill(n, Clamp(static_cast<long long>(Skill(n)) + prizes[n - 1]));
      break;
    }
  }
  // The reload must come before the lists are edited below, since StoreScoreLists writes all three
  // back whole.
  const int old = GetStageScore(stage);  // reloads the three lists
  // Only an improvement changes the lists. A result with no stars never gets in here, because the
  // old score is at least 0, so the push below has 1, 2 or 3 stars to place.
  if (old < stars) {
    // A stage stands in the list of its best only.
    if (stars >= 2) std::erase(Score1Stage, stage);
    if (stars == 3) std::erase(Score2Stage, stage);
    (stars == 1 ? Score1Stage : stars == 2 ? Score2Stage : Score3Stage).push_back(stage);
    StoreScoreLists();
    // As a stage stands in one list only, the three sizes add up to the number of stages with
    // stars.
    SetClearStage(static_cast<int>(Score1Stage.size() + Score2Stage.size() + Score3Stage.size()));
    // Only the new stars are added: going from one star to three adds 2, and repeating a
    // three-star result adds nothing.
    SetBonusStack(Clamp(static_cast<long long>(BonusStack()) + stars - old));
    LastEarnedBonus = stars - old;
  } else {
    LastEarnedBonus = 0;
  }
  ReportProgress(ClearStage());
}

void GameData::ReportWin() {
  // The score and the play count are kept even for tutorial stages; only the missions and
  // achievements below are skipped there.
  SetStageScore(NowStage);
  audio::SFXManager::Instance().PlayEffect("StageWin");
  SetTotalPlayCount(Clamp(static_cast<long long>(TotalPlayCount()) + 1));
  if (IsTutorial()) return;
  ApplyDailyMission(DailyMission_Mission::DestroyBlock, DestroyedBlock);
  ApplyAchievement(Achievement_Mission::DestroyBlock, DestroyedBlock);
  ApplyDailyMission(DailyMission_Mission::GetScore, NowPoint);
  ApplyAchievement(Achievement_Mission::GetScore, NowPoint);
  ApplyDailyMission(DailyMission_Mission::ClearStage, 1);
  // The stars of this result, not the improvement.
  const int stars = StarsFor(NowPoint, MaxPoint);
  if (stars >= 1) ApplyDailyMission(DailyMission_Mission::GetStar, stars);
}

void GameData::ReloadScoreLists() {
  // Replaces the lists in memory, so edits not yet passed to StoreScoreLists are lost.
  Score1Stage = ReadList(Store(), kScoreKeys[0]);
  Score2Stage = ReadList(Store(), kScoreKeys[1]);
  Score3Stage = ReadList(Store(), kScoreKeys[2]);
}

void GameData::StoreScoreLists() {
  Store().SetString(kScoreKeys[0], util::ToJson(Score1Stage));
  Store().SetString(kScoreKeys[1], util::ToJson(Score2Stage));
  Store().SetString(kScoreKeys[2], util::ToJson(Score3Stage));
}

// Reads all three lists from the store on each call. To score many stages, StageScores does it
// with one reload.
int GameData::GetStageScore(int stage) {
  ReloadScoreLists();
  if (Contains(Score3Stage, stage)) return 3;
  if (Contains(Score2Stage, stage)) return 2;
  if (Contains(Score1Stage, stage)) return 1;
  return 0;
}

std::vector<int> GameData::StageScores(int count) {
  ReloadScoreLists();
  // Entry n belongs to stage n and entry 0 stays 0. The count is an exclusive bound: with 5,
  // stages 1 to 4 are filled and a stored stage 5 is ignored. A negative count gives an empty
  // result.
  std::vector<int> scores(static_cast<size_t>(std::max(count, 0)), 0);
  // The better list wins, as in GetStageScore.
  int stars = 1;
  for (const std::vector<int>* list : {&Score1Stage, &Score2Stage, &Score3Stage}) {
    for (int stage : *list)
      if (stage >= 1 && stage < count) scores[static_cast<size_t>(stage)] = stars;
    ++stars;
  }
  return scores;
}

bool GameData::GetEventClear(int stage) {
  EventClear = ReadList(Store(), Define::KEY_EVENT_STAGE_CLEAR);
  return Contains(EventClear, stage);
}

void GameData::SetEventClear(int stage) {
  // Appends without looking for a duplicate, so the caller checks GetEventClear first.
  EventClear.push_back(stage);
  Store().SetString(Define::KEY_EVENT_STAGE_CLEAR, util::ToJson(EventClear));
}

namespace {
std::string StageBonusKey(int stage, bool premium) {
  return Define::KEY_STAGE_BONUS + std::to_string(stage) + (premium ? "_N" : "_P");
}
}  // namespace

bool GameData::GetStageBonus(int stage, bool premium) const {
  return Store().GetInt(StageBonusKey(stage, premium), 0) == STAGE_BONUS_CLAIMED;
}

void GameData::SetStageBonus(int stage, bool premium) {
  Store().SetInt(StageBonusKey(stage, premium), STAGE_BONUS_CLAIMED);
}

// True while one of the stages below 8 is played in the Game scene, and in every scene until the
// tutorial stage has a star. It cannot be const, because GetStageScore reloads the score lists.
bool GameData::IsTutorial() {
  engine::World& w = WorldOf(*this);
  const bool inGame = w.Scenes().ActiveName() == "Game";
  return (inGame && NowStage < 8) || GetStageScore(Define::TUTORIAL_STAGE) < 1;
}

// --- coins and skills -----------------------------------------------------------------------

int GameData::Coin() const {
  return Store().GetInt(Define::KEY_COIN, 500);
}

void GameData::SetCoin(int value) {
  // The old balance has to be read before the write, as the store is its only copy.
  const int old = Coin();
  Store().SetInt(Define::KEY_COIN, std::max(value, 0));
  // The gain is taken from the value asked for, before the floor at 0.
  const long long gain = static_cast<long long>(value) - old;
  engine::World& world = WorldOf(*this);
  ProfileHooks& hooks = Hooks(world);
  // A change of zero takes the spending branch too: it plays the coin sound and checks the
  // inventory, but shows no popup.
  if (gain <= 0) {
    audio::SFXManager::Instance().PlayEffect("Coin");
    game::InventoryScript::CheckInventory();
  } else {
    LastEarnedCoin = Clamp(LastEarnedCoin + gain);
    ShowGetItem(static_cast<int>(ui::GetItemPopup::ItemType::Coin), Clamp(gain));
  }
  // Sent after the write, so the menu and the handlers below see the new balance.
  if (hooks.refreshMenuCoin) hooks.refreshMenuCoin(Coin());
  // A handler may subscribe or leave while the event runs: it runs over a copy.
  auto handlers = world.Ext<WorldHooks>().coinValueChanged;
  // Because of the copy, a handler removed by an earlier one still runs this once, and one added
  // now first runs at the next change.
  for (auto& [id, handler] : handlers) handler();
}

void GameData::GetCoin(int get, const std::string& placement) {
  SetCoin(Clamp(static_cast<long long>(Coin()) + get));
  if (auto& analytics = engine::Platform::Of(WorldOf(*this)).analytics)
    analytics->LogEvent("GetCoin", "Placement", placement);
}

void GameData::UseCoin(int use, const std::string& placement) {
  // SetCoin floors the balance at 0, so spending 50 out of 30 leaves 0 and reports no failure. A
  // caller that must refuse the purchase has to compare with Coin() first.
  SetCoin(Clamp(static_cast<long long>(Coin()) - use));
  if (auto& analytics = engine::Platform::Of(WorldOf(*this)).analytics)
    analytics->LogEvent("UseCoin", "Placement", placement);
}

int GameData::SubscribeCoinValueChanged(std::function<void()> handler) {
  auto& slot = WorldOf(*this).Ext<WorldHooks>();
  const int id = slot.nextSubscription++;
  slot.coinValueChanged.emplace(id, std::move(handler));
  return id;
}

void GameData::UnsubscribeCoinValueChanged(int subscription) {
  WorldOf(*this).Ext<WorldHooks>().coinValueChanged.erase(subscription);
}

int GameData::Skill(int n) const {
  if (n < 1 || n > 4) return 0;
  // A skill that was never stored counts as 2, the starting stock.
  return Store().GetInt(kSkillKeys[n - 1], 2);
}

void GameData::SetSkill(int n, int value) {
  int* earned = LastEarnedSkill(n);
  if (!earned) return;
  const int old = Skill(n);
  // The store is floored at 0, while the gain below uses the value asked for, as in SetCoin.
  Store().SetInt(kSkillKeys[n - 1], std::max(value, 0));
  const long long gain = static_cast<long long>(value) - old;
  if (gain <= 0) {
    game::InventoryScript::CheckInventory();
  } else {
    *earned = Clamp(*earned + gain);
    // The skill number is passed on as the popup's item type, so that enum must keep skills 1 to 4
    // at the values 1 to 4.
    ShowGetItem(n, Clamp(gain));
  }
  if (auto& refresh = Hooks(WorldOf(*this)).refreshSkillButtons) refresh();
}

// --- counters and settings --------------------------------------------------------------------

int GameData::ClearStage() const {
  return Store().GetInt(Define::KEY_CLEAR_STAGE, 0);
}
void GameData::SetClearStage(int value) {
  Store().SetInt(Define::KEY_CLEAR_STAGE, std::max(value, 0));
}
int GameData::BonusStack() const {
  return Store().GetInt(Define::KEY_BONUS_STACK, 0);
}
void GameData::SetBonusStack(int value) {
  Store().SetInt(Define::KEY_BONUS_STACK, std::max(value, 0));
}
int GameData::TotalPlayCount() const {
  return Store().GetInt(Define::KEY_TOTAL_PLAY_COUNT, 0);
}
void GameData::SetTotalPlayCount(int value) {
  Store().SetInt(Define::KEY_TOTAL_PLAY_COUNT, value);
}
int GameData::DailyBonusCount() const {
  return Store().GetInt(Define::KEY_DAILY_BONUS_COUNT, 0);
}
void GameData::SetDailyBonusCount(int value) {
  Store().SetInt(Define::KEY_DAILY_BONUS_COUNT, value);
}
int GameData::LaunchCount() const {
  return Store().GetInt(Define::KEY_LAUNCH_COUNT, 0);
}
void GameData::SetLaunchCount(int value) {
  Store().SetInt(Define::KEY_LAUNCH_COUNT, value);
}

// On means exactly 1; another stored number reads as off. The absent argument decides a setting
// that was never stored: music, sound and vibration begin on, while colour-blind mode,
// notifications and accepted terms begin off.
bool GameData::Flag(const char* key, int absent) const {
  return Store().GetInt(key, absent) == 1;
}
void GameData::SetFlag(const char* key, bool on) {
  Store().SetInt(key, on ? 1 : 0);
}

bool GameData::IsMusicOn() const {
  return Flag(Define::KEY_MUSIC_ON, 1);
}
void GameData::SetIsMusicOn(bool on) {
  SetFlag(Define::KEY_MUSIC_ON, on);
  // The setting takes effect at once through the volume, before the option icons are redrawn.
  audio::MusicManager::Instance().SetVolumn(on ? 1.0f : 0.0f);
  if (auto& refresh = Hooks(WorldOf(*this)).refreshOptionIcons) refresh();
}
bool GameData::IsSoundFxOn() const {
  return Flag(Define::KEY_SOUND_FX_ON, 1);
}
void GameData::SetIsSoundFxOn(bool on) {
  SetFlag(Define::KEY_SOUND_FX_ON, on);
  audio::SFXManager::Instance().SetVolume(on ? 1.0f : 0.0f);
  if (auto& refresh = Hooks(WorldOf(*this)).refreshOptionIcons) refresh();
}
bool GameData::IsVibrationOn() const {
  return Flag(Define::KEY_VIBRATION_ON, 1);
}
void GameData::SetIsVibrationOn(bool on) {
  SetFlag(Define::KEY_VIBRATION_ON, on);
  if (auto& refresh = Hooks(WorldOf(*this)).refreshOptionIcons) refresh();
}
bool GameData::IsColorBlindOn() const {
  return Flag(Define::KEY_COLOR_BLIND_ON, 0);
}
void GameData::SetIsColorBlindOn(bool on) {
  SetFlag(Define::KEY_COLOR_BLIND_ON, on);
  // Without a block manager there is nothing to recolour, and the choice is only stored.
  if (game::BlockManager* blocks = game::BlockManager::instance()) blocks->SetColourBlind(on);
  if (auto& refresh = Hooks(WorldOf(*this)).refreshOptionIcons) refresh();
}
bool GameData::IsNotificationOn() const {
  return Flag(Define::KEY_NOTIFICATION_ON, 0);
}
void GameData::SetIsNotificationOn(bool on) {
  SetFlag(Define::KEY_NOTIFICATION_ON, on);
  if (auto& refresh = Hooks(WorldOf(*this)).refreshOptionIcons) refresh();
}
bool GameData::IsTermAccept() const {
  return Flag(Define::KEY_TERM_ACCEPT, 0);
}
void GameData::SetIsTermAccept(bool on) {
  SetFlag(Define::KEY_TERM_ACCEPT, on);
}
std::string GameData::Language() const {
  return Store().GetString(Define::KEY_LANGUAGE, "");
}
void GameData::SetLanguage(const std::string& language) {
  Store().SetString(Define::KEY_LANGUAGE, language);
}
void GameData::ApplyLanguage() {
  const std::string language = Language();
  // An empty stored language, or a profile outside a world, leaves the current language as it is.
  if (language.empty() || !GetWorld()) return;
  engine::ILocalization* text = engine::Platform::Of(*GetWorld()).localization.get();
  if (text && text->CurrentLanguage() != language && !text->SetCurrentLanguage(language))
    engine::log::Info("Language " + language + " of the profile is not offered: kept " +
                      text->CurrentLanguage());
}

// --- moments ----------------------------------------------------------------------------------

Ticks GameData::DayMoment(const char* key, Ticks absent) {
  engine::PreferenceStore& store = Store();
  // Reading can write: an absent moment is stored as its default, so later reads return that same
  // moment instead of one computed from a later clock. This is why the day getters are not const.
  if (!store.HasKey(key)) {
    SetMoment(key, absent);
    return absent;
  }
  if (auto t = ParseTicks(store.GetString(key))) return *t;
  // The game always writes these itself: a text that is no moment is put right.
  engine::log::Error("Profile: '" + std::string(key) + "' holds no moment (\"" +
                     store.GetString(key) + "\"); starting it again from its default");
  SetMoment(key, absent);
  return absent;
}

void GameData::SetMoment(const char* key, Ticks t) {
  Store().SetString(key, TicksText(t));
}

Ticks GameData::DailyBonusDay() {
  // The default is the last second of yesterday, so a new profile starts with a day mark that has
  // already passed.
  return DayMoment(Define::KEY_DAILY_BONUS_DAY, ClockOf(*this).LocalToday() - kTicksPerSecond);
}
void GameData::SetDailyBonusDay(Ticks t) {
  SetMoment(Define::KEY_DAILY_BONUS_DAY, t);
}
Ticks GameData::GiftBonusDay() {
  return DayMoment(Define::KEY_DAILY_GIFT_DAY, ClockOf(*this).LocalToday() - kTicksPerSecond);
}
void GameData::SetGiftBonusDay(Ticks t) {
  SetMoment(Define::KEY_DAILY_GIFT_DAY, t);
}
Ticks GameData::connectBonusDay() {
  // The default is today's midnight. InitConnectBonus keeps its rows only while today lies before
  // the stored moment, so this default makes it build new ones.
  return DayMoment(Define::KEY_CONNECT_BONUS_DAY, ClockOf(*this).LocalToday());
}
void GameData::SetConnectBonusDay(Ticks t) {
  SetMoment(Define::KEY_CONNECT_BONUS_DAY, t);
}
Ticks GameData::dailyMissionDay() {
  return DayMoment(Define::KEY_DAILY_MISSION_DAY, ClockOf(*this).LocalToday());
}
void GameData::SetDailyMissionDay(Ticks t) {
  SetMoment(Define::KEY_DAILY_MISSION_DAY, t);
}
Ticks GameData::AchievementDay() {
  return DayMoment(Define::KEY_ACHIEVEMENT_DAY, ClockOf(*this).LocalNow() - 1);
}
void GameData::SetAchievementDay(Ticks t) {
  SetMoment(Define::KEY_ACHIEVEMENT_DAY, t);
}

// Gives the time left until the reward is free; zero or less means it can be taken. The store
// holds the moment the wait ends, not the moment the reward was taken. An index outside the five
// keys returns 0.
Ticks GameData::RewardTime(RewardType type) const {
  const int i = static_cast<int>(type);
  if (i < 0 || i > 4) return 0;
  // Must run before the key is read, since it may move the stored moments after the clock went
  // back.
  const Ticks now = FollowRewardClock();
  engine::PreferenceStore& store = Store();
  if (!store.HasKey(kRewardTimeKeys[i])) return 0;  // absent reads as now
  // A text that is no moment counts as tick 0: the reward is available.
  const Ticks at = ParseTicks(store.GetString(kRewardTimeKeys[i])).value_or(0);
  Ticks span = 0;
  // Far-off stored moments must not overflow the span.
  const bool overflow = __builtin_sub_overflow(at, now, &span);
  // The difference is below what Ticks can hold, so the reward came free long ago; the lowest
  // value says so without wrapping to a positive wait.
  if (overflow && at < now) return LLONG_MIN;
  // With a cool-down of 100, now at 500 and a stored end of 700, the span is 200. The end is
  // rewritten as 600 and 100 is returned, so the wait counts down from there.
  if (overflow || span > REWARD_COOL_DOWN) {
    // The clock was set back since the reward was taken (while the game was not running, or
    // by more than this process saw): the wait never grows past its cool-down.
    store.SetString(kRewardTimeKeys[i], TicksText(now + REWARD_COOL_DOWN));
    return REWARD_COOL_DOWN;
  }
  return span;
}

Ticks GameData::FollowRewardClock() const {
  const Ticks now = ClockOf(*this).UtcNow();
  const Ticks seen = rewardClockSeen_;
  // Held in memory only, so the first call after a start has nothing to compare with, and the cap
  // in RewardTime covers a clock set back before then. Zero stands for not read yet.
  rewardClockSeen_ = now;
  if (seen == 0 || now >= seen) return now;
  // The clock went back by (seen - now) since it was last read: every cool-down still running
  // moves back with it, so what was left of it is left still (no longer, no shorter).
  engine::PreferenceStore& store = Store();
  for (const char* key : kRewardTimeKeys) {
    if (!store.HasKey(key)) continue;
    const std::optional<Ticks> at = ParseTicks(store.GetString(key));
    // Moments at or before the new time have already run out and need no shift.
    if (!at || *at <= now) continue;
    // With the clock last seen at 1000 and now at 400, an end of 1300 had 300 left and becomes
    // 700, given a cool-down of at least 300. An end of 900 had run out before the jump, so it
    // becomes 400 and stays free.
    const Ticks left = *at > seen ? *at - seen : 0;
    store.SetString(key, TicksText(now + std::min(left, REWARD_COOL_DOWN)));
  }
  return now;
}

void GameData::AddRewardTime(int rewardType) {
  if (rewardType < 0 || rewardType > 4) return;
  // The clock is followed before the new end is written. Otherwise the next read would take a wait
  // begun after a backward jump for one that had run out before it, and cancel it.
  SetMoment(kRewardTimeKeys[rewardType], FollowRewardClock() + REWARD_COOL_DOWN);
}

// --- start-up and the reward programmes -------------------------------------------------------

void GameData::StartUp() {
  // Counts on from the present MaxStage up to the first number without a stage file, so the result
  // is one past the last stage of the unbroken run. A gap ends the count, and a second call finds
  // nothing to add.
  CountStages();
  StartRewardProgrammes();
}

void GameData::StartRewardProgrammes() {
  // The three record lists must be filled before the login below is reported, because
  // ApplyAchievement ignores reports while its list is empty.
  InitConnectBonus();
  InitDailyMission();
  InitAchievement();
  // A login is counted on the first start of each local day. The day is read (and, on a
  // first start, written as one tick before now) before now is taken.
  const Ticks lastLoginDay = AchievementDay();
  if (ClockOf(*this).LocalNow() > lastLoginDay) {
    ApplyAchievement(Achievement_Mission::Login, 1);
    // The last tick of today is stored, so a second start today is not later than it, while the
    // first start after midnight is.
    SetAchievementDay(ClockOf(*this).LocalToday() + kTicksPerDay - 1);
  }
}

void GameData::CountStages() {
  while (engine::Resources::Exists(game::StagePath(MaxStage))) ++MaxStage;
}

namespace {
void LogUnusable(const char* key, const std::string& problem) {
  engine::log::Error(std::string("Profile: '") + key + "' is unusable (" + problem +
                     "); making it afresh");
}
}  // namespace

void GameData::InitConnectBonus() {
  const Ticks today = ClockOf(*this).LocalToday();
  const std::string stored = Store().GetString(Define::KEY_CONNECT_BONUS, "");
  std::string problem;
  std::optional<std::vector<ConnectBonus>> rows;
  // The stored moment is the last tick of the day the rows were made for, so the test holds
  // throughout that day and fails from the next midnight. Rows that decode but break the rules are
  // dropped as well.
  if (!stored.empty() && today < connectBonusDay()) {
    rows = DecodeConnectBonus(stored, kConnectBonusCount, &problem);
    if (rows && !rewards::SoundConnectBonus(*rows, &problem)) rows.reset();
    if (!rows) LogUnusable(Define::KEY_CONNECT_BONUS, problem);
  }
  if (rows) {
    connectBonus = std::move(*rows);
  } else {
    connectBonus.clear();
    for (int minute = 0; minute < static_cast<int>(kConnectBonusCount); ++minute)
      connectBonus.push_back(ConnectBonus::ForMinute(minute));
    // The day is stored with the new rows; without it they would be thrown away again at the next
    // start.
    SetConnectBonusDay(today + kTicksPerDay - 1);
    Store().SetString(Define::KEY_CONNECT_BONUS, EncodeRecords(connectBonus));
  }
  // The play-time check: a minute of real time at a time, for as long as the profile lives.
  StopSequence(connectCheck_);
  // The handle is a parameter and not a capture: parameters are copied into the coroutine's frame,
  // while captures would die with this temporary lambda at the first wait.
  connectCheck_ = StartSequence([](engine::Handle<GameData> self) -> engine::Sequence {
    for (;;) {
      co_await engine::WaitRealSeconds(60);
      if (GameData* gd = self.Get()) gd->ApplyConnectBonus();
    }
  }(engine::Handle<GameData>(this)));
}

void GameData::InitDailyMission() {
  const Ticks today = ClockOf(*this).LocalToday();
  const std::string stored = Store().GetString(Define::KEY_DAILY_MISSION, "");
  std::string problem;
  std::optional<std::vector<DailyMission>> missions;
  // Missions follow the same day rule as the connect bonus. Once the day is over a new set is
  // drawn, and progress and unclaimed prizes of the old one are gone.
  if (!stored.empty() && today < dailyMissionDay()) {
    missions = DecodeDailyMission(stored, kDailyMissionCount, &problem);
    if (missions && !rewards::SoundMissions(*missions, &problem)) missions.reset();
    if (!missions) LogUnusable(Define::KEY_DAILY_MISSION, problem);
  }
  if (missions) {
    dailyMission = std::move(*missions);
    return;
  }
  engine::Random& rng = WorldOf(*this).Rng();
  dailyMission.assign(kDailyMissionCount, DailyMission{});
  // Marks the kinds already drawn, so the three missions differ. At most two of six are taken when
  // a draw is made, so the retry loop soon finds a free one.
  bool used[6] = {};
  for (int n = 0; n < 3; ++n) {
    int a = rng.Range(0, 6);
    while (used[a]) a = rng.Range(0, 6);
    used[a] = true;
    DailyMission& m = dailyMission[n];
    m.mission = static_cast<DailyMission_Mission>(a + 1);
    int c = rng.Range(0, 5);
    // The skill-use mission always pays a skill.
    while (m.mission == DailyMission_Mission::UseItem && c == 0) c = rng.Range(0, 5);
    m.prize = static_cast<DailyMission_Prize>(c);
    m.target = DailyMission::TargetOf(m.mission);
  }
  // The fourth entry is the set's own mission, whose target of 3 is the three drawn above. Its
  // prize is drawn from 1 upwards, leaving out prize 0, which the skill-use mission also avoids.
  DailyMission& all = dailyMission[3];
  all.mission = DailyMission_Mission::AllMissionClear;
  all.prize = static_cast<DailyMission_Prize>(rng.Range(1, 5));
  all.target = 3;
  SetDailyMissionDay(today + kTicksPerDay - 1);
  Store().SetString(Define::KEY_DAILY_MISSION, EncodeRecords(dailyMission));
}

// Achievements have no day and are never drawn anew. Text that cannot be decoded starts them all
// at zero, while decodable text with bad records is repaired record by record.
void GameData::InitAchievement() {
  const std::string stored = Store().GetString(Define::KEY_ACHIEVEMENT, "");
  if (!stored.empty()) {
    std::string problem;
    if (auto progress = DecodeAchievement(stored, kAchievementCount, &problem)) {
      // Lifetime counters are kept: a record that cannot be one is started again alone.
      if (!rewards::SoundAchievements(*progress, &problem)) {
        LogUnusable(Define::KEY_ACHIEVEMENT, problem);
        for (int k = 0; k < static_cast<int>(kAchievementCount); ++k) {
          Achievement_Progress& r = (*progress)[k];
          // Record k must describe mission k, with no negative count or level. If record 2 holds a
          // count of -5, it alone becomes zero and the others keep their progress.
          if (static_cast<int>(r.mission) != k || r.current < 0 || r.nextIdx < 0)
            r = {static_cast<Achievement_Mission>(k), 0, 0};
        }
        Store().SetString(Define::KEY_ACHIEVEMENT, EncodeRecords(*progress));
      }
      achievement_progress = std::move(*progress);
      return;
    }
    LogUnusable(Define::KEY_ACHIEVEMENT, problem);
  }
  achievement_progress.clear();
  for (int k = 0; k < static_cast<int>(kAchievementCount); ++k)
    achievement_progress.push_back({static_cast<Achievement_Mission>(k), 0, 0});
  Store().SetString(Define::KEY_ACHIEVEMENT, EncodeRecords(achievement_progress));
}

// --- progress, claims and the once-a-day rewards ------------------------------------------------

namespace {

// Notices are shown outside the start-up scene only.
void ShowNotices(GameData& gd, rewards::NoticeAlert::NoticeType type, int count) {
  // The count is tested first, so reports that reached nothing do not ask for the scene.
  if (count <= 0 || WorldOf(gd).Scenes().ActiveName() == "Splash") return;
  for (int i = 0; i < count; ++i) rewards::NoticeAlert::Show(type);
}

// Pays a prize: coins with their placement, or a skill.
void Pay(GameData& gd, const rewards::Payment& p) {
  // Both parts are optional: a payment may carry coins, a skill or both, and parts that are zero
  // or out of range are left out.
  if (p.coins > 0) gd.GetCoin(p.coins, p.placement);
  if (p.skill >= 1 && p.skill <= 4 && p.count > 0)
    gd.SetSkill(p.skill, Clamp(static_cast<long long>(gd.Skill(p.skill)) + p.count));
}

}  // namespace

void GameData::ApplyConnectBonus() {
  // Before InitConnectBonus the list is empty, so an early call changes nothing and does not
  // overwrite the stored rows. Time spent in the tutorial is not counted.
  if (connectBonus.size() != kConnectBonusCount || IsTutorial()) return;
  const int reached = rewards::AdvanceConnectBonus(connectBonus);
  Store().SetString(Define::KEY_CONNECT_BONUS, EncodeRecords(connectBonus));
  // An open connect-bonus view is redrawn in place of notices; they appear only when it is absent.
  rewards::ConnectBonusScript* view = rewards::ConnectBonusScript::instance();
  if (view)
    view->Refresh();
  else
    ShowNotices(*this, rewards::NoticeAlert::NoticeType::ConnectBonusClear, reached);
}

void GameData::ApplyDailyMission(DailyMission_Mission mission, int score) {
  if (dailyMission.size() != kDailyMissionCount || IsTutorial()) return;
  const rewards::MissionReport report = rewards::AdvanceMissions(dailyMission, mission, score);
  // Stored before the daily set is counted: a report cut short counts it at most once.
  Store().SetString(Define::KEY_DAILY_MISSION, EncodeRecords(dailyMission));
  // Finishing the set feeds the achievement for daily missions, which stores its own list and may
  // show its own notice.
  if (report.allCleared) ApplyAchievement(Achievement_Mission::DailyMission, 1);
  ShowNotices(*this, rewards::NoticeAlert::NoticeType::DailyMissionClear, report.notices);
}

void GameData::ApplyAchievement(Achievement_Mission mission, int score) {
  if (achievement_progress.size() != kAchievementCount || IsTutorial()) return;
  bool reached = false;
  // The advance is called before the or with reached, so a record is not skipped once another has
  // reached its level. However many do, one notice is shown.
  for (Achievement_Progress& r : achievement_progress)
    if (r.mission == mission) reached = rewards::AdvanceAchievement(r, score) || reached;
  Store().SetString(Define::KEY_ACHIEVEMENT, EncodeRecords(achievement_progress));
  ShowNotices(*this, rewards::NoticeAlert::NoticeType::AchievementClear, reached ? 1 : 0);
}

// True when a row is reached but not collected yet; the same test as in ClaimConnectBonus, so a
// row found here can be claimed.
bool GameData::CheckConnectBonus() const {
  return std::any_of(connectBonus.begin(), connectBonus.end(),
                     [](const ConnectBonus& r) { return r.isCleared && !r.isClaimed; });
}

bool GameData::CheckDailyMission() const {
  return std::any_of(dailyMission.begin(), dailyMission.end(),
                     [](const DailyMission& m) { return m.isCleared && !m.isClaimed; });
}

bool GameData::CheckAchievement() const {
  return std::any_of(achievement_progress.begin(), achievement_progress.end(),
                     [](const Achievement_Progress& r) { return rewards::AchievementReady(r); });
}

// False means nothing was changed or paid: the row is outside the list, not reached, or already
// claimed.
bool GameData::ClaimConnectBonus(int row) {
  if (row < 0 || row >= static_cast<int>(connectBonus.size())) return false;
  ConnectBonus& r = connectBonus[static_cast<size_t>(row)];
  if (!r.isCleared || r.isClaimed) return false;
  // The mark is stored before the payment, so a repeated or interrupted claim cannot pay the row
  // twice.
  r.isClaimed = true;
  Store().SetString(Define::KEY_CONNECT_BONUS, EncodeRecords(connectBonus));
  Pay(*this, rewards::ConnectBonusPayment(row));
  return true;
}

bool GameData::ClaimDailyMission(int idx) {
  if (idx < 0 || idx >= static_cast<int>(dailyMission.size())) return false;
  DailyMission& m = dailyMission[static_cast<size_t>(idx)];
  if (!m.isCleared || m.isClaimed) return false;
  // Stored as claimed first, for the same reason as in ClaimConnectBonus.
  m.isClaimed = true;
  Store().SetString(Define::KEY_DAILY_MISSION, EncodeRecords(dailyMission));
  Pay(*this, rewards::PaymentOf(m.prize));
  return true;
}

bool GameData::ClaimAchievement(int idx) {
  if (idx < 0 || idx >= static_cast<int>(achievement_progress.size())) return false;
  Achievement_Progress& r = achievement_progress[static_cast<size_t>(idx)];
  // One call claims one level. At INT_MAX the level could not be raised without overflowing, so
  // such a claim is refused.
  if (!rewards::AchievementReady(r) || r.nextIdx == INT_MAX) return false;
  // The prize belongs to the level being claimed, so it is looked up before the increment.
  const rewards::Achievement_Prize prize = rewards::AchievementPrize(r.nextIdx);
  // The level is stored as claimed before its prize is paid.
  ++r.nextIdx;
  Store().SetString(Define::KEY_ACHIEVEMENT, EncodeRecords(achievement_progress));
  Pay(*this, rewards::PaymentOf(prize));
  return true;
}

Ticks GameData::TodaysLastSecond() const {
  // Today's midnight plus a day less one second, that is 23:59:59. Both daily claims store this as
  // their day mark.
  return ClockOf(*this).LocalToday() + kTicksPerDay - kTicksPerSecond;
}

bool GameData::IsDailyBonusAvailable() {
  return rewards::DayRewardAvailable(DailyBonusDay(), ClockOf(*this).LocalNow());
}

bool GameData::IsGiftBonusAvailable() {
  return rewards::DayRewardAvailable(GiftBonusDay(), ClockOf(*this).LocalNow());
}

bool GameData::ClaimDailyBonus(bool doubled) {
  if (!IsDailyBonusAvailable()) return false;
  // The step to pay is taken from the counter before the counter moves on.
  const int step = rewards::DailyBonusStepOf(DailyBonusCount());
  // The day and the next step first: a claim cut short is never paid twice.
  SetDailyBonusCount((step + 1) % rewards::kDailyBonusSteps);
  SetDailyBonusDay(TodaysLastSecond());
  Pay(*this, rewards::DailyBonusPayment(step, doubled));
  return true;
}

bool GameData::ClaimDailyGift() {
  if (!IsGiftBonusAvailable()) return false;
  // Written before the coins and skills, so a claim cut short cannot be repeated the same day.
  SetGiftBonusDay(TodaysLastSecond());
  GetCoin(100, "DailyGift_100");
  // Each skill gains one, and SetSkill shows its popup and refreshes the buttons each time.
  for (int n = 1; n <= 4; ++n) SetSkill(n, Clamp(static_cast<long long>(Skill(n)) + 1));
  return true;
}

}  // namespace profile
