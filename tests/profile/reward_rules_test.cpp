// The reward programmes' rules on their records: achievement targets and prizes, mission and
// play-time progress, the once-a-day rewards' day keys, what stored records must hold to be
// used (and how a damaged day is made afresh), and the clock the programmes read.
#include <gtest/gtest.h>

#include <climits>

#include "ProfileWorld.h"
#include "engine/log/Log.h"
#include "profile/ProfileRecords.h"
#include "profile/rewards/RewardRules.h"

namespace profile {
namespace {

using rewards::Achievement_Prize;
using test::ProfileWorld;

TEST(RewardRulesTest, AchievementTargetsByTheirFormulas) {
  // The login and daily-set levels in single precision, step by step.
  const int login[] = {1, 2, 3, 4, 6, 8, 10, 12, 14, 17, 20};
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(rewards::AchievementTarget(Achievement_Mission::Login, i), login[i]) << i;
    EXPECT_EQ(rewards::AchievementTarget(Achievement_Mission::DailyMission, i), login[i]) << i;
  }
  struct Row {
    Achievement_Mission mission;
    int first[5];
  } rows[] = {
      {Achievement_Mission::DestroyBlock, {500, 700, 1000, 1400, 1900}},
      {Achievement_Mission::GetScore, {25000, 35000, 50000, 70000, 95000}},
      {Achievement_Mission::LaserMaster, {250, 300, 400, 550, 750}},
      {Achievement_Mission::ItemMania, {5, 12, 23, 38, 57}},
  };
  for (const Row& r : rows)
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(rewards::AchievementTarget(r.mission, i), r.first[i]) << int(r.mission) << " " << i;
  EXPECT_EQ(rewards::AchievementTarget(Achievement_Mission::DestroyBlock, -1), 0);
  EXPECT_EQ(rewards::AchievementTarget(static_cast<Achievement_Mission>(9), 0), 99999999);
  // A level far past any player's reach does not overflow: its target is out of reach.
  for (auto m : {Achievement_Mission::GetScore, Achievement_Mission::Login})
    EXPECT_EQ(rewards::AchievementTarget(m, INT_MAX), INT_MAX);
}

TEST(RewardRulesTest, ThePrizeScheduleOfTheLevels) {
  struct Case {
    int level;
    Achievement_Prize prize;
  } cases[] = {{-3, Achievement_Prize::Coin20},   {0, Achievement_Prize::Coin20},
               {2, Achievement_Prize::Coin20},    {3, Achievement_Prize::Coin50},
               {8, Achievement_Prize::Coin70},    {9, Achievement_Prize::Skill1_1},
               {12, Achievement_Prize::Skill4_1}, {13, Achievement_Prize::Skill1_2},
               {16, Achievement_Prize::Skill4_2}, {19, Achievement_Prize::Coin250},
               {20, Achievement_Prize::Skill1_3}, {23, Achievement_Prize::Skill4_3},
               {24, Achievement_Prize::Coin400},  {25, Achievement_Prize::Skill1_3}};
  for (const Case& c : cases) EXPECT_EQ(rewards::AchievementPrize(c.level), c.prize) << c.level;
  const rewards::Payment coins = rewards::PaymentOf(Achievement_Prize::Coin400);
  EXPECT_EQ(coins.coins, 400);
  EXPECT_EQ(coins.placement, "Achievement_400");
  EXPECT_EQ(coins.text, "x400");
  const rewards::Payment skill = rewards::PaymentOf(Achievement_Prize::Skill3_2);
  EXPECT_EQ(skill.skill, 3);
  EXPECT_EQ(skill.count, 2);
  EXPECT_EQ(skill.sprite, "SKILL3");
  EXPECT_EQ(rewards::PaymentOf(DailyMission_Prize::Coin80).placement, "DailyMission_80");
  EXPECT_EQ(rewards::ConnectBonusPayment(5).placement, "ConnectBonus_200");
  EXPECT_EQ(rewards::DailyBonusPayment(1, true).placement, "DailyBonusAds_200");
  EXPECT_EQ(rewards::DailyBonusPayment(2, true).count, 2);
  EXPECT_TRUE(rewards::DailyBonusPayment(2, true).placement.empty());
}

std::vector<DailyMission> Missions() {
  return {{DailyMission_Mission::DestroyBlock, DailyMission_Prize::Coin80, 400, 0, false, false},
          {DailyMission_Mission::ClearStage, DailyMission_Prize::Skill2, 10, 0, false, false},
          {DailyMission_Mission::UseItem, DailyMission_Prize::Skill1, 5, 0, false, false},
          {DailyMission_Mission::AllMissionClear, DailyMission_Prize::Skill3, 3, 0, false, false}};
}

TEST(RewardRulesTest, MissionsAdvanceWithinTheirTargets) {
  auto m = Missions();
  EXPECT_EQ(rewards::AdvanceMissions(m, DailyMission_Mission::DestroyBlock, 300).notices, 0);
  EXPECT_EQ(rewards::AdvanceMissions(m, DailyMission_Mission::DestroyBlock, 250).notices, 1);
  EXPECT_EQ(m[0].current, 400);
  EXPECT_TRUE(m[0].isCleared);
  EXPECT_EQ(rewards::AdvanceMissions(m, DailyMission_Mission::DestroyBlock, 250).notices, 0);
  EXPECT_EQ(m[3].current, 1);
  // A report never takes progress below 0 nor a cleared mission back; a huge one stops at the
  // target.
  EXPECT_EQ(rewards::AdvanceMissions(m, DailyMission_Mission::ClearStage, -5).notices, 0);
  EXPECT_EQ(m[1].current, 0);
  rewards::AdvanceMissions(m, DailyMission_Mission::ClearStage, LLONG_MAX / 2);
  EXPECT_EQ(m[1].current, 10);
  // The third one cleared: its notice and the all-clear mission's, once.
  const auto third = rewards::AdvanceMissions(m, DailyMission_Mission::UseItem, 5);
  EXPECT_EQ(third.notices, 2);
  EXPECT_TRUE(third.allCleared);
  EXPECT_EQ(m[3].current, 3);
  EXPECT_TRUE(m[3].isCleared);
  const auto again = rewards::AdvanceMissions(m, DailyMission_Mission::UseItem, 5);
  EXPECT_EQ(again.notices, 0);
  EXPECT_FALSE(again.allCleared);
}

TEST(RewardRulesTest, PlayTimeGoalsCountMinutesAndStopAtTheirTargets) {
  std::vector<ConnectBonus> rows;
  for (int i = 0; i < 6; ++i) rows.push_back(ConnectBonus::ForMinute(i));
  int reached = 0;
  for (int minute = 1; minute <= 10; ++minute) reached += rewards::AdvanceConnectBonus(rows);
  EXPECT_EQ(reached, 2);
  EXPECT_EQ(rows[0].current, 5);
  EXPECT_TRUE(rows[1].isCleared);
  EXPECT_EQ(rows[2].current, 10);
  EXPECT_FALSE(rows[2].isCleared);
}

// The day key holds the last second of the day a reward was taken on: the whole of that
// second still belongs to that day, so the reward cannot be taken again within it.
TEST(RewardRulesTest, AOnceADayRewardComesBackAtMidnight) {
  const Ticks day = 639395424000000000 - kTicksPerDay;     // 2027-02-28 00:00 local
  const Ticks key = day + kTicksPerDay - kTicksPerSecond;  // 23:59:59 of that day
  EXPECT_FALSE(rewards::DayRewardAvailable(key, key));
  EXPECT_FALSE(rewards::DayRewardAvailable(key, key + kTicksPerSecond / 2));
  EXPECT_FALSE(rewards::DayRewardAvailable(key, key + kTicksPerSecond - 1));
  EXPECT_TRUE(rewards::DayRewardAvailable(key, day + kTicksPerDay));
  EXPECT_FALSE(rewards::DayRewardAvailable(key, day + 3600 * kTicksPerSecond));
  EXPECT_FALSE(rewards::DayRewardAvailable(key, day - kTicksPerDay));  // a clock set back
  EXPECT_TRUE(rewards::DayRewardAvailable(LLONG_MIN, 0));
  EXPECT_FALSE(rewards::DayRewardAvailable(LLONG_MAX, LLONG_MIN));
}

TEST(RewardRulesTest, StoredRecordsOfOutOfRangeKindsAreRefused) {
  const char* const bad[] = {
      R"({"items":[{"mission":7,"prize":0,"target":3,"current":0,"isCleared":false,"isClaimed":false}]})",
      R"({"items":[{"mission":-1,"prize":0,"target":3,"current":0,"isCleared":false,"isClaimed":false}]})",
      R"({"items":[{"mission":1,"prize":5,"target":400,"current":0,"isCleared":false,"isClaimed":false}]})",
  };
  for (const char* text : bad) {
    std::string problem;
    EXPECT_FALSE(DecodeDailyMission(text, 1, &problem)) << text;
    EXPECT_FALSE(problem.empty());
  }
  EXPECT_FALSE(DecodeAchievement(R"({"items":[{"mission":6,"current":0,"nextIdx":0}]})", 1));
}

TEST(RewardRulesTest, ADaysRecordsAreUsedOnlyWhenTheGameCouldHaveMadeThem) {
  EXPECT_TRUE(rewards::SoundMissions(Missions()));
  struct Case {
    const char* what;
    std::function<void(std::vector<DailyMission>&)> damage;
  } cases[] = {
      {"a kind twice",
       [](auto& m) {
         m[1].mission = m[0].mission;
         m[1].target = 400;
       }},
      {"the all-clear mission drawn", [](auto& m) { m[2] = m[3]; }},
      {"no all-clear mission last", [](auto& m) { m[3] = Missions()[0]; }},
      {"another target", [](auto& m) { m[0].target = 1; }},
      {"progress past the target", [](auto& m) { m[0].current = 401; }},
      {"negative progress", [](auto& m) { m[2].current = -1; }},
      {"three missions", [](auto& m) { m.pop_back(); }},
  };
  for (const Case& c : cases) {
    auto m = Missions();
    c.damage(m);
    std::string problem;
    EXPECT_FALSE(rewards::SoundMissions(m, &problem)) << c.what;
    EXPECT_FALSE(problem.empty()) << c.what;
  }
  std::vector<Achievement_Progress> a;
  for (int k = 0; k < 6; ++k) a.push_back({static_cast<Achievement_Mission>(k), 10, 1});
  EXPECT_TRUE(rewards::SoundAchievements(a));
  std::swap(a[0], a[1]);
  EXPECT_FALSE(rewards::SoundAchievements(a));
  std::vector<ConnectBonus> rows;
  for (int i = 0; i < 6; ++i) rows.push_back(ConnectBonus::ForMinute(i));
  EXPECT_TRUE(rewards::SoundConnectBonus(rows));
  rows[4].current = 91;
  EXPECT_FALSE(rewards::SoundConnectBonus(rows));
}

// At start-up a day's records that could not be the game's are made afresh (it says so in
// the log); an achievement record that cannot be one starts again alone, the others keep
// their lifetime counters.
TEST(RewardRulesTest, UnusableRecordsAreMadeAfreshAtStartUp) {
  ProfileWorld w;
  engine::log::SetConsole(false);
  GameData& g = w.Data();
  g.InitDailyMission();
  g.InitConnectBonus();
  // Today's records, damaged: an out-of-range kind, a goal past its target.
  std::string missions = w.Store().GetString("DAILY_MISSION");
  const size_t kind = missions.find("\"mission\":");
  missions.replace(kind, 11, "\"mission\":9");
  w.Store().SetString("DAILY_MISSION", missions);
  std::vector<ConnectBonus> rows = g.connectBonus;
  rows[0].current = 6;
  w.Store().SetString("CONNECT_BONUS", EncodeRecords(rows));
  std::vector<Achievement_Progress> a;
  for (int k = 0; k < 6; ++k) a.push_back({static_cast<Achievement_Mission>(k), 100 + k, 1});
  a[2].nextIdx = -5;  // would pay 20 coins for every level up to 0
  w.Store().SetString("ACHIEVEMENT", EncodeRecords(a));
  g.InitDailyMission();
  g.InitConnectBonus();
  g.InitAchievement();
  EXPECT_TRUE(rewards::SoundMissions(g.dailyMission));
  EXPECT_EQ(DecodeDailyMission(w.Store().GetString("DAILY_MISSION"), 4), g.dailyMission);
  EXPECT_EQ(g.connectBonus[0].current, 0);
  ASSERT_EQ(g.achievement_progress.size(), 6u);
  EXPECT_EQ(g.achievement_progress[2], (Achievement_Progress{Achievement_Mission::Login, 0, 0}));
  EXPECT_EQ(g.achievement_progress[3].current, 103);
  EXPECT_EQ(DecodeAchievement(w.Store().GetString("ACHIEVEMENT"), 6), g.achievement_progress);
  engine::log::SetConsole(true);
}

// The clock: stopped and moved on by tests, started at a local moment and then running with
// the world's real time (the frames' unscaled time, also while the game's time stands still).
TEST(ProfileClockTest, StoppedRunningAndMovedOn) {
  ProfileWorld w;
  ProfileClock& clock = ProfileClock::Of(w.World());
  clock.Advance(kTicksPerDay);
  EXPECT_EQ(clock.UtcNow(), test::kNowUtc + kTicksPerDay);
  EXPECT_EQ(clock.LocalNow(), clock.UtcNow() + test::kOffset * kTicksPerSecond);
  clock.SetRunning(test::kNowUtc, 3600);
  w.World().SetTimeScale(0);
  for (int i = 0; i < 90; ++i) w.World().RunFrame(1.0 / 60, {});
  EXPECT_EQ(clock.UtcNow(), test::kNowUtc + 15 * kTicksPerSecond / 10);
  EXPECT_EQ(clock.LocalNow(), test::kNowUtc + 36015 * kTicksPerSecond / 10);
  clock.Advance(-kTicksPerDay);
  EXPECT_EQ(clock.UtcNow(), test::kNowUtc + 15 * kTicksPerSecond / 10 - kTicksPerDay);
  // A local moment in the system's zone reads back as given, and runs on.
  const Ticks local = *ParseDateTime("2027-03-01T23:59:50");
  clock.StartAtLocal(local);
  EXPECT_EQ(clock.LocalNow(), local);
  for (int i = 0; i < 600; ++i) w.World().RunFrame(1.0 / 60, {});
  EXPECT_EQ(clock.LocalNow(), local + 10 * kTicksPerSecond);
  EXPECT_EQ(clock.LocalToday(), local + 10 * kTicksPerSecond);  // midnight, the next day
  EXPECT_EQ(DateTimeText(clock.LocalNow()), "2027-03-02T00:00:00");
}

TEST(ProfileClockTest, DateTimesAreReadWithEveryFieldInRange) {
  EXPECT_EQ(ParseDateTime("0001-01-01T00:00:00"), Ticks(0));
  EXPECT_EQ(ParseDateTime("2024-03-11T00:00:00"), Ticks(638457120000000000));
  EXPECT_EQ(ParseDateTime("1970-01-01T00:00:01"), kUnixEpochTicks + kTicksPerSecond);
  EXPECT_TRUE(ParseDateTime("2028-02-29T23:59:59"));
  EXPECT_TRUE(ParseDateTime("9999-12-31T23:59:59"));
  for (const char* bad :
       {"2027-02-29T00:00:00", "1900-02-29T00:00:00", "2027-04-31T00:00:00", "2027-00-10T00:00:00",
        "2027-03-01T24:00:00", "2027-03-01T23:60:00", "2027-03-01T23:59:60", "0000-12-31T00:00:00",
        "2027-03-01 23:59:50", "2027-03-01T23:59:5", "2027-03-01T23:59:500", "+027-03-01T23:59:50",
        "", "2027-03-01"})
    EXPECT_FALSE(ParseDateTime(bad)) << bad;
  for (const char* text : {"2027-03-01T23:59:50", "0001-01-01T00:00:00", "2400-02-29T12:34:56"})
    EXPECT_EQ(DateTimeText(*ParseDateTime(text)), text);
}

}  // namespace
}  // namespace profile
