// The start-up of the Splash scene: the long-lived objects in their order with their log
// lines, the launch count and first open, the stage count, the logo for two seconds, and the
// way on: stage 1 behind a fade on a first run, the menu at once later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppWorld.h"
#include "app/Indicator.h"
#include "app/KestoSingleton.h"
#include "app/SpritePool.h"
#include "app/TemplatePool.h"
#include "audio/MusicManager.h"
#include "audio/SFXManager.h"
#include "menu/SplashScene.h"
#include "services/AdsManager.h"
#include "services/GameCenterManager.h"
#include "services/NotificationManager.h"
#include "support/LogCapture.h"

namespace app {
namespace {

using testing::AppWorld;
using testing_support::LogCapture;

// Keeps only the loading lines, in the order they were logged, so that other log output cannot
// upset an exact comparison of the start-up order.
std::vector<std::string> LoadedLines(const LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& l : log.Lines())
    if (l.ends_with(" Loaded") || l.ends_with(" Load Begin")) out.push_back(l);
  return out;
}

// Gives null when the node or its component is absent, so a test can assert on the result before
// using it.
menu::SplashScene* Splash(AppWorld& a) {
  engine::Node* n = a.Find("SplashScene");
  return n ? n->GetComponent<menu::SplashScene>() : nullptr;
}

TEST(SplashSceneTest, AFirstRunShowsTheLogoThenFadesIntoStageOne) {
  // Stage files 1 to 10 and no score: the missing score is what makes this a first run, which
  // heads for stage 1 instead of the menu.
  AppWorld a(10);
  // Made before the scene loads, so that the start-up's first lines are captured too.
  LogCapture log;
  a.world.Scenes().LoadNow("Splash");
  ASSERT_NE(Splash(a), nullptr);
  EXPECT_FALSE(a.Active("Logo")) << "no logo before the start-up's work is done";
  ASSERT_TRUE(a.RunUntil([&] { return a.Active("Logo"); }, 30));
  EXPECT_EQ(a.world.Time().targetFrameRate, 60);
  EXPECT_EQ(a.fakes.social->Activations(), 1);
  EXPECT_EQ(a.store.GetInt("LAUNCH_COUNT"), 1);
  EXPECT_FALSE(a.store.GetString("FirstOpen").empty());
  // MaxStage is the first number without a stage file, one past the last stage, so ten files give
  // 11.
  EXPECT_EQ(a.gd().MaxStage, 11) << "stage files 1 to 10";
  // The long-lived objects in their fixed order, each with its line.
  EXPECT_EQ(
      LoadedLines(log),
      (std::vector<std::string>{
          "E ConfigManager Load Begin", "E ConfigManager Loaded", "E SpritePool Loaded",
          "E TemplatePool Loaded", "E Indicator Loaded", "E MusicManager Loaded",
          "E SFXManager Loaded", "E GameCenterManager Loaded", "E NotificationManager Loaded"}));
  // AdsManager has no line in the list above, so only this check covers it.
  for (bool live :
       {SpritePool::Live() != nullptr, TemplatePool::Live() != nullptr,
        Indicator::Live() != nullptr, audio::MusicManager::Live() != nullptr,
        audio::SFXManager::Live() != nullptr, services::GameCenterManager::Live() != nullptr,
        services::AdsManager::Live() != nullptr, services::NotificationManager::Live() != nullptr})
    EXPECT_TRUE(live);

  // The logo stays two seconds of game time; then the fade begins, towards stage 1.
  const double shown = a.world.Time().time;
  ASSERT_TRUE(a.RunUntil([&] { return Indicator::Instance().isFade; }, 200));
  // The tolerance is two and a half frames at 60 a second, about 0.04 s, because both the logo and
  // the fade are noticed only on whole frames.
  EXPECT_NEAR(a.world.Time().time - shown, 2.0, 2.5 / 60);
  EXPECT_EQ(a.gd().NowStage, 1);
  EXPECT_TRUE(a.Scene("Splash")) << "behind the cover first";
  ASSERT_TRUE(a.RunUntil([&] { return a.Scene("Game"); }, 120));
  a.SettleFade();
  EXPECT_TRUE(a.Active("Button_Pause"));
}

TEST(SplashSceneTest, ALaterRunOpensTheMenuWithoutAFadeAndCountsTheLaunch) {
  AppWorld a(10);
  // A score on stage 1 is enough to make this a later run; the next test stores no launch count
  // and still goes straight to the menu.
  a.SetScore(1, 2);
  a.store.SetInt("LAUNCH_COUNT", 4);
  a.store.SetString("FirstOpen", "638000000000000000");
  a.world.Scenes().LoadNow("Splash");
  ASSERT_TRUE(a.RunUntil([&] { return a.Active("Logo"); }, 30));
  EXPECT_EQ(a.store.GetInt("LAUNCH_COUNT"), 5);
  EXPECT_EQ(a.store.GetString("FirstOpen"), "638000000000000000") << "written once";
  // With a first open already stored, the start-up does not set the analytics property either.
  EXPECT_FALSE(a.fakes.analytics->UserProperty("FirstOpenDate"));
  bool faded = false;
  ASSERT_TRUE(a.RunUntil(
      [&] {
        // Sampled at every check, since a look at the end alone would miss a fade that had already
        // finished.
        faded = faded || Indicator::Instance().isFade;
        return a.Scene("Menu");
      },
      200));
  EXPECT_FALSE(faded) << "the menu opens at once";
  EXPECT_EQ(a.gd().NowStage, 0);
}

TEST(SplashSceneTest, EnteringTheSplashAgainCountsAgainAndKeepsTheSingletons) {
  AppWorld a(3);
  a.SetScore(1, 3);
  a.world.Scenes().LoadNow("Splash");
  ASSERT_TRUE(a.RunUntil([&] { return a.Scene("Menu"); }, 300));
  Indicator* indicator = &Indicator::Instance();
  TemplatePool* pool = &TemplatePool::Instance();
  const std::string firstOpen = a.store.GetString("FirstOpen");
  // The first entry found stages 1 to 3 and stopped at 4; with 4 to 6 added, the second entry goes
  // on to 7.
  a.AddStages(4, 6);  // counting goes on from where it stopped
  Indicator::Instance().FadeScene("Splash", 0, 0, 1, 0.5f);
  ASSERT_TRUE(a.RunUntil([&] { return a.Scene("Splash"); }, 120));
  ASSERT_TRUE(a.RunUntil([&] { return a.Scene("Menu"); }, 400));
  // Each entry into the scene counts as a launch, so two entries in one run give 2.
  EXPECT_EQ(a.store.GetInt("LAUNCH_COUNT"), 2);
  EXPECT_EQ(a.store.GetString("FirstOpen"), firstOpen);
  EXPECT_EQ(&Indicator::Instance(), indicator);
  EXPECT_EQ(&TemplatePool::Instance(), pool);
  EXPECT_EQ(a.gd().MaxStage, 7);
}

TEST(SplashSceneTest, StageFilesAreCountedUpToTheFirstGap) {
  // A gap of 0 removes no file. With 150 missing, the count stops at 150 although 151 to 300
  // exist; with stage 1 missing it stays at 1.
  struct Case {
    int last, gap, expected;
  } cases[] = {{300, 0, 301}, {300, 150, 150}, {1, 0, 2}, {5, 1, 1}};
  for (const Case& c : cases) {
    // A new world for each case, since files left from the 300-stage case would spoil the shorter
    // ones.
    AppWorld a(0);
    a.AddStages(1, c.last);
    if (c.gap) engine::Resources::RemoveText(a.world, game::StagePath(c.gap));
    EXPECT_EQ(menu::SplashScene::CountStages(), c.expected) << c.last << " gap " << c.gap;
  }
}

TEST(SplashSceneTest, AFirstRunWhoseStageOneCannotBePlayedGoesToTheMenu) {
  // Stage 1 sends the player back to the Splash scene; coming back to it must not start the
  // same stage again and again.
  AppWorld a(3);
  // The file exists, so it is still counted; its content fails only when the stage is opened.
  engine::Resources::AddText(a.world, game::StagePath(1), "not json");
  a.world.Scenes().LoadNow("Splash");
  ASSERT_TRUE(a.RunUntil([&] { return a.Scene("Menu"); }, 300));
  EXPECT_EQ(a.gd().NowStage, 0);
}

TEST(SplashSceneTest, UnavailableServicesStillReachTheMenu) {
  AppWorld a(3);
  a.SetScore(1, 1);
  // Set before the scene loads, so that the start-up already meets the unavailable services.
  a.fakes.remoteConfig->SetDependencyStatus(engine::DependencyStatus::UnavailableDisabled);
  a.world.Scenes().LoadNow("Splash");
  ASSERT_TRUE(a.RunUntil([&] { return a.Scene("Menu"); }, 300));
  // The first open is not written in this state, unlike in an ordinary first run, yet the
  // long-lived objects are still built.
  EXPECT_TRUE(a.store.GetString("FirstOpen").empty());
  EXPECT_TRUE(Indicator::Live());
}

}  // namespace
}  // namespace app
