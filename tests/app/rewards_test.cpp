// The reward programmes in the application: progress reported by play shows its notices,
// the missions popup's three tabs show and claim what the profile holds, the daily bonus and
// gift follow the local calendar day (a clock set back included), video claims pay only from
// the video's success, the play-time minutes follow real time, badges follow the profile, and
// tutorial play advances nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppWorld.h"
#include "app/Indicator.h"
#include "app/KestoPopup.h"
#include "app/MenuScript.h"
#include "app/PopupCanvasScript.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/items/LaserRules.h"
#include "profile/Moments.h"
#include "profile/rewards/BonusAlarmScript.h"
#include "profile/rewards/ConnectBonusScript.h"
#include "profile/rewards/DailyBonusPopup.h"
#include "profile/rewards/MissionPopup.h"
#include "profile/rewards/NoticeAlert.h"
#include "services/AdsManager.h"

namespace app {
namespace {

using profile::Achievement_Mission;
using profile::DailyMission;
using profile::DailyMission_Mission;
using profile::DailyMission_Prize;
using profile::kTicksPerDay;
using profile::kTicksPerSecond;
using profile::Ticks;
using profile::rewards::MissionPopup;
using profile::rewards::NoticeAlert;
using testing::AppWorld;

// 2027-03-01 (a Monday) 12:00:00 local, in a zone nine hours ahead of UTC.
constexpr Ticks kMondayNoon = 639394992000000000;
constexpr int64_t kOffset = 9 * 3600;

std::string TopName() {
  KestoPopup* top = KestoPopup::Top();
  return top ? top->TypeName() : "";
}

class RewardsTest : public ::testing::Test {
 protected:
  // A profile past the tutorial, in the menu at a local moment, with the day's rewards not
  // offered at scene start unless asked for.
  void SetUp() override {
    for (const auto& [term, text] : {std::pair{"Claim", "Claim"},
                                     {"Complete", "Complete"},
                                     {"Incomplete", "Incomplete"},
                                     {"Day_X", "Day {0}"},
                                     {"DailyMission_DestroyBlock", "Destroy {0} blocks"}})
      a.fakes.localization->SetText(term, "English", text);
    a.SetScore(7, 3);
    SetLocal(kMondayNoon);
    a.gd().StartRewardProgrammes();
  }
  void SetLocal(Ticks local) {
    profile::ProfileClock::Of(a.world).SetFixed(local - kOffset * kTicksPerSecond, kOffset);
  }
  void OpenMenu(bool dailyDue = false) {
    if (!dailyDue) {
      a.store.SetString("DAILY_BONUS_DAY", "9000000000000000000");
      a.store.SetString("DAILY_GIFT_DAY", "9000000000000000000");
    }
    Indicator::Instance();  // the scene fader, made by the start-up
    a.Open("Menu");
    a.Frames(15);  // the popup layer takes the back key once it has been up 0.2 s
  }
  // Today's missions, set by the test.
  void SetMissions(std::vector<DailyMission> missions) {
    a.gd().dailyMission = std::move(missions);
  }
  int Notices(NoticeAlert::NoticeType type) {
    std::vector<NoticeAlert*> all;
    a.world.SceneRoot().GetComponentsInChildren<NoticeAlert>(all, true);
    int n = 0;
    for (NoticeAlert* alert : all) {
      const float y = alert->GetNode()->LocalPosition().y;
      const float at = type == NoticeType::AchievementClear    ? 310
                       : type == NoticeType::DailyMissionClear ? 220
                                                               : 130;
      if (!alert->IsDestroyed() && !alert->GetNode()->IsDestroyed() && y == at) ++n;
    }
    return n;
  }
  std::string Text(const std::string& path) {
    engine::Node* n = a.Find(path);
    auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "(no text " + path + ")";
  }
  bool Pressable(const std::string& path) {
    engine::Node* n = a.Find(path);
    auto* b = n ? n->GetComponent<engine::Button>() : nullptr;
    return b && b->interactable && b->IsActiveAndEnabled();
  }
  void Press(const std::string& path) {
    engine::Node* n = a.Find(path);
    auto* b = n ? n->GetComponent<engine::Button>() : nullptr;
    ASSERT_TRUE(b) << path;
    b->Click();
    a.Frames(1);
  }
  static std::string Row(const char* panel, int row, const char* part) {
    return std::string(panel) + "/Viewport/Content/Row_" + std::to_string(row) + "/" + part;
  }
  using NoticeType = NoticeAlert::NoticeType;
  AppWorld a{12};
};

std::vector<DailyMission> ThreeMissions() {
  return {{DailyMission_Mission::DestroyBlock, DailyMission_Prize::Coin80, 400, 0, false, false},
          {DailyMission_Mission::ClearStage, DailyMission_Prize::Skill2, 10, 9, false, false},
          {DailyMission_Mission::UseItem, DailyMission_Prize::Skill1, 5, 5, true, false},
          {DailyMission_Mission::AllMissionClear, DailyMission_Prize::Skill3, 3, 1, false, false}};
}

// A report that crosses a target shows one notice; a further one shows none.
TEST_F(RewardsTest, AReportCrossingATargetShowsOneNotice) {
  OpenMenu();
  SetMissions(ThreeMissions());
  a.gd().ApplyDailyMission(DailyMission_Mission::DestroyBlock, 300);
  EXPECT_EQ(Notices(NoticeType::DailyMissionClear), 0);
  a.gd().ApplyDailyMission(DailyMission_Mission::DestroyBlock, 250);
  EXPECT_EQ(a.gd().dailyMission[0].current, 400);
  EXPECT_EQ(Notices(NoticeType::DailyMissionClear), 1);
  a.Frames(2);
  a.gd().ApplyDailyMission(DailyMission_Mission::DestroyBlock, 100);
  EXPECT_EQ(Notices(NoticeType::DailyMissionClear), 1);
  // The progress is stored at once.
  EXPECT_EQ(profile::DecodeDailyMission(a.store.GetString("DAILY_MISSION"), 4),
            a.gd().dailyMission);
  // An achievement level reached: its own notice, higher up, beside the one shown.
  a.gd().ApplyAchievement(Achievement_Mission::DestroyBlock, 650);
  EXPECT_EQ(Notices(NoticeType::AchievementClear), 1);
}

// The last of the three missions cleared in one report: two notices at the same height (the
// mission's and the all-clear mission's) and one daily set counted; again, nothing more.
TEST_F(RewardsTest, TheThirdMissionClearedShowsTwoNoticesAndCountsOneDailySet) {
  OpenMenu();
  SetMissions(ThreeMissions());
  a.gd().ApplyDailyMission(DailyMission_Mission::DestroyBlock, 400);
  a.gd().ApplyDailyMission(DailyMission_Mission::ClearStage, 1);
  EXPECT_EQ(Notices(NoticeType::DailyMissionClear), 3);  // 1 for the first, 2 for this report
  EXPECT_EQ(a.gd().dailyMission[3].current, 3);
  EXPECT_TRUE(a.gd().dailyMission[3].isCleared);
  EXPECT_EQ(a.gd().achievement_progress[3].current, 1);
  EXPECT_EQ(Notices(NoticeType::AchievementClear), 1) << "the daily-set level 0 (1) reached";
  a.gd().ApplyDailyMission(DailyMission_Mission::ClearStage, 1);
  EXPECT_EQ(a.gd().achievement_progress[3].current, 1);
}

// While in a tutorial stage (or before stage 7 has a star) nothing advances.
TEST_F(RewardsTest, TutorialPlayAdvancesNothing) {
  SetMissions(ThreeMissions());
  const auto missions = a.gd().dailyMission;
  const auto achievements = a.gd().achievement_progress;
  const auto goals = a.gd().connectBonus;
  const std::string stored = a.store.GetString("DAILY_MISSION");
  a.gd().NowStage = 5;
  a.store.SetString("DAILY_BONUS_DAY", "9000000000000000000");
  a.store.SetString("DAILY_GIFT_DAY", "9000000000000000000");
  a.Open("Game");
  a.Frames(2);
  ASSERT_TRUE(a.gd().IsTutorial());
  a.gd().ApplyDailyMission(DailyMission_Mission::DestroyBlock, 400);
  a.gd().ApplyAchievement(Achievement_Mission::ItemMania, 50);
  a.gd().ApplyConnectBonus();
  EXPECT_EQ(a.gd().dailyMission, missions);
  EXPECT_EQ(a.gd().achievement_progress, achievements);
  EXPECT_EQ(a.gd().connectBonus, goals);
  EXPECT_EQ(a.store.GetString("DAILY_MISSION"), stored);
  EXPECT_EQ(Notices(NoticeType::DailyMissionClear), 0);
}

// Blocks destroyed by a laser or a bomb count toward the laser achievement past the tutorial
// stages only.
TEST_F(RewardsTest, LaserKillsCountTowardTheLaserAchievement) {
  a.gd().DestroyedBlock = 7;
  a.gd().NowStage = 5;
  game::ReportLaserKills(4);
  EXPECT_EQ(a.gd().achievement_progress[4].current, 0);
  a.gd().NowStage = 9;
  game::ReportLaserKills(4);
  game::ReportLaserKills(7);  // nothing destroyed by this pass
  EXPECT_EQ(a.gd().achievement_progress[4].current, 3);
}

// 1,050 destroyed blocks: each claim pays 20 coins and moves the row to the next level.
TEST_F(RewardsTest, AchievementLevelsAreClaimedOneAtATime) {
  a.gd().ApplyAchievement(Achievement_Mission::DestroyBlock, 1050);
  OpenMenu();
  MenuScript::CallMissionPopup(MissionPopup::TAB_ACHIEVEMENT);
  a.Frames(1);
  ASSERT_EQ(TopName(), "MissionPopup");
  ASSERT_TRUE(a.Active("Panel_Achievement"));
  const std::string progress = Row("Panel_Achievement", 1, "Area_Progress/Text_Progress");
  const std::string claim = Row("Panel_Achievement", 1, "Button_Claim");
  auto* gauge = a.Find(Row("Panel_Achievement", 1, "Area_Progress/Image_Gauge"))
                    ->GetComponent<engine::Image>();
  EXPECT_EQ(Text(progress), "1050 / 500");
  EXPECT_EQ(gauge->fillAmount, 1.0f);
  EXPECT_EQ(Text(Row("Panel_Achievement", 1, "Area_Prize/Text_Count")), "x20");
  const int coins = a.gd().Coin();
  for (const char* next : {"1050 / 700", "1050 / 1000", "1050 / 1400"}) {
    ASSERT_TRUE(Pressable(claim));
    Press(claim);
    EXPECT_EQ(Text(progress), next);
  }
  EXPECT_EQ(a.gd().Coin(), coins + 60);
  EXPECT_FALSE(Pressable(claim));
  EXPECT_EQ(Text(claim + "/Text_Claim"), "Incomplete");
  // The gauge shows the progress within the level: 50 of the 400 from 1000 to 1400.
  EXPECT_FLOAT_EQ(gauge->fillAmount, 50.0f / 400.0f);
  EXPECT_EQ(a.gd().achievement_progress[0].nextIdx, 3);
  EXPECT_EQ(a.gd().achievement_progress[0].current, 1050);
  // A claim of a level still out of reach changes nothing.
  EXPECT_FALSE(a.gd().ClaimAchievement(0));
  EXPECT_EQ(a.fakes.analytics->Count(engine::AnalyticsRecord::Kind::Event, "GetCoin"), 3u);
}

// The mission tab: claims pay each mission's prize once, the all-clear mission included.
TEST_F(RewardsTest, DailyMissionsAreClaimedOnceEach) {
  auto missions = ThreeMissions();
  missions[0].current = 400;
  missions[0].isCleared = true;
  SetMissions(missions);
  OpenMenu();
  MenuScript::CallMissionPopup(MissionPopup::TAB_MISSION);
  a.Frames(1);
  ASSERT_TRUE(a.Active("Panel_Mission"));
  EXPECT_FALSE(a.Active("Panel_Achievement"));
  EXPECT_EQ(Text(Row("Panel_Mission", 1, "Text_Title/Text")), "Destroy 400 blocks");
  EXPECT_EQ(Text(Row("Panel_Mission", 2, "Area_Progress/Text_Progress")), "9 / 10");
  EXPECT_FALSE(Pressable(Row("Panel_Mission", 2, "Button_Claim")));
  const int coins = a.gd().Coin(), skill1 = a.gd().Skill1();
  Press(Row("Panel_Mission", 1, "Button_Claim"));
  Press(Row("Panel_Mission", 3, "Button_Claim"));
  EXPECT_EQ(a.gd().Coin(), coins + 80);
  EXPECT_EQ(a.gd().Skill1(), skill1 + 1);
  EXPECT_EQ(Text(Row("Panel_Mission", 1, "Button_Claim/Text_Claim")), "Complete");
  EXPECT_FALSE(a.gd().ClaimDailyMission(0));
  EXPECT_EQ(a.gd().Coin(), coins + 80);
  auto stored = profile::DecodeDailyMission(a.store.GetString("DAILY_MISSION"), 4);
  ASSERT_TRUE(stored);
  EXPECT_TRUE((*stored)[0].isClaimed);
  EXPECT_TRUE((*stored)[2].isClaimed);
}

// The popup's tabs, its dim under a popup above, and the back key's rule by that dim.
TEST_F(RewardsTest, TheMissionPopupsTabsDimAndBackKey) {
  OpenMenu();
  MenuScript::CallMissionPopup(MissionPopup::TAB_CONNECT_BONUS);
  a.Frames(1);
  auto* popup = dynamic_cast<MissionPopup*>(KestoPopup::Top());
  ASSERT_TRUE(popup);
  EXPECT_TRUE(a.Active("Panel_ConnectBonus"));
  popup->ChangeTab(7);  // any other value: the achievements
  EXPECT_TRUE(a.Active("Panel_Achievement"));
  EXPECT_FALSE(a.Active("Panel_ConnectBonus"));
  popup->ChangeTab(MissionPopup::TAB_MISSION);
  EXPECT_TRUE(a.Active("Panel_Mission"));
  // A popup that dims opens over it: its own layer follows the backdrop to 0.7.
  MenuScript::CallOptionPopup();
  a.Frames(40);
  EXPECT_EQ(TopName(), "OptionPopup");
  EXPECT_TRUE(a.Active("MissionPopup")) << "it stays in view under the popup above";
  EXPECT_FLOAT_EQ(popup->imageBlack->color.a, PopupCanvasScript::BLACK_ALPHA);
  popup->OnBackButtonPressed();  // fully dimmed: to the layer, which closes the popup above
  a.Frames(15);
  EXPECT_EQ(TopName(), "MissionPopup");
  EXPECT_GT(popup->imageBlack->color.a, 0.0f);
  EXPECT_LT(popup->imageBlack->color.a, PopupCanvasScript::BLACK_ALPHA);
  a.Back();  // its dim still fading: ignored
  a.Frames(1);
  EXPECT_EQ(TopName(), "MissionPopup");
  a.Frames(70);
  EXPECT_EQ(popup->imageBlack->color.a, 0.0f);
  a.Back();
  a.Frames(1);
  EXPECT_EQ(KestoPopup::GetPopupCount(), 0);
}

// A notice's tap opens the missions popup on its kind's tab; any touch closes it.
TEST_F(RewardsTest, ANoticeOpensItsTabAndAnyTouchClosesIt) {
  OpenMenu();
  struct Case {
    NoticeType type;
    float y;
    const char* panel;
  } cases[] = {{NoticeType::AchievementClear, 310, "Panel_Achievement"},
               {NoticeType::DailyMissionClear, 220, "Panel_Mission"},
               {NoticeType::ConnectBonusClear, 130, "Panel_ConnectBonus"}};
  for (const Case& c : cases) {
    NoticeAlert* notice = NoticeAlert::Show(c.type);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->GetNode()->LocalPosition().y, c.y);
    a.Frames(20);
    a.Tap("NoticeAlert");
    a.Frames(2);
    EXPECT_EQ(TopName(), "MissionPopup") << c.panel;
    EXPECT_TRUE(a.Active(c.panel));
    EXPECT_FALSE(a.Find("NoticeAlert"));
    MenuScript::CallMissionPopup(0);  // on top already: it closes
    a.Frames(2);
    ASSERT_EQ(KestoPopup::GetPopupCount(), 0);
  }
  // A touch elsewhere only closes it.
  NoticeAlert::Show(NoticeType::DailyMissionClear);
  a.Frames(20);
  a.runner.TapScene({0, -500});
  a.Frames(30);
  EXPECT_FALSE(a.Find("NoticeAlert"));
  EXPECT_EQ(KestoPopup::GetPopupCount(), 0);
  // None on the start-up scene.
  a.Open("Splash");
  EXPECT_FALSE(NoticeAlert::Show(NoticeType::DailyMissionClear));
}

// The play-time minutes follow real time, also while the game's time stands still; with the
// play-time tab open a goal reached refreshes it and shows no notice.
TEST_F(RewardsTest, PlayTimeFollowsRealTimeAndTheOpenTabTakesTheNotice) {
  OpenMenu();
  a.world.SetTimeScale(0);
  a.Frames(60 * 60 * 5 - 10);
  EXPECT_TRUE(a.gd().connectBonus[0].isCleared);
  EXPECT_EQ(a.gd().connectBonus[1].current, 5);
  EXPECT_EQ(Notices(NoticeType::ConnectBonusClear), 1);
  EXPECT_TRUE(a.gd().CheckConnectBonus());
  a.runner.TapScene({0, -500});
  a.Frames(30);
  MenuScript::CallMissionPopup(MissionPopup::TAB_CONNECT_BONUS);
  a.Frames(60 * 60 * 5);
  EXPECT_TRUE(a.gd().connectBonus[1].isCleared);
  EXPECT_EQ(Notices(NoticeType::ConnectBonusClear), 0);
  EXPECT_EQ(Text(Row("Panel_ConnectBonus", 2, "Area_Progress/Text_Progress")), "10 / 10");
  const int coins = a.gd().Coin();
  Press(Row("Panel_ConnectBonus", 2, "Button_Claim"));
  EXPECT_EQ(a.gd().Coin(), coins + 30);
  EXPECT_FALSE(Pressable(Row("Panel_ConnectBonus", 2, "Button_Claim")));
}

// The day changes at local midnight: missions and play-time goals are made afresh at the
// next start-up, the achievements are kept and count the new day's login once.
TEST_F(RewardsTest, ANewDayReplacesMissionsAndGoalsAndKeepsAchievements) {
  a.gd().ApplyAchievement(Achievement_Mission::GetScore, 30000);
  a.gd().ApplyDailyMission(a.gd().dailyMission[0].mission, 1);
  a.gd().ApplyConnectBonus();
  const auto missions = a.gd().dailyMission;
  a.gd().StartRewardProgrammes();  // again the same day: all kept, no second login
  EXPECT_EQ(a.gd().dailyMission, missions);
  EXPECT_EQ(a.gd().dailyMission[0].current, 1);
  EXPECT_EQ(a.gd().connectBonus[0].current, 1);
  EXPECT_EQ(a.gd().achievement_progress[2].current, 1);
  SetLocal(kMondayNoon + kTicksPerDay);
  a.world.Rng().Seed(99);
  a.gd().StartRewardProgrammes();
  EXPECT_EQ(a.gd().connectBonus[0].current, 0);
  EXPECT_EQ(a.gd().dailyMission[0].current, 0);
  EXPECT_EQ(a.gd().dailyMission[3].current, 0);
  EXPECT_EQ(a.store.GetString("DAILY_MISSION_DAY"),
            std::to_string(kMondayNoon + kTicksPerDay / 2 + kTicksPerDay - 1));
  EXPECT_EQ(a.gd().achievement_progress[1].current, 30000);
  EXPECT_EQ(a.gd().achievement_progress[2].current, 2);
  // A clock set back a day keeps today's.
  a.gd().ApplyConnectBonus();
  SetLocal(kMondayNoon);
  a.gd().StartRewardProgrammes();
  EXPECT_EQ(a.gd().connectBonus[0].current, 1);
  EXPECT_EQ(a.gd().achievement_progress[2].current, 2);
}

// The daily bonus: a step a day whatever days were missed; the day key at 23:59:59.
TEST_F(RewardsTest, TheDailyBonusTakenOnMondayThenThursdayPaysTheSecondStep) {
  OpenMenu(true);
  ASSERT_EQ(TopName(), "DailyGiftPopup");
  a.Back();
  a.Frames(2);
  ASSERT_EQ(TopName(), "DailyBonusPopup");
  EXPECT_EQ(Text("Button_Day1/Area_Day/Text_Day"), "Day 1");
  EXPECT_EQ(Text("Button_Day7/Image_Type/Text_Count"), "x150");
  auto* popup = dynamic_cast<profile::rewards::DailyBonusPopup*>(KestoPopup::Top());
  EXPECT_EQ(popup->days[0].imageButton->color.r, popup->colorButtonCurrent.r);
  const int coins = a.gd().Coin();
  Press("Button_Normal");
  EXPECT_EQ(a.gd().Coin(), coins + 50);
  EXPECT_EQ(a.gd().DailyBonusCount(), 1);
  EXPECT_EQ(
      a.store.GetString("DAILY_BONUS_DAY"),
      std::to_string(kMondayNoon - 12 * 3600 * kTicksPerSecond + kTicksPerDay - kTicksPerSecond));
  a.Frames(2);
  EXPECT_FALSE(a.Find("DailyBonusPopup"));
  EXPECT_FALSE(a.gd().ClaimDailyBonus(false));
  SetLocal(kMondayNoon + 3 * kTicksPerDay);
  EXPECT_TRUE(a.gd().IsDailyBonusAvailable());
  EXPECT_TRUE(a.gd().ClaimDailyBonus(false));
  EXPECT_EQ(a.gd().Coin(), coins + 150);
  EXPECT_EQ(a.gd().DailyBonusCount(), 2);
  EXPECT_EQ(a.fakes.analytics->Count(engine::AnalyticsRecord::Kind::Event, "GetCoin"), 2u);
}

// A clock set back keeps the reward taken; so does the last second of the day it was taken.
TEST_F(RewardsTest, AClockSetBackKeepsTheTakenRewardUnavailable) {
  const Ticks lastSecond = kMondayNoon + 12 * 3600 * kTicksPerSecond - kTicksPerSecond;
  SetLocal(lastSecond - kTicksPerSecond);  // 23:59:58
  ASSERT_TRUE(a.gd().ClaimDailyBonus(false));
  ASSERT_TRUE(a.gd().ClaimDailyGift());
  SetLocal(lastSecond + kTicksPerSecond / 2);  // 23:59:59.5: still the day it was taken
  EXPECT_FALSE(a.gd().IsDailyBonusAvailable());
  EXPECT_FALSE(a.gd().ClaimDailyBonus(false));
  EXPECT_FALSE(a.gd().ClaimDailyGift());
  SetLocal(kMondayNoon - kTicksPerDay);  // set back a day
  EXPECT_FALSE(a.gd().IsDailyBonusAvailable());
  OpenMenu(true);
  EXPECT_EQ(KestoPopup::GetPopupCount(), 0) << "nothing is offered";
  MenuScript::CallDailyBonusPopup();
  a.Frames(1);
  ASSERT_EQ(TopName(), "DailyBonusPopup");
  EXPECT_FALSE(Pressable("Button_Normal"));
  EXPECT_FALSE(Pressable("Button_Ads"));
  EXPECT_TRUE(a.Active("Button_Day1/Image_Check"));
  const int coins = a.gd().Coin();
  Press("Button_Normal");
  dynamic_cast<profile::rewards::DailyBonusPopup*>(KestoPopup::Top())->ClaimNormalBonus();
  EXPECT_EQ(a.gd().Coin(), coins);
  EXPECT_EQ(a.gd().DailyBonusCount(), 1);
  // The next day comes after the stored one.
  SetLocal(kMondayNoon + kTicksPerDay / 2);  // Tuesday 00:00
  EXPECT_TRUE(a.gd().IsDailyBonusAvailable());
  EXPECT_TRUE(a.gd().IsGiftBonusAvailable());
}

// A video doubles the step, paid from the video's success only; the seventh day wraps.
TEST_F(RewardsTest, AVideoClaimPaysTwiceOnlyOnceTheVideoIsWatched) {
  a.gd().SetDailyBonusCount(2);  // the third day: a skill 1
  OpenMenu();
  a.store.DeleteKey("DAILY_BONUS_DAY");  // not taken yet today
  MenuScript::CallDailyBonusPopup();
  a.Frames(1);
  const int skill1 = a.gd().Skill1(), coins = a.gd().Coin();
  Press("Button_Ads");
  auto& ads = services::AdsManager::Instance();
  // Not shown (no ad service answered yet): nothing paid, the popup stays.
  EXPECT_EQ(a.gd().Skill1(), skill1);
  EXPECT_EQ(a.gd().DailyBonusCount(), 2);
  EXPECT_TRUE(a.Active("DailyBonusPopup"));
  ASSERT_TRUE(ads.onRewardAdsRewarded);
  auto rewarded = ads.onRewardAdsRewarded;
  rewarded();
  a.Frames(1);
  EXPECT_EQ(a.gd().Skill1(), skill1 + 2);
  EXPECT_EQ(a.gd().Coin(), coins);
  EXPECT_EQ(a.gd().DailyBonusCount(), 3);
  EXPECT_EQ(a.fakes.analytics->Count(engine::AnalyticsRecord::Kind::Event, "GetCoin"), 0u);
  EXPECT_FALSE(a.Find("DailyBonusPopup"));
  rewarded();  // a second answer of the same video pays nothing more
  EXPECT_EQ(a.gd().Skill1(), skill1 + 2);
  EXPECT_EQ(a.gd().DailyBonusCount(), 3);
  // The seventh day: 150 coins (300 by video), the cycle wraps and every day shows its mark.
  a.gd().SetDailyBonusCount(6);
  SetLocal(kMondayNoon + kTicksPerDay);
  MenuScript::CallDailyBonusPopup();
  a.Frames(1);
  Press("Button_Ads");
  services::AdsManager::Instance().onRewardAdsRewarded();
  EXPECT_EQ(a.gd().Coin(), coins + 300);
  EXPECT_EQ(a.gd().DailyBonusCount(), 0);
  bool placed = false;
  for (const auto& r : a.fakes.analytics->Records())
    if (r.name == "GetCoin" && r.params.count("Placement"))
      placed = r.params.at("Placement") == "DailyBonusAds_300";
  EXPECT_TRUE(placed);
  a.Frames(2);
  MenuScript::CallDailyBonusPopup();
  a.Frames(1);
  for (int d = 1; d <= 7; ++d)
    EXPECT_TRUE(a.Active("Button_Day" + std::to_string(d) + "/Image_Check")) << d;
}

// The gift: taken once a day; a gift popup made when it is taken removes itself at once.
TEST_F(RewardsTest, TheDailyGiftIsTakenOnceADay) {
  OpenMenu(true);
  a.Back();  // the gift closes untaken
  a.Frames(15);
  a.Back();  // so does the bonus
  a.Frames(2);
  ASSERT_EQ(KestoPopup::GetPopupCount(), 0);
  MenuScript::CallDailyGiftPopup();
  a.Frames(1);
  ASSERT_EQ(TopName(), "DailyGiftPopup");
  const int coins = a.gd().Coin();
  Press("Button_Claim");
  EXPECT_EQ(a.gd().Coin(), coins + 100);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(a.gd().Skill(n), 3);
  EXPECT_FALSE(Pressable("Button_Claim"));
  EXPECT_TRUE(a.Active("DailyGiftPopup")) << "it stays until closed";
  Press("DailyGiftPopup/Panel/Button_Close");
  a.Frames(2);
  MenuScript::CallDailyGiftPopup();
  a.Frames(2);
  EXPECT_FALSE(a.Find("DailyGiftPopup"));
  EXPECT_EQ(a.gd().Coin(), coins + 100);
}

// Badges follow the profile within half a second of real time, while time stands still too.
TEST_F(RewardsTest, BadgesFollowTheProfile) {
  auto missions = ThreeMissions();
  missions[2].isClaimed = true;
  missions[0].current = 400;
  missions[0].isCleared = true;
  SetMissions(missions);
  ASSERT_TRUE(a.gd().ClaimAchievement(2));  // the first login's level
  OpenMenu();
  EXPECT_TRUE(a.Active("Button_Missions/Image_Alarm"));
  EXPECT_FALSE(a.Active("Button_DailyBonus/Image_Alarm"));
  a.world.SetTimeScale(0);
  ASSERT_TRUE(a.gd().ClaimDailyMission(0));
  a.Frames(31);
  EXPECT_FALSE(a.Active("Button_Missions/Image_Alarm"));
  // An achievement level reached lights it again.
  a.gd().ApplyAchievement(Achievement_Mission::ItemMania, 5);
  a.Frames(31);
  EXPECT_TRUE(a.Active("Button_Missions/Image_Alarm"));
  // The daily bonus taken today: from midnight of the next day.
  a.store.SetString("DAILY_BONUS_DAY",
                    std::to_string(kMondayNoon + kTicksPerDay / 2 - kTicksPerSecond));
  a.Frames(31);
  EXPECT_FALSE(a.Active("Button_DailyBonus/Image_Alarm"));
  SetLocal(kMondayNoon + kTicksPerDay / 2);
  a.Frames(31);
  EXPECT_TRUE(a.Active("Button_DailyBonus/Image_Alarm"));
}

// The stage bonus badge: a tenth stage with a star and a reward of its track not taken.
TEST_F(RewardsTest, TheStageBonusBadge) {
  OpenMenu();
  engine::Node* node = a.world.SceneRoot().CreateChild("Badge");
  engine::Node* badge = node->CreateChild("Image_Alarm");
  auto* alarm = node->AddComponent<profile::rewards::BonusAlarmScript>();
  alarm->alarmType = profile::rewards::BonusAlarmScript::AlarmType::StageBonus;
  a.Frames(1);
  alarm->CheckBonus();
  EXPECT_FALSE(badge->ActiveSelf());
  a.SetScore(10, 1);
  alarm->CheckBonus();
  EXPECT_TRUE(badge->ActiveSelf());
  a.gd().SetStageBonus(10, false);
  a.gd().SetStageBonus(10, true);
  alarm->CheckBonus();
  EXPECT_FALSE(badge->ActiveSelf());
}

}  // namespace
}  // namespace app
