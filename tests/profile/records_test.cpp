// The reward programmes' stored arrays and the stored moments: a damaged or mis-sized array
// reads as absent and its programme makes fresh records, a tick text is plain decimal digits.
#include <gtest/gtest.h>

#include <set>

#include "ProfileWorld.h"
#include "engine/log/Log.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileRecords.h"

namespace profile {
namespace {

using test::ProfileWorld;

// Six connect bonus records in the exact form EncodeRecords writes, member order and spacing
// included, since the round trip compares the text itself. The first is cleared and claimed and
// the others stand at 7, so records made afresh, with 0 and false, can be told from these.
const char* const kSixGoals =
    R"({"items":[{"target":5,"current":5,"isCleared":true,"isClaimed":true},)"
    R"({"target":10,"current":7,"isCleared":false,"isClaimed":false},)"
    R"({"target":30,"current":7,"isCleared":false,"isClaimed":false},)"
    R"({"target":60,"current":7,"isCleared":false,"isClaimed":false},)"
    R"({"target":90,"current":7,"isCleared":false,"isClaimed":false},)"
    R"({"target":120,"current":7,"isCleared":false,"isClaimed":false}]})";

TEST(RecordsTest, AnArrayReadsBackAsWritten) {
  auto rows = DecodeConnectBonus(kSixGoals, 6);
  ASSERT_TRUE(rows);
  EXPECT_EQ((*rows)[0], (ConnectBonus{5, 5, true, true}));
  EXPECT_EQ((*rows)[5].target, 120);
  EXPECT_EQ(EncodeRecords(*rows), kSixGoals);

  // Only the first mission is filled in; the other three keep the values the vector gave them and
  // must survive the round trip too.
  std::vector<DailyMission> missions(4);
  missions[0] = {DailyMission_Mission::UseItem, DailyMission_Prize::Skill3, 5, 2, false, false};
  // Enumerators are stored as numbers: UseItem is written as 6 and Skill3 as 3, so renumbering
  // either would change the meaning of arrays already stored.
  EXPECT_EQ(EncodeRecords(std::vector<DailyMission>{missions[0]}),
            R"({"items":[{"mission":6,"prize":3,"target":5,"current":2,)"
            R"("isCleared":false,"isClaimed":false}]})");
  EXPECT_EQ(DecodeDailyMission(EncodeRecords(missions), 4), missions);
  // Members in another order and unknown members are read all the same.
  auto a = DecodeAchievement(R"({"items":[{"nextIdx":2,"x":null,"current":900,"mission":0}]})", 1);
  // The assertion ends the test here on a failed decode, before the empty optional would be
  // dereferenced.
  ASSERT_TRUE(a);
  EXPECT_EQ((*a)[0], (Achievement_Progress{Achievement_Mission::DestroyBlock, 900, 2}));
}

TEST(RecordsTest, AnythingButTheRightNumberOfSoundRecordsReadsAsAbsent) {
  // Wrong outer shapes come first, then a count that is too low, then faults inside a record. The
  // target 3000000000 is a whole number but lies above 2147483647, the top of a signed 32-bit
  // integer.
  const char* const bad[] = {
      "",
      "{}",
      "not json",
      R"({"items":{}})",
      R"([{"target":5,"current":0,"isCleared":false,"isClaimed":false}])",
      R"({"items":[{"target":5,"current":0,"isCleared":false,"isClaimed":false}]})",  // 1 of 6
      // a member missing, of another type, or out of range
      R"({"items":[{"target":5,"current":0,"isCleared":false},1,2,3,4,5]})",
      R"({"items":[{"target":"5","current":0,"isCleared":false,"isClaimed":false},1,2,3,4,5]})",
      R"({"items":[{"target":5,"current":0,"isCleared":0,"isClaimed":false},1,2,3,4,5]})",
      R"({"items":[{"target":5.5,"current":0,"isCleared":false,"isClaimed":false},1,2,3,4,5]})",
      R"({"items":[{"target":3000000000,"current":0,"isCleared":false,"isClaimed":false},1,2,3,4,5]})",
  };
  for (const char* text : bad) {
    // Declared inside the loop, so a message left by one text cannot satisfy the check for the
    // next.
    std::string problem;
    EXPECT_FALSE(DecodeConnectBonus(text, 6, &problem)) << text;
    EXPECT_FALSE(problem.empty()) << text;
  }
  // Nested past what any input may be.
  EXPECT_FALSE(DecodeConnectBonus(
      R"({"items":[)" + std::string(200, '[') + std::string(200, ']') + "]}", 1));
  // Seven records where six are kept.
  std::string seven = kSixGoals;
  // The text ends in "]}", so size() - 2 is the place just before the closing bracket, and the
  // seventh record lands after the sixth.
  seven.insert(seven.size() - 2,
               R"(,{"target":5,"current":0,"isCleared":false,"isClaimed":false})");
  EXPECT_FALSE(DecodeConnectBonus(seven, 6));
}

// A damaged array is made afresh by its programme at start-up, and says so in the log.
TEST(RecordsTest, AProgrammeWhoseRecordsAreUnusableStartsAfresh) {
  ProfileWorld w;
  engine::log::SetConsole(false);
  std::vector<std::string> errors;
  // The sink appends to the local errors through a reference, so it has to be removed before that
  // vector goes out of scope.
  const int sink = engine::log::AddSink([&](engine::log::Level level, std::string_view line) {
    if (level == engine::log::Level::Error) errors.emplace_back(line);
  });
  GameData& g = w.Data();
  // A sound record, but one where six are needed. Its current of 5 would show up below if it were
  // kept.
  w.Store().SetString("ACHIEVEMENT", R"({"items":[{"mission":0,"current":5,"nextIdx":0}]})");
  w.Store().SetString("CONNECT_BONUS", "{\"items\":[");
  w.Store().SetString("CONNECT_BONUS_DAY",
                      std::to_string(GameData::Instance().connectBonusDay() + kTicksPerDay));
  w.Store().SetString("DAILY_MISSION", R"({"items":[1,2,3,4]})");
  w.Store().SetString("DAILY_MISSION_DAY", std::to_string(g.dailyMissionDay() + kTicksPerDay));
  g.InitAchievement();
  g.InitConnectBonus();
  g.InitDailyMission();
  EXPECT_EQ(g.achievement_progress.size(), 6u);
  EXPECT_EQ(g.achievement_progress[0].current, 0);
  // Reading the store again shows that the fresh records were also written back over the damaged
  // text, not just held in memory.
  EXPECT_TRUE(DecodeAchievement(w.Store().GetString("ACHIEVEMENT"), 6));
  EXPECT_EQ(g.connectBonus.size(), 6u);
  EXPECT_TRUE(DecodeConnectBonus(w.Store().GetString("CONNECT_BONUS"), 6));
  ASSERT_EQ(g.dailyMission.size(), 4u);
  EXPECT_TRUE(DecodeDailyMission(w.Store().GetString("DAILY_MISSION"), 4));
  // Three damaged arrays, three errors.
  EXPECT_EQ(errors.size(), 3u);
  engine::log::RemoveSink(sink);
  engine::log::SetConsole(true);
}

// Good records of today are loaded as they stand; a new day replaces them.
TEST(RecordsTest, TodaysRecordsAreKeptAndANewDayReplacesThem) {
  ProfileWorld w;
  GameData& g = w.Data();
  // The first call settles the records for the fixed day, so the text stored next counts as
  // today's and the second call loads its 7.
  g.InitConnectBonus();
  w.Store().SetString("CONNECT_BONUS", kSixGoals);
  g.InitConnectBonus();
  EXPECT_EQ(g.connectBonus[1].current, 7);
  // A whole day is added and the offset stays the same, so the local date changes whatever the
  // hour of the fixed moment.
  ProfileClock::Of(w.World()).SetFixed(test::kNowUtc + kTicksPerDay, test::kOffset);
  g.InitConnectBonus();
  EXPECT_EQ(g.connectBonus[1].current, 0);
  EXPECT_EQ(g.connectBonus[0].isClaimed, false);
}

// The day's missions: three different kinds, a skill for the skill-use mission, a skill for
// the all-clear mission, targets from the kind.
TEST(RecordsTest, TheDaysMissionsAreDrawnByTheRules) {
  // The draw is random, so the rules are checked over 200 seeds, each in a world of its own that
  // is seeded before the missions are drawn.
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    ProfileWorld w;
    w.World().Rng().Seed(seed);
    GameData& g = w.Data();
    g.InitDailyMission();
    ASSERT_EQ(g.dailyMission.size(), 4u);
    std::set<int> kinds;
    for (int n = 0; n < 3; ++n) {
      const DailyMission& m = g.dailyMission[n];
      const int kind = static_cast<int>(m.mission);
      ASSERT_GE(kind, 1);
      ASSERT_LE(kind, 6);
      kinds.insert(kind);
      EXPECT_EQ(m.target, DailyMission::TargetOf(m.mission));
      if (m.mission == DailyMission_Mission::UseItem) {
        EXPECT_NE(m.prize, DailyMission_Prize::Coin80) << seed;
      }
    }
    // A set drops duplicates, so three entries mean three different kinds.
    EXPECT_EQ(kinds.size(), 3u) << seed;
    EXPECT_EQ(g.dailyMission[3].mission, DailyMission_Mission::AllMissionClear);
    EXPECT_NE(g.dailyMission[3].prize, DailyMission_Prize::Coin80);
    // The all-clear mission counts the other three missions of the day.
    EXPECT_EQ(g.dailyMission[3].target, 3);
  }
}

// An empty ticks means the text must be refused.
struct TickCase {
  const char* text;
  std::optional<Ticks> ticks;
};

TEST(TicksTest, ATickTextIsPlainDecimalDigits) {
  // Both ends of the 64-bit range are accepted and one step past either is refused, not wrapped or
  // clamped. A minus is the only sign allowed.
  const TickCase cases[] = {
      {"0", 0},
      {"638457120000000000", 638457120000000000},
      {"9223372036854775807", INT64_MAX},
      {"-5", -5},
      {"-9223372036854775808", INT64_MIN},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"5.0", std::nullopt},
      {"0x10", std::nullopt},
      {"1e5", std::nullopt},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"--5", std::nullopt},
  };
  for (const TickCase& c : cases) EXPECT_EQ(ParseTicks(c.text), c.ticks) << '"' << c.text << '"';
  // The casts give the braced list a single element type, which the loop needs to deduce it.
  for (Ticks t : {Ticks(0), Ticks(1), INT64_MAX, INT64_MIN, Ticks(-42)})
    EXPECT_EQ(ParseTicks(TicksText(t)), t);
  EXPECT_EQ(StartOfDay(3 * kTicksPerDay + 5), 3 * kTicksPerDay);
  // The day is rounded down, not towards zero: plain integer division would put -1 at 0, the start
  // of the following day.
  EXPECT_EQ(StartOfDay(-1), -kTicksPerDay);
  EXPECT_EQ(StartOfDay(INT64_MAX), INT64_MAX / kTicksPerDay * kTicksPerDay);
  // The true start of this day may lie below INT64_MIN, so only an upper bound is checked; a
  // wrapped result would be a large positive number.
  EXPECT_LE(StartOfDay(INT64_MIN + 5), INT64_MIN + kTicksPerDay);  // no overflow
  EXPECT_EQ(TicksOf(std::chrono::system_clock::time_point{}), kUnixEpochTicks);
}

struct KeyCase {
  const char* key;
  const char* value;
  bool good;
};

// What a value given for a key by hand must be.
TEST(ProfileKeysTest, AValueGivenForAKeyMustBeOfItsType) {
  // Limits belong to the key as well as the type: COIN refuses -1 while TOTAL_PLAY_COUNT takes -3.
  // Likewise a score list may lack its items, but ACHIEVEMENT with an empty list is refused.
  const KeyCase cases[] = {
      {"COIN", "250", true},
      {"COIN", "-1", false},
      {"COIN", "2.5", false},
      {"COIN", "lots", false},
      {"COIN", "99999999999", false},
      {"TOTAL_PLAY_COUNT", "-3", true},
      {"IsMusicOn", "0", true},
      {"STAGE_BONUS_20_N", "456", true},
      {"STAGE_BONUS_20_P", "x", false},
      {"SCORE3_STAGE", R"({"items":[1,2,3]})", true},
      {"SCORE3_STAGE", "{}", true},
      {"SCORE3_STAGE", "[1,2]", false},
      {"SCORE3_STAGE", R"({"items":["one"]})", false},
      {"DAILY_BONUS_DAY", "638457120000000000", true},
      {"DAILY_BONUS_DAY", "2024-03-11", false},
      {"ACHIEVEMENT",
       R"({"items":[{"mission":0,"current":0,"nextIdx":0},{"mission":1,"current":0,"nextIdx":0},)"
       R"({"mission":2,"current":0,"nextIdx":0},{"mission":3,"current":0,"nextIdx":0},)"
       R"({"mission":4,"current":0,"nextIdx":0},{"mission":5,"current":0,"nextIdx":0}]})",
       true},
      {"ACHIEVEMENT", R"({"items":[]})", false},
      {"FirstOpen", "anything at all", true},
  };
  for (const KeyCase& c : cases) {
    auto key = FindKey(c.key);
    ASSERT_TRUE(key) << c.key;
    engine::PreferenceValue value;
    std::string problem;
    EXPECT_EQ(ParseKeyValue(*key, c.value, value, problem), c.good) << c.key << "=" << c.value;
    if (!c.good) {
      // The message must name the key, so that whoever typed the value can tell which one was
      // refused.
      EXPECT_NE(problem.find(c.key), std::string::npos) << problem;
    }
  }
  engine::PreferenceValue v;
  std::string problem;
  ASSERT_TRUE(ParseKeyValue(*FindKey("COIN"), "250", v, problem));
  // The comparison covers the type held as well as the value: COIN is kept as an int, while a day
  // key stays a string even when it is all digits.
  EXPECT_EQ(v, engine::PreferenceValue(std::in_place_type<int>, 250));
  ASSERT_TRUE(ParseKeyValue(*FindKey("DAILY_BONUS_DAY"), "5", v, problem));
  EXPECT_EQ(v, engine::PreferenceValue(std::in_place_type<std::string>, "5"));
  // Key names are case-sensitive, and a stage bonus key needs a stage number from 1 without a
  // leading zero, then a known suffix.
  for (const char* unknown : {"COINS", "coin", "STAGE_BONUS_0_N", "STAGE_BONUS_07_N",
                              "STAGE_BONUS_5_X", "STAGE_BONUS__N", "NowPoint"})
    EXPECT_FALSE(FindKey(unknown)) << unknown;
}

}  // namespace
}  // namespace profile
