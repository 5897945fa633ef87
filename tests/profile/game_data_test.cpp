// The stored profile key by key: what each property writes (key, type, text), what an absent
// key reads as, the floors at 0, the setters' side effects, moments in local time and UTC.
#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include "ProfileWorld.h"
#include "audio/MusicManager.h"
#include "content/Content.h"
#include "engine/resources/Resources.h"
#include "game/field/StageFile.h"
#include "ui/effects/GetItemPopup.h"

namespace profile {
namespace {

using engine::PreferenceValue;
using test::kNowUtc;
using test::kOffset;
using test::ProfileWorld;

// 2024-03-11 00:00:00 local (nine hours ahead of UTC 2024-03-10 15:30).
constexpr Ticks kLocalToday = 638457120000000000;
constexpr Ticks kLocalNow = kNowUtc + kOffset * kTicksPerSecond;

PreferenceValue Int(int v) {
  return PreferenceValue(std::in_place_type<int>, v);
}
PreferenceValue Str(std::string s) {
  return PreferenceValue(std::in_place_type<std::string>, std::move(s));
}

struct Encoding {
  const char* what;
  std::function<void(GameData&)> write;
  const char* key;
  PreferenceValue stored;
};

void PrintTo(const Encoding& e, std::ostream* os) {
  *os << e.what;
}

class EncodingTest : public ::testing::TestWithParam<Encoding> {};

// Each setter writes its key at once with the key's own type and text.
TEST_P(EncodingTest, WritesItsKeyAsStored) {
  ProfileWorld w;
  GetParam().write(w.Data());
  auto stored = w.Store().GetValue(GetParam().key);
  ASSERT_TRUE(stored) << GetParam().key << " was not written";
  EXPECT_EQ(*stored, GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EncodingTest,
    ::testing::Values(
        Encoding{"coin", [](GameData& g) { g.SetCoin(42); }, "COIN", Int(42)},
        Encoding{"skill 1", [](GameData& g) { g.SetSkill1(7); }, "SKILL1", Int(7)},
        Encoding{"skill 4", [](GameData& g) { g.SetSkill4(1); }, "SKILL4", Int(1)},
        Encoding{"bonus stack", [](GameData& g) { g.SetBonusStack(16); }, "BONUS_STACK", Int(16)},
        Encoding{"play count", [](GameData& g) { g.SetTotalPlayCount(3); }, "TOTAL_PLAY_COUNT",
                 Int(3)},
        Encoding{"daily bonus count", [](GameData& g) { g.SetDailyBonusCount(6); },
                 "DAILY_BONUS_COUNT", Int(6)},
        Encoding{"music off", [](GameData& g) { g.SetIsMusicOn(false); }, "IsMusicOn", Int(0)},
        Encoding{"effects on", [](GameData& g) { g.SetIsSoundFxOn(true); }, "IsSoundFxOn", Int(1)},
        Encoding{"vibration off", [](GameData& g) { g.SetIsVibrationOn(false); }, "IsVibrationOn",
                 Int(0)},
        Encoding{"notifications on", [](GameData& g) { g.SetIsNotificationOn(true); },
                 "isNotificationOn", Int(1)},
        Encoding{"terms accepted", [](GameData& g) { g.SetIsTermAccept(true); }, "IS_TERM_ACCEPT",
                 Int(1)},
        Encoding{"premium stage bonus", [](GameData& g) { g.SetStageBonus(5, true); },
                 "STAGE_BONUS_5_N", Int(456)},
        Encoding{"normal stage bonus", [](GameData& g) { g.SetStageBonus(5, false); },
                 "STAGE_BONUS_5_P", Int(456)},
        Encoding{"event prize paid",
                 [](GameData& g) {
                   g.SetEventClear(3);
                   g.SetEventClear(5);
                   g.SetEventClear(9);
                 },
                 "EVENT_STAGE_CLEAR", Str(R"({"items":[3,5,9]})")},
        Encoding{"stars of a stage",
                 [](GameData& g) {
                   g.MaxPoint = 100;
                   g.NowPoint = 100;
                   g.SetStageScore(3);
                   g.SetStageScore(5);
                 },
                 "SCORE3_STAGE", Str(R"({"items":[3,5]})")},
        Encoding{"stages with stars",
                 [](GameData& g) {
                   g.MaxPoint = 100;
                   g.NowPoint = 100;
                   g.SetStageScore(3);
                 },
                 "CLEAR_STAGE", Int(1)},
        Encoding{"daily bonus day", [](GameData& g) { g.SetDailyBonusDay(638457120000000000); },
                 "DAILY_BONUS_DAY", Str("638457120000000000")},
        Encoding{"daily gift day", [](GameData& g) { g.SetGiftBonusDay(5); }, "DAILY_GIFT_DAY",
                 Str("5")},
        Encoding{"play-time goals",
                 [](GameData& g) {
                   g.connectBonus = {};
                   g.InitConnectBonus();
                 },
                 "CONNECT_BONUS",
                 Str(R"({"items":[{"target":5,"current":0,"isCleared":false,"isClaimed":false},)"
                     R"({"target":10,"current":0,"isCleared":false,"isClaimed":false},)"
                     R"({"target":30,"current":0,"isCleared":false,"isClaimed":false},)"
                     R"({"target":60,"current":0,"isCleared":false,"isClaimed":false},)"
                     R"({"target":90,"current":0,"isCleared":false,"isClaimed":false},)"
                     R"({"target":120,"current":0,"isCleared":false,"isClaimed":false}]})")},
        Encoding{"achievements", [](GameData& g) { g.InitAchievement(); }, "ACHIEVEMENT",
                 Str(R"({"items":[{"mission":0,"current":0,"nextIdx":0},)"
                     R"({"mission":1,"current":0,"nextIdx":0},)"
                     R"({"mission":2,"current":0,"nextIdx":0},)"
                     R"({"mission":3,"current":0,"nextIdx":0},)"
                     R"({"mission":4,"current":0,"nextIdx":0},)"
                     R"({"mission":5,"current":0,"nextIdx":0}]})")},
        Encoding{"free coin waits 2 s (UTC)", [](GameData& g) { g.AddRewardTime(4); },
                 "REWARD_TIME_COIN", Str(std::to_string(kNowUtc + 2 * kTicksPerSecond))},
        Encoding{"free skill 3 waits 2 s (UTC)", [](GameData& g) { g.AddRewardTime(2); },
                 "REWARD_TIME_SKILL3", Str(std::to_string(kNowUtc + 2 * kTicksPerSecond))}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

// A fresh profile reads the table's defaults and writes nothing, except that the first read
// of a day moment writes its default.
TEST(GameDataTest, AFreshProfileReadsTheDefaults) {
  ProfileWorld w;
  GameData& g = w.Data();
  EXPECT_EQ(g.Coin(), 500);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(g.Skill(n), 2) << n;
  EXPECT_EQ(g.ClearStage(), 0);
  EXPECT_EQ(g.BonusStack(), 0);
  EXPECT_EQ(g.TotalPlayCount(), 0);
  EXPECT_TRUE(g.IsMusicOn());
  EXPECT_TRUE(g.IsSoundFxOn());
  EXPECT_TRUE(g.IsVibrationOn());
  EXPECT_FALSE(g.IsNotificationOn());
  EXPECT_EQ(g.GetStageScore(1), 0);
  EXPECT_FALSE(g.GetEventClear(1));
  EXPECT_FALSE(g.GetStageBonus(5, true));
  EXPECT_EQ(g.RewardTimeCoin(), 0);
  EXPECT_EQ(g.RewardTimeSkill2(), 0);
  EXPECT_TRUE(w.Store().Entries().empty());

  // Local days: the clock stands at 00:30 local on the 11th, 15:30 UTC on the 10th.
  EXPECT_EQ(g.DailyBonusDay(), kLocalToday - kTicksPerSecond);
  EXPECT_EQ(g.GiftBonusDay(), kLocalToday - kTicksPerSecond);
  EXPECT_EQ(g.connectBonusDay(), kLocalToday);
  EXPECT_EQ(g.dailyMissionDay(), kLocalToday);
  EXPECT_EQ(g.AchievementDay(), kLocalNow - 1);
  EXPECT_EQ(w.Store().GetString("DAILY_BONUS_DAY"), std::to_string(kLocalToday - kTicksPerSecond));
  EXPECT_EQ(w.Store().GetString("ACHIEVEMENT_DAY"), std::to_string(kLocalNow - 1));
  // Written once: a later read gets the stored value even after the clock moved on.
  ProfileClock::Of(w.World()).SetFixed(kNowUtc + 5 * kTicksPerDay, kOffset);
  EXPECT_EQ(g.DailyBonusDay(), kLocalToday - kTicksPerSecond);
}

// A stored setting other than 1 reads as off; a key of another type reads as absent.
TEST(GameDataTest, SettingsReadAsEqualToOne) {
  ProfileWorld w;
  w.Store().SetInt("IsMusicOn", 2);
  w.Store().SetString("IsSoundFxOn", "1");
  w.Store().SetInt("isNotificationOn", 1);
  EXPECT_FALSE(w.Data().IsMusicOn());
  EXPECT_TRUE(w.Data().IsSoundFxOn());  // "1" as text is not an int: absent, on
  EXPECT_TRUE(w.Data().IsNotificationOn());
  w.Store().SetInt("STAGE_BONUS_5_N", 455);
  EXPECT_FALSE(w.Data().GetStageBonus(5, true));
  EXPECT_FALSE(w.Data().GetStageBonus(5, false));
}

struct Floor {
  const char* key;
  std::function<void(GameData&)> write;
};

// Values below 0 are never stored for the clamped keys.
TEST(GameDataTest, NoClampedKeyIsStoredBelowZero) {
  const Floor floors[] = {
      {"COIN", [](GameData& g) { g.SetCoin(-5); }},
      {"COIN", [](GameData& g) { g.UseCoin(100, "Test_100"); }},
      {"SKILL1", [](GameData& g) { g.SetSkill1(-1); }},
      {"SKILL3", [](GameData& g) { g.SetSkill3(-100); }},
      {"CLEAR_STAGE", [](GameData& g) { g.SetClearStage(-3); }},
      {"BONUS_STACK", [](GameData& g) { g.SetBonusStack(-15); }},
  };
  for (const Floor& f : floors) {
    ProfileWorld w;
    w.Data().SetCoin(30);
    f.write(w.Data());
    EXPECT_EQ(w.Store().GetInt(f.key, -99), 0) << f.key;
  }
}

// The coin setter: a loss or no change plays the sound (and refreshes the labels); a gain is
// counted and flies in through the reward display; then the menu label and the event, in
// every case.
TEST(GameDataTest, TheCoinSetterTellsTheScreens) {
  ProfileWorld w;
  content::RegisterAll(w.World());  // the reward display's template
  GameData& g = w.Data();
  std::vector<std::string> seen;
  w.Hooks().refreshMenuCoin = [&](int coin) { seen.push_back("menu " + std::to_string(coin)); };
  int events = 0;
  const int sub = g.SubscribeCoinValueChanged([&] {
    ++events;
    seen.push_back("event");
  });

  g.SetCoin(500);  // unchanged
  EXPECT_EQ(seen, (std::vector<std::string>{"menu 500", "event"}));
  EXPECT_EQ(w.Sounds(), std::vector<std::string>{"Coin"});
  EXPECT_EQ(g.LastEarnedCoin, 0);
  EXPECT_EQ(ui::GetItemPopup::Live(), nullptr);

  seen.clear();
  g.GetCoin(30, "CoinItem_30");
  EXPECT_EQ(seen, (std::vector<std::string>{"menu 530", "event"}));
  EXPECT_TRUE(w.Sounds().empty());
  EXPECT_EQ(g.LastEarnedCoin, 30);
  EXPECT_NE(ui::GetItemPopup::Live(), nullptr);  // the coins fly in
  EXPECT_EQ(w.Services().analytics->Count(engine::AnalyticsRecord::Kind::Event, "GetCoin"), 1u);
  EXPECT_EQ(w.Services().analytics->Records().back().params.at("Placement"), "CoinItem_30");

  seen.clear();
  g.UseCoin(600, "Revive_600");  // no balance check: the caller makes it
  EXPECT_EQ(g.Coin(), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"menu 0", "event"}));
  EXPECT_EQ(w.Sounds(), std::vector<std::string>{"Coin"});
  EXPECT_EQ(w.Services().analytics->Records().back().name, "UseCoin");
  EXPECT_EQ(w.Services().analytics->Records().back().params.at("Placement"), "Revive_600");
  EXPECT_EQ(g.LastEarnedCoin, 30);

  g.UnsubscribeCoinValueChanged(sub);
  g.SetCoin(1);
  EXPECT_EQ(events, 3);
}

// The skill setter: like coins, without sound or event, then the HUD's skill buttons.
TEST(GameDataTest, TheSkillSetterTellsTheScreens) {
  ProfileWorld w;
  GameData& g = w.Data();
  int buttons = 0;
  w.Hooks().refreshSkillButtons = [&] { ++buttons; };
  g.IsGetItemDisplayOn = false;
  g.SetSkill2(5);
  EXPECT_EQ(g.LastEarnedSkill2, 3);
  g.SetSkill2(4);
  EXPECT_EQ(g.LastEarnedSkill2, 3);
  EXPECT_EQ(buttons, 2);
  EXPECT_EQ(g.LastEarnedSkill1, 0);
  EXPECT_TRUE(w.Sounds().empty());
  g.ClearLastEarned();
  EXPECT_EQ(g.LastEarnedSkill2, 0);
}

TEST(GameDataTest, SettingsSetTheirPlayersAndIcons) {
  ProfileWorld w;
  int icons = 0;
  w.Hooks().refreshOptionIcons = [&] { ++icons; };
  w.Data().SetIsMusicOn(false);
  EXPECT_EQ(audio::MusicManager::Instance().volume, 0);
  w.Data().SetIsMusicOn(true);
  EXPECT_GT(audio::MusicManager::Instance().volume, 0);
  w.Data().SetIsSoundFxOn(false);
  EXPECT_EQ(audio::SFXManager::Instance().volume, 0);
  w.Data().SetIsVibrationOn(false);
  EXPECT_EQ(icons, 4);
}

// Reward times are UTC moments: the span left, available at 0 or less; a text that is no
// moment counts as tick 0 (available).
TEST(GameDataTest, RewardTimesCountDownInUtc) {
  ProfileWorld w;
  GameData& g = w.Data();
  g.AddRewardTime(0);
  EXPECT_EQ(g.RewardTimeSkill1(), 2 * kTicksPerSecond);
  ProfileClock::Of(w.World()).SetFixed(kNowUtc + 3 * kTicksPerSecond, kOffset);
  EXPECT_EQ(g.RewardTimeSkill1(), -kTicksPerSecond);
  g.AddRewardTime(5);
  g.AddRewardTime(-1);
  EXPECT_FALSE(w.Store().HasKey("REWARD_TIME_COIN"));
  w.Store().SetString("REWARD_TIME_COIN", "soon");
  EXPECT_LT(g.RewardTimeCoin(), 0);
  w.Store().SetString("REWARD_TIME_COIN", "-9223372036854775808");
  EXPECT_LT(g.RewardTimeCoin(), 0);
}

// A day moment that does not read as one is put back to its default.
TEST(GameDataTest, ADayMomentThatIsNoMomentStartsAgain) {
  ProfileWorld w;
  w.Store().SetString("DAILY_MISSION_DAY", "12:00 yesterday");
  EXPECT_EQ(w.Data().dailyMissionDay(), kLocalToday);
  EXPECT_EQ(w.Store().GetString("DAILY_MISSION_DAY"), std::to_string(kLocalToday));
}

TEST(GameDataTest, IsTutorialInTheGameSceneBelowStageEightOrUntilStageSevenHasAStar) {
  ProfileWorld w;
  GameData& g = w.Data();
  w.InScene("Menu");
  EXPECT_TRUE(g.IsTutorial());
  w.Store().SetString("SCORE1_STAGE", R"({"items":[7]})");
  EXPECT_FALSE(g.IsTutorial());
  w.InScene("Game");
  g.NowStage = 7;
  EXPECT_TRUE(g.IsTutorial());
  g.NowStage = 8;
  EXPECT_FALSE(g.IsTutorial());
}

// Start-up: MaxStage ends past the last stage file, the programmes are ready, and a login is
// counted once a local day.
TEST(GameDataTest, StartUpCountsTheStagesAndTheDaysLogin) {
  ProfileWorld w;
  for (int n = 1; n <= 12; ++n)
    engine::Resources::AddText(w.World(), game::StagePath(n), R"({"items":[]})");
  engine::Resources::AddText(w.World(), game::StagePath(14), R"({"items":[]})");
  GameData& g = w.Data();
  g.StartUp();
  EXPECT_EQ(g.MaxStage, 13);
  EXPECT_EQ(g.connectBonus.size(), 6u);
  EXPECT_EQ(g.dailyMission.size(), 4u);
  EXPECT_EQ(g.achievement_progress.size(), 6u);
  // The login of today is counted: the day moment moves to the last tick of today.
  EXPECT_EQ(g.AchievementDay(), kLocalToday + kTicksPerDay - 1);
  EXPECT_EQ(g.connectBonusDay(), kLocalToday + kTicksPerDay - 1);
  EXPECT_EQ(g.dailyMissionDay(), kLocalToday + kTicksPerDay - 1);
}

// On the system's clock the first start counts its login too: the absent day reads as one
// tick before now, and now is taken after it.
TEST(GameDataTest, TheFirstStartOnTheSystemClockCountsItsLogin) {
  ProfileWorld w;
  ProfileClock& clock = ProfileClock::Of(w.World());
  clock.UseSystem();
  w.Data().StartUp();
  EXPECT_EQ(w.Data().AchievementDay(), clock.LocalToday() + kTicksPerDay - 1);
}

}  // namespace
}  // namespace profile
