// The player profile: the persistent part lives in the preference store (every getter reads
// it, every setter writes it at once); beside it, the play state of the stage being played.
#pragma once

#include <string>
#include <vector>

#include "app/KestoSingleton.h"
#include "game/field/StageFile.h"
#include "profile/Progress.h"

namespace engine {
class PreferenceStore;
class World;
}  // namespace engine

namespace profile {

/// The profile singleton.
class GameData : public app::KestoSingleton<GameData> {
 public:
  static constexpr const char* kClassName = "GameData";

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
  int LastEarnedBonus = 0;   ///< stars the last won stage added to the bonus stack
  int LastEarnedCoin = 0;    ///< coins granted whose pickup display has not landed yet
  int LastEarnedSkill1 = 0;  ///< skills granted whose pickup display has not landed yet
  int LastEarnedSkill2 = 0;
  int LastEarnedSkill3 = 0;
  int LastEarnedSkill4 = 0;
  /// Rises of coins and skills open the reward display (tools may turn it off).
  bool IsGetItemDisplayOn = true;
  /// LastEarnedSkill1..4 by skill number; nullptr for another number.
  int* LastEarnedSkill(int skill);

  /// The stage file of NowStage: its records in file order, or why it cannot be played.
  game::StageRead GetStageData() const;
  /// Back to the start of a stage: every play field but NowStage and MaxStage.
  void ResetStage();
  /// Scores one destroyed block: points by the combo, special gauge, and (unless noBonus) a
  /// bigger combo for the next block.
  void AddPoint(bool noBonus);

  // --- stored profile ---------------------------------------------------------------------
  /// Coin balance ("COIN"; 500 on a fresh profile).
  int Coin() const;
  /// Stores max(value, 0); a loss (or no change) plays the coin sound, a gain is counted in
  /// LastEarnedCoin until the pickup display lands.
  void SetCoin(int value);
  /// Adds coins and logs "GetCoin" with its placement (source and amount: "CoinItem_1").
  void GetCoin(int get, const std::string& placement);
  /// Takes coins without checking the balance (callers do) and logs "UseCoin".
  void UseCoin(int use, const std::string& placement);
  /// Best stars of a stage, 0..3, from the three star lists.
  int GetStageScore(int stage) const;
  /// Records the stars of the current stage's result if better than before.
  void SetStageScore(int stage);
  /// Stock of skill 1..4 ("SKILL1".."SKILL4"; 2 each on a fresh profile; 0 for another n).
  int Skill(int n) const;
  /// Stores max(value, 0); a gain is counted in LastEarnedSkill<n> and flies in through the
  /// reward display, otherwise the inventory bars are refreshed.
  void SetSkill(int n, int value);
  /// Music setting ("IsMusicOn", on unless stored otherwise); the setter acts on the music.
  bool IsMusicOn() const;
  void SetIsMusicOn(bool on);
  /// Effects setting ("IsSoundFxOn"); the setter acts on the effects at once.
  bool IsSoundFxOn() const;
  void SetIsSoundFxOn(bool on);
  int TotalPlayCount() const;
  void SetTotalPlayCount(int value);
  int ClearStage() const;
  void SetClearStage(int value);
  /// Tutorial play: in the Game scene on stages below 8, or while stage 7 has no star.
  bool IsTutorial() const;

  /// Opens (or feeds) the reward display with a rise of coins (type 0) or skill n (type n).
  void ShowGetItem(int type, int gain);

  /// Coin price of the next rewind in this stage: 100 for the first, 200 for every later one.
  int RewindPrice() const;
  /// Stars collected towards the next stack bonus ("BONUS_STACK").
  int BonusStack() const;

  /// Progress for the daily missions and the achievements. Their programmes take the reports
  /// up from progressReports (the latest kMaxReports are kept, oldest first).
  void ApplyDailyMission(DailyMission_Mission m, int score);
  void ApplyAchievement(Achievement_Mission m, int score);
  static constexpr size_t kMaxReports = 256;
  std::vector<ProgressReport> progressReports;

  /// Stars of a result: 3 at the target, 2 above 60 % of it, 1 for any points.
  static int StarsFor(int nowPoint, int maxPoint);

  /// Also: every scene change shows rewards still flying in as arrived.
  void OnCreate() override;
  /// Sets the counters of rewards still flying in (LastEarnedCoin, ...Skill1..4) to 0.
  void ClearLastEarned();

  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<GameData>(*this);
  }
};

}  // namespace profile
