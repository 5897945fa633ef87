/*
 * Computes targets, prizes and progress for the reward programmes from the records passed in, with
 * no state of its own. The Advance functions change records in place and report what was newly
 * reached, so a caller can announce each goal once. The prize functions turn a level, row or step
 * into a Payment that holds both what is paid and how it is shown. The Sound functions check
 * stored records against the same targets and stop at the first fault. Sums are widened and
 * clamped throughout, because stored counters may lie near the limits of int.
 */
#include "profile/rewards/RewardRules.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace profile::rewards {
namespace {

int ClampInt(long long v) {
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Each step rounded to single precision, in this order, as the login levels are counted.
int SinglePrecisionLevels(int idx) {
  // The volatile store forces the rounding after each step; without it the compiler could keep
  // more precision and floor could land one lower or higher. Level 0 gives 1, and level 1 gives
  // (0.1 + 0.9) * 1 + 1 = 2.
  volatile float t = static_cast<float>(idx) * 0.1f;
  t = t + 0.9f;
  t = t * static_cast<float>(idx);
  t = t + 1.0f;
  const float result = std::floor(t);
  // Converting a float of 2^31 or more to int is undefined, so such levels stop at INT_MAX.
  if (!(result < 2147483648.0f)) return INT_MAX;
  return static_cast<int>(result);
}

// a·i² + b·i + c for levels of any size: past the int range it stays there (whole numbers are
// exact in a double far beyond it; a stored level near INT_MAX must not overflow).
long long Polynomial(long long a, long long b, long long c, long long i) {
  const double v = static_cast<double>(a) * static_cast<double>(i) * static_cast<double>(i) +
                   static_cast<double>(b) * static_cast<double>(i) + static_cast<double>(c);
  // Limited while still a double, since a value too large for long long could not be converted.
  return v >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<long long>(v);
}

// Says why records are refused; always false.
bool Fail(std::string* problem, const std::string& why) {
  if (problem) *problem = why;
  return false;
}

}  // namespace

int AchievementTarget(Achievement_Mission mission, int idx) {
  if (idx < 0) return 0;
  const long long i = idx;
  switch (mission) {
    case Achievement_Mission::DestroyBlock:
      // Level 0 needs 500, level 1 needs 50 + 150 + 500 = 700, and level 2 needs 200 + 300 + 500 =
      // 1000.
      return ClampInt(Polynomial(50, 150, 500, i));
    case Achievement_Mission::GetScore:
      return ClampInt(Polynomial(2500, 7500, 25000, i));
    case Achievement_Mission::Login:
    case Achievement_Mission::DailyMission:
      return SinglePrecisionLevels(idx);
    case Achievement_Mission::LaserMaster:
      return ClampInt(Polynomial(25, 25, 250, i));
    case Achievement_Mission::ItemMania:
      return ClampInt(Polynomial(2, 5, 5, i));
  }
  return 99999999;
}

Achievement_Prize AchievementPrize(int idx) {
  using P = Achievement_Prize;
  // Negative levels fall in here too, so the table indexes further down are never below 0.
  if (idx <= 2) return P::Coin20;
  if (idx <= 5) return P::Coin50;
  if (idx <= 8) return P::Coin70;
  if (idx <= 12) {
    static constexpr P kOne[] = {P::Skill1_1, P::Skill2_1, P::Skill3_1, P::Skill4_1};
    return kOne[idx - 9];
  }
  if (idx <= 16) {
    static constexpr P kTwo[] = {P::Skill1_2, P::Skill2_2, P::Skill3_2, P::Skill4_2};
    return kTwo[idx - 13];
  }
  if (idx <= 19) return P::Coin250;
  // From level 20 on the prizes repeat every five levels: 20 gives Skill1_3, 24 gives Coin400, and
  // 25 starts again. It works without an offset because 20 is a multiple of 5.
  static constexpr P kLater[] = {P::Skill1_3, P::Skill2_3, P::Skill3_3, P::Skill4_3, P::Coin400};
  return kLater[idx % 5];
}

Payment PaymentOf(Achievement_Prize prize) {
  const int v = static_cast<int>(prize);
  Payment p;
  // The coin table follows the enum's order 0 to 4, so the two must change together.
  if (v >= 0 && v <= 4) {
    static constexpr int kCoins[] = {20, 50, 70, 250, 400};
    p.coins = kCoins[v];
    p.placement = "Achievement_" + std::to_string(p.coins);
    p.sprite = "COINSET";
    p.text = "x" + std::to_string(p.coins);
    return p;
  }
  // Skill prizes are numbered in groups of three per skill: Skill3_1 is 11, so (11 - 5) / 3 + 1 =
  // 3 is the skill and (11 - 5) % 3 + 1 = 1 the count. Values outside both ranges return an empty
  // payment.
  if (v >= 5 && v <= 16) {
    p.skill = (v - 5) / 3 + 1;
    p.count = (v - 5) % 3 + 1;
    p.sprite = "SKILL" + std::to_string(p.skill);
    p.text = "x" + std::to_string(p.count);
  }
  return p;
}

Payment PaymentOf(DailyMission_Prize prize) {
  const int v = static_cast<int>(prize);
  Payment p;
  if (v == 0) {
    p.coins = 80;
    p.placement = "DailyMission_80";
    p.sprite = "COINSET";
    p.text = "x80";
  } else if (v >= 1 && v <= 4) {
    p.skill = v;
    p.count = 1;
    p.sprite = "SKILL" + std::to_string(v);
    p.text = "x1";
  }
  return p;
}

Payment ConnectBonusPayment(int row) {
  static constexpr int kCoins[] = {20, 30, 50, 70, 130, 200};
  Payment p;
  // A row outside 0..5 is paid like row 0, with 20 coins.
  p.coins = kCoins[row >= 1 && row <= 5 ? row : 0];
  p.placement = "ConnectBonus_" + std::to_string(p.coins);
  p.sprite = "COINSET";
  p.text = "x" + std::to_string(p.coins);
  return p;
}

int DailyBonusStepOf(int storedCount) {
  // The remainder of a negative number is negative in C++, hence the added 7: -1 becomes 6, and 9
  // becomes 2.
  return ((storedCount % kDailyBonusSteps) + kDailyBonusSteps) % kDailyBonusSteps;
}

DailyBonusPrize DailyBonusStep(int step) {
  static constexpr DailyBonusPrize kSteps[kDailyBonusSteps] = {{0, 50}, {0, 100}, {1, 1},  {2, 1},
                                                               {3, 1},  {4, 1},   {0, 150}};
  return kSteps[DailyBonusStepOf(step)];
}

Payment DailyBonusPayment(int step, bool doubled) {
  const DailyBonusPrize prize = DailyBonusStep(step);
  const int count = doubled ? 2 * prize.count : prize.count;
  Payment p;
  // The text keeps the plain amount even when doubled: step 0 with a video pays 100 coins and
  // reads "x50".
  p.text = "x" + std::to_string(prize.count);
  if (prize.prize == 0) {
    p.coins = count;
    p.placement = (doubled ? "DailyBonusAds_" : "DailyBonus_") + std::to_string(count);
    p.sprite = "COINSET";
  } else {
    p.skill = prize.prize;
    p.count = count;
    p.sprite = "SKILL" + std::to_string(prize.prize);
  }
  return p;
}

MissionReport AdvanceMissions(std::vector<DailyMission>& missions, DailyMission_Mission mission,
                              long long score) {
  MissionReport report;
  if (missions.size() != kDailyMissionCount) return report;
  score = std::clamp<long long>(score, INT_MIN, INT_MAX);  // the sums below cannot overflow
  int cleared = 0;
  for (size_t n = 0; n < 3; ++n) {
    DailyMission& m = missions[n];
    if (m.mission == mission) {
      const int old = m.current;
      // The inner max keeps the upper bound from falling below 0, as clamp requires ordered
      // bounds. With 8 of 10 done, a score of 5 gives 10.
      m.current = static_cast<int>(std::clamp<long long>(old + score, 0, std::max(m.target, 0)));
      if (m.current >= m.target) {
        m.isCleared = true;
        // Counts only the report that crosses the target; later reports find old already there and
        // give no second notice.
        if (old < m.target) ++report.notices;
      }
    }
    // Outside the kind test, so missions cleared by earlier reports count as well.
    if (m.isCleared) ++cleared;
  }
  DailyMission& all = missions[3];
  const int old3 = all.current;
  all.current = cleared;
  // Both flags are tested so that the all-clear mission is announced once and not cleared again
  // after its prize was claimed.
  if (cleared == 3 && !all.isCleared && !all.isClaimed) {
    all.isCleared = true;
    report.allCleared = true;
    if (old3 <= 2) ++report.notices;
  }
  return report;
}

bool AdvanceAchievement(Achievement_Progress& progress, long long score) {
  const int target = AchievementTarget(progress.mission, progress.nextIdx);
  const int old = progress.current;
  score = std::clamp<long long>(score, INT_MIN, INT_MAX);  // the sum below cannot overflow
  // Not capped at the target, so what goes beyond it counts towards later levels.
  progress.current = static_cast<int>(std::clamp<long long>(old + score, 0, INT_MAX));
  // True only on crossing: a DestroyBlock counter going from 490 to 510 passes 500 and returns
  // true, and the next report returns false.
  return old < target && progress.current >= target;
}

int AdvanceConnectBonus(std::vector<ConnectBonus>& rows) {
  int reached = 0;
  for (ConnectBonus& row : rows) {
    const bool wasCleared = row.isCleared;
    // Every row gains the minute, finished ones included; those are set back to their target just
    // below.
    row.current = ClampInt(static_cast<long long>(row.current) + 1);
    if (row.current >= row.target) {
      row.current = row.target;
      row.isCleared = true;
      if (!wasCleared) ++reached;
    }
  }
  return reached;
}

bool AchievementReady(const Achievement_Progress& progress) {
  return progress.current >= AchievementTarget(progress.mission, progress.nextIdx);
}

bool DayRewardAvailable(Ticks dayKey, Ticks localNow) {
  Ticks since = 0;
  // When the difference does not fit in Ticks, comparing the two moments still tells which is
  // later, and a gap that large is far over a second.
  if (__builtin_sub_overflow(localNow, dayKey, &since)) return localNow > dayKey;
  return since >= kTicksPerSecond;
}

bool SoundMissions(const std::vector<DailyMission>& missions, std::string* problem) {
  if (missions.size() != kDailyMissionCount) return Fail(problem, "not four missions");
  // Indexed by kind 1 to 6, with slot 0 unused; the range test has to come before the lookup.
  bool used[7] = {};
  for (size_t n = 0; n < missions.size(); ++n) {
    const DailyMission& m = missions[n];
    const int kind = static_cast<int>(m.mission);
    const std::string which = "mission " + std::to_string(n);
    if (n < 3) {
      if (kind < 1 || kind > 6) return Fail(problem, which + " is of no drawn kind");
      if (used[kind]) return Fail(problem, which + " repeats a kind");
      used[kind] = true;
    } else if (m.mission != DailyMission_Mission::AllMissionClear) {
      return Fail(problem, "the last mission is not the all-clear mission");
    }
    const int prize = static_cast<int>(m.prize);
    if (prize < 0 || prize > 4) return Fail(problem, which + " has no prize");
    if (m.target != DailyMission::TargetOf(m.mission))
      return Fail(problem, which + " has another target than its kind's");
    if (m.current < 0 || m.current > m.target)
      return Fail(problem, which + " has its progress outside 0 to its target");
  }
  return true;
}

bool SoundAchievements(const std::vector<Achievement_Progress>& records, std::string* problem) {
  if (records.size() != kAchievementCount) return Fail(problem, "not six achievements");
  for (size_t k = 0; k < records.size(); ++k) {
    const Achievement_Progress& r = records[k];
    const std::string which = "achievement " + std::to_string(k);
    // The position decides the kind; a negative stored kind becomes a huge unsigned number and
    // fails here as well.
    if (static_cast<size_t>(r.mission) != k) return Fail(problem, which + " is of another kind");
    if (r.current < 0 || r.nextIdx < 0)
      return Fail(problem, which + " has a negative counter or level");
  }
  return true;
}

bool SoundConnectBonus(const std::vector<ConnectBonus>& rows, std::string* problem) {
  if (rows.size() != kConnectBonusCount) return Fail(problem, "not six goals");
  for (size_t i = 0; i < rows.size(); ++i) {
    const ConnectBonus& r = rows[i];
    const std::string which = "goal " + std::to_string(i);
    // The expected target comes from the row's position, so rows in the wrong order are refused
    // where their targets differ.
    if (r.target != ConnectBonus::ForMinute(static_cast<int>(i)).target)
      return Fail(problem, which + " has another target than its row's");
    if (r.current < 0 || r.current > r.target)
      return Fail(problem, which + " has its minutes outside 0 to its target");
  }
  return true;
}

}  // namespace profile::rewards
