// The rules of the reward programmes on their records alone, without the world: the day's
// missions, the achievements and the play-time goals advance, their targets and prizes, the
// once-a-day rewards' availability, and what a stored day's records must hold to be used.
// GameData and the popups apply them to the profile; the profile fuzzer runs them on whatever
// the decoders take.
#pragma once

#include <string>
#include <vector>

#include "profile/ProfileRecords.h"
#include "profile/Ticks.h"

namespace profile::rewards {

/// Prizes of achievement levels.
enum class Achievement_Prize {
  Coin20 = 0,
  Coin50 = 1,
  Coin70 = 2,
  Coin250 = 3,
  Coin400 = 4,
  Skill1_1 = 5,
  Skill1_2 = 6,
  Skill1_3 = 7,
  Skill2_1 = 8,
  Skill2_2 = 9,
  Skill2_3 = 10,
  Skill3_1 = 11,
  Skill3_2 = 12,
  Skill3_3 = 13,
  Skill4_1 = 14,
  Skill4_2 = 15,
  Skill4_3 = 16,
};

/// What a prize pays and how it is shown.
struct Payment {
  int coins = 0;          ///< coins paid (with `placement`)
  int skill = 0;          ///< skill 1..4 raised, 0 for none
  int count = 0;          ///< by how much
  std::string placement;  ///< the coin placement ("DailyMission_80")
  std::string sprite;     ///< the picture (sprite pool field)
  std::string text;       ///< the amount text ("x80")
};

/// The target of level `idx` of an achievement: a cumulative total; 0 for a negative level,
/// 99999999 for a kind outside the enumeration. Totals past the largest int read as it.
int AchievementTarget(Achievement_Mission mission, int idx);
/// The prize of level `idx` (the same schedule for every achievement).
Achievement_Prize AchievementPrize(int idx);
Payment PaymentOf(Achievement_Prize prize);
Payment PaymentOf(DailyMission_Prize prize);
/// The coins of a play-time goal's row (20, 30, 50, 70, 130, 200) and their placement.
Payment ConnectBonusPayment(int row);

/// The daily bonus: seven steps, one a day. The prize of a step: coins (prize 0) or one of
/// the skills 1..4, and its count.
inline constexpr int kDailyBonusSteps = 7;
struct DailyBonusPrize {
  int prize = 0;  ///< DailyBonusPopup::BonusPrize: COIN 0, SKILL1..SKILL4 1..4
  int count = 0;
};
/// The step a stored count stands for: 0..6 as stored; any other count read modulo 7.
int DailyBonusStepOf(int storedCount);
DailyBonusPrize DailyBonusStep(int step);
/// What a step pays, plainly or doubled by a video ("DailyBonus_50", "DailyBonusAds_100").
Payment DailyBonusPayment(int step, bool doubled);

/// What one progress report of the daily missions did.
struct MissionReport {
  int notices = 0;          ///< missions whose target this report reached (the all-clear too)
  bool allCleared = false;  ///< the all-clear mission was cleared by this report
};
/// Adds `score` to the drawn missions of kind `mission` (never below 0 or past the target),
/// then the all-clear mission counts the cleared ones. Four records: the three drawn, then
/// the all-clear mission; other counts are left alone.
MissionReport AdvanceMissions(std::vector<DailyMission>& missions, DailyMission_Mission mission,
                              long long score);
/// Adds `score` to an achievement's lifetime counter (never below 0); true when the counter
/// reached the target of the level to claim next with this report.
bool AdvanceAchievement(Achievement_Progress& progress, long long score);
/// One minute of play on every play-time goal; the number of goals it reached.
int AdvanceConnectBonus(std::vector<ConnectBonus>& rows);

/// Whether a level of the achievement is ready to claim.
bool AchievementReady(const Achievement_Progress& progress);

/// A once-a-day reward whose day key holds the last second of the day it was taken on is
/// available once that second is over: from the next day's midnight, not during the second.
bool DayRewardAvailable(Ticks dayKey, Ticks localNow);

/// Whether records decoded from the profile are a day's missions as the game makes them:
/// three drawn missions of different kinds 1..6, then the all-clear mission, each with its
/// kind's target and its progress within it. `problem` says what is not.
bool SoundMissions(const std::vector<DailyMission>& missions, std::string* problem = nullptr);
/// The six achievements, record k of kind k, counters and levels not negative.
bool SoundAchievements(const std::vector<Achievement_Progress>& records,
                       std::string* problem = nullptr);
/// The six play-time goals, row i with its target and its minutes within it.
bool SoundConnectBonus(const std::vector<ConnectBonus>& rows, std::string* problem = nullptr);

}  // namespace profile::rewards
