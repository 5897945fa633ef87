// The player profile: the persistent part lives in the preference store (every getter reads
// it, every setter writes it at once: no cache, so two readers never disagree); beside it,
// the play state of the stage being played, the counters of amounts just earned and the
// in-memory copies of the reward programmes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/KestoSingleton.h"
#include "game/field/StageFile.h"
#include "profile/ProfileRecords.h"
#include "profile/Ticks.h"

namespace engine {
class PreferenceStore;
class World;
}  // namespace engine

namespace profile {

/// What the profile tells the screens that show its values. Each screen fills its slot while
/// it exists; an empty slot is a screen that is not there.
struct ProfileHooks {
  std::function<void(int coin)> refreshMenuCoin;  ///< the menu's coin label (MenuCoinScript)
  std::function<void()> refreshSkillButtons;      ///< the in-game HUD's skill buttons
  std::function<void()> refreshOptionIcons;       ///< the option buttons' icons
  std::function<void()> refreshScoreBoard;        ///< the in-game score board
};

/// An event stage with a one-time prize (configured content, not stored).
struct EventStage {
  int stageNo = 0;        ///< its stage number
  int noticeNo = 0;       ///< ClearStage from which the menu offers it
  std::string stageType;  ///< the event button's picture (sprite name)
  int prizeCoin = 0;      ///< paid once when first won with a star
  int prizeSkill1 = 0, prizeSkill2 = 0, prizeSkill3 = 0, prizeSkill4 = 0;
};

/// The reward-time slots (RewardTimeScript.RewardType).
enum class RewardType { Skill1 = 0, Skill2 = 1, Skill3 = 2, Skill4 = 3, Coin = 4 };

/// The profile singleton.
class GameData : public app::KestoSingleton<GameData> {
 public:
  static constexpr const char* kClassName = "GameData";
  /// The value at "STAGE_BONUS_…" that marks a stage bonus as claimed.
  static constexpr int STAGE_BONUS_CLAIMED = 456;

  GameData();

  /// The store the profile of a world reads and writes (set at start-up; tests and tools
  /// give a memory one). Not owned: it must outlive the world, or be set back to nullptr.
  static void SetStore(engine::World& world, engine::PreferenceStore* store);
  /// The same, with a store the world keeps until it ends.
  static void SetStore(engine::World& world, std::unique_ptr<engine::PreferenceStore> store);
  /// The store set in a world, or nullptr when none was.
  static engine::PreferenceStore* StoreIfSet(engine::World& world);
  /// The store of a world; one that was given none plays on a profile that is not kept.
  static engine::PreferenceStore& StoreOf(engine::World& world);
  /// The store of this profile's world.
  engine::PreferenceStore& Store() const;
  /// What the profile of a world tells the rest of the game.
  static ProfileHooks& Hooks(engine::World& world);

  // --- play state of the current stage (not stored) --------------------------------------
  int NowStage = 0;         ///< stage being played; 0 means none
  int MaxStage = 1;         ///< first stage number without a stage file
  int NowPoint = 0;         ///< score of the stage so far
  int MaxPoint = 0;         ///< the stage's score target
  int BonusPoint = 0;       ///< combo bonus of the running volley
  bool LastChance = false;  ///< the last-chance offer has been made in this stage
  int DestroyedBlock = 0;   ///< blocks destroyed in this stage
  bool ReviveAds = false;
  int ReviveCount = 0;
  int RewindCount = 0;

  // --- amounts just earned (not stored) ---------------------------------------------------
  int LastEarnedBonus = 0;  ///< stars the last won stage added to the bonus stack
  int LastEarnedCoin = 0;   ///< coins granted whose pickup display has not landed yet
  int LastEarnedSkill1 = 0, LastEarnedSkill2 = 0, LastEarnedSkill3 = 0, LastEarnedSkill4 = 0;
  /// Rises of coins and skills open the reward display (tools may turn it off).
  bool IsGetItemDisplayOn = true;
  /// LastEarnedSkill1..4 by skill number; nullptr for another number.
  int* LastEarnedSkill(int skill);
  /// All six counters back to 0 (every scene change, and when no icon is left in flight).
  void ClearLastEarned();
  /// Opens (or feeds) the reward display with a rise of coins (type 0) or skill n (type n).
  void ShowGetItem(int type, int gain);

  // --- configured content and the reward programmes in memory -----------------------------
  std::vector<EventStage> EventStages;                     ///< event stages with one-time prizes
  std::vector<int> Score1Stage, Score2Stage, Score3Stage;  ///< reloaded by GetStageScore
  std::vector<int> EventClear;                             ///< reloaded by GetEventClear
  std::vector<ConnectBonus> connectBonus;                  ///< six once started up
  std::vector<DailyMission> dailyMission;                  ///< four once started up
  std::vector<Achievement_Progress> achievement_progress;  ///< six once started up

  // --- stage files --------------------------------------------------------------------
  /// The stage file of NowStage: its records in file order, or why it cannot be played.
  game::StageRead GetStageData() const;

  // --- scoring ---------------------------------------------------------------------------
  /// Back to the start of a stage: every play field but NowStage and MaxStage.
  void ResetStage();
  /// Scores one destroyed block: points by the combo (doubled under last chance), special
  /// gauge, and (unless noBonus) a bigger combo, reporting the tenth block of a volley.
  void AddPoint(bool noBonus);
  /// Coins the next rewind of this stage costs: 100 for the first, 200 for every later one.
  int RewindPrice() const;
  /// Records the result of a won stage: event prize, best stars, bonus stack, leaderboard.
  void SetStageScore(int stage);
  /// Stars of a result: 3 at the target, 2 above 60 % of it, 1 for any points.
  static int StarsFor(int nowPoint, int maxPoint);
  /// What a won stage reports, in order: result, sound, play count, the reward programmes.
  void ReportWin();

  // --- stored profile ---------------------------------------------------------------------
  /// Coin balance ("COIN"; 500 on a fresh profile).
  int Coin() const;
  /// Stores max(value, 0). A loss (or no change) plays the coin sound and refreshes the
  /// labels, a gain is counted in LastEarnedCoin and flies in; then the menu's label, then
  /// OnCoinValueChanged.
  void SetCoin(int value);
  /// Adds coins and logs "GetCoin" with its placement (source and amount: "CoinItem_1").
  void GetCoin(int get, const std::string& placement);
  /// Takes coins without checking the balance (callers do) and logs "UseCoin".
  void UseCoin(int use, const std::string& placement);
  /// Subscribes to OnCoinValueChanged of this profile's world; returns the subscription.
  int SubscribeCoinValueChanged(std::function<void()> handler);
  void UnsubscribeCoinValueChanged(int subscription);

  /// Stock of skill 1..4 ("SKILL1".."SKILL4"; 2 each on a fresh profile; 0 for another n).
  int Skill(int n) const;
  /// Stores max(value, 0) like SetCoin, without sound or event; then the HUD's buttons.
  void SetSkill(int n, int value);
  int Skill1() const { return Skill(1); }
  int Skill2() const { return Skill(2); }
  int Skill3() const { return Skill(3); }
  int Skill4() const { return Skill(4); }
  void SetSkill1(int v) { SetSkill(1, v); }
  void SetSkill2(int v) { SetSkill(2, v); }
  void SetSkill3(int v) { SetSkill(3, v); }
  void SetSkill4(int v) { SetSkill(4, v); }

  int ClearStage() const;
  void SetClearStage(int value);  ///< stores max(value, 0)
  int BonusStack() const;
  void SetBonusStack(int value);  ///< stores max(value, 0)
  int TotalPlayCount() const;
  void SetTotalPlayCount(int value);
  int DailyBonusCount() const;
  void SetDailyBonusCount(int value);
  int LaunchCount() const;
  void SetLaunchCount(int value);

  bool IsMusicOn() const;
  void SetIsMusicOn(bool on);  ///< also the music's volume and the option icons
  bool IsSoundFxOn() const;
  void SetIsSoundFxOn(bool on);  ///< also the effects' volume and the option icons
  bool IsVibrationOn() const;
  void SetIsVibrationOn(bool on);
  bool IsNotificationOn() const;
  void SetIsNotificationOn(bool on);
  /// The colour-blind-safe life palette with its step pips ("IsColorBlindOn", off at first).
  bool IsColorBlindOn() const;
  void SetIsColorBlindOn(bool on);  ///< also repaints the blocks of a stage being played
  bool IsTermAccept() const;
  void SetIsTermAccept(bool on);
  /// The language the player chose ("LANGUAGE"; "" until one is chosen or set at the first
  /// start), and its setter.
  std::string Language() const;
  void SetLanguage(const std::string& language);
  /// Makes the stored language the localization's current one, when it is one of its
  /// languages (another, or none, leaves the localization as it is).
  void ApplyLanguage();

  // Day moments (local): the first read of an absent key writes its default.
  Ticks DailyBonusDay();
  void SetDailyBonusDay(Ticks t);
  Ticks GiftBonusDay();
  void SetGiftBonusDay(Ticks t);
  Ticks connectBonusDay();
  void SetConnectBonusDay(Ticks t);
  Ticks dailyMissionDay();
  void SetDailyMissionDay(Ticks t);
  Ticks AchievementDay();
  void SetAchievementDay(Ticks t);

  /// How long a free reward waits after it was taken: 2 seconds.
  static constexpr Ticks REWARD_COOL_DOWN = 2 * kTicksPerSecond;
  /// Time until a free reward may be taken again (ticks; 0 or less: available now). A stored
  /// moment that does not read as one counts as tick 0. A clock set back makes no wait longer
  /// than the cool-down, nor shorter than what was left of it.
  Ticks RewardTime(RewardType type) const;
  Ticks RewardTimeSkill1() const { return RewardTime(RewardType::Skill1); }
  Ticks RewardTimeSkill2() const { return RewardTime(RewardType::Skill2); }
  Ticks RewardTimeSkill3() const { return RewardTime(RewardType::Skill3); }
  Ticks RewardTimeSkill4() const { return RewardTime(RewardType::Skill4); }
  Ticks RewardTimeCoin() const { return RewardTime(RewardType::Coin); }
  /// The reward of slot rewardType (Skill1..Skill4 = 0..3, Coin = 4) waits from now on (UTC
  /// now plus 2 seconds); any other value does nothing.
  void AddRewardTime(int rewardType);

  /// Best stars of a stage, 0..3, from the three star lists (reloaded first).
  int GetStageScore(int stage);
  /// Best stars of stages 0 .. count - 1 (0 for stage 0), from one reading of the lists.
  std::vector<int> StageScores(int count);
  /// Whether an event stage's prize has been paid (EventClear reloaded first).
  bool GetEventClear(int stage);
  /// Marks an event stage's prize as paid.
  void SetEventClear(int stage);
  /// Whether the premium (true) or normal reward of a stage's bonus has been claimed.
  bool GetStageBonus(int stage, bool premium) const;
  void SetStageBonus(int stage, bool premium);

  /// Tutorial play: in the Game scene on stages below 8, or while stage 7 has no star.
  bool IsTutorial();

  // --- start-up and the reward programmes --------------------------------------------------
  /// The profile's start-up: counts the stage files, prepares the reward programmes and
  /// counts a login on a new day.
  void StartUp();
  /// Counts the stage files "Stages/stage{MaxStage}" onward; MaxStage ends past the last.
  void CountStages();
  /// Play-time goals: today's from "CONNECT_BONUS", fresh ones on a new day (or when the
  /// stored ones are unusable).
  void InitConnectBonus();
  /// Daily missions: today's from "DAILY_MISSION", four drawn afresh on a new day (or when
  /// the stored ones are unusable).
  void InitDailyMission();
  /// Achievements: the six records of "ACHIEVEMENT", fresh ones when they are unusable.
  void InitAchievement();
  /// The reward programmes' part of the start-up: play-time goals (and their minute check),
  /// daily missions, achievements, and a login counted on the first start of a local day.
  void StartRewardProgrammes();
  /// One minute of play: every play-time goal advances; a goal reached shows its notice
  /// unless the play-time tab is open (which refreshes instead). Nothing in the tutorial.
  void ApplyConnectBonus();
  /// Progress of the day's missions of one kind; the all-clear mission follows the other
  /// three and, once cleared, counts a daily set for the achievements. A mission reaching
  /// its target shows a notice. Nothing in the tutorial.
  void ApplyDailyMission(DailyMission_Mission mission, int score);
  /// Progress of an achievement's lifetime counter; reaching the target of the level to
  /// claim next shows a notice. Nothing in the tutorial.
  void ApplyAchievement(Achievement_Mission mission, int score);
  /// Something to claim: a play-time goal, a daily mission, an achievement level.
  bool CheckConnectBonus() const;
  bool CheckDailyMission() const;
  bool CheckAchievement() const;
  /// Claims of the programmes: each is stored as claimed before anything is paid, so a
  /// claim cut short never pays twice. False (and nothing changes) when there is nothing
  /// to claim there.
  bool ClaimConnectBonus(int row);
  bool ClaimDailyMission(int idx);
  /// One level of an achievement: its prize, and the next level to claim.
  bool ClaimAchievement(int idx);
  /// The daily bonus and the daily gift may be taken today (their day is over).
  bool IsDailyBonusAvailable();
  bool IsGiftBonusAvailable();
  /// Takes today's step of the daily bonus (twice its count when doubled by a video): the
  /// day and the next step are stored, then the step is paid.
  bool ClaimDailyBonus(bool doubled);
  /// Takes today's gift: 100 coins and one of each skill (the day stored first).
  bool ClaimDailyGift();
  /// The last second (23:59:59) of today, local: what a day key holds once taken today.
  Ticks TodaysLastSecond() const;

  /// Also clears the counters of amounts just earned at every scene fade.
  void OnCreate() override;

  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<GameData>(*this);
  }

 private:
  Ticks DayMoment(const char* key, Ticks absent);
  void SetMoment(const char* key, Ticks t);
  void SetFlag(const char* key, bool on);
  bool Flag(const char* key, int absent) const;
  void StoreScoreLists();
  void ReloadScoreLists();
  /// UTC now; when the clock went back since it was last read, the running cool-downs move
  /// back with it.
  Ticks FollowRewardClock() const;

  engine::SequenceId connectCheck_;    ///< the play-time check (ConnectCheck)
  mutable Ticks rewardClockSeen_ = 0;  ///< UTC when the cool-downs last read the clock
};

}  // namespace profile
