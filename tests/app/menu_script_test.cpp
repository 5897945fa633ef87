// The scene controller of the Menu and Game scenes: the back key (the top popup's, else the
// pause popup in the Game scene and the exit popup in the Menu scene), the launchers with
// their lock rule, a second press closing what the first opened, the scene changes for the
// pause and result popups, the two settings toggles with their icons, the popups due at
// scene start in their order, and the developer's coins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppWorld.h"
#include "app/Indicator.h"
#include "app/KestoPopup.h"
#include "app/MenuScript.h"
#include "app/SpritePool.h"
#include "engine/ui/Image.h"
#include "game/field/GameController.h"
#include "menu/MenuScript.h"
#include "menu/OptionButtonScript.h"
#include "profile/rewards/RevivePopup.h"
#include "services/ServiceSettings.h"

namespace app {
namespace {

using testing::AppWorld;

std::string TopName() {
  KestoPopup* top = KestoPopup::Top();
  return top ? top->TypeName() : "";
}

// The day's rewards taken and the terms accepted: nothing opens by itself.
void NothingDue(AppWorld& a) {
  a.store.SetString("DAILY_BONUS_DAY", "9000000000000000000");
  a.store.SetString("DAILY_GIFT_DAY", "9000000000000000000");
}

class MenuScriptTest : public ::testing::Test {
 protected:
  void Open(const std::string& scene, int stage = 3) {
    NothingDue(a);
    a.gd().NowStage = scene == "Game" ? stage : 0;
    a.Open(scene);
    a.Frames(15);  // the popup layer takes the back key once it has been up 0.2 s
  }
  AppWorld a{12};
};

TEST_F(MenuScriptTest, TheBackKeyGoesToTheTopPopupElseOpensPauseOrExit) {
  Open("Game", 9);  // past the tutorial: no card opens with the stage
  ASSERT_EQ(KestoPopup::GetPopupCount(), 0);
  a.Back();
  a.Frames(1);
  EXPECT_EQ(TopName(), "PausePopup");
  EXPECT_EQ(a.world.TimeScale(), 0) << "the pause popup stops the game";
  a.Back();  // the pause popup's own back: it closes
  a.PopupFrames();
  EXPECT_EQ(KestoPopup::GetPopupCount(), 0);
  EXPECT_EQ(a.world.TimeScale(), 1);

  Open("Menu");
  a.Back();
  a.Frames(1);
  EXPECT_EQ(TopName(), "ExitPopup");
  // The exit popup locks the menu: launchers that keep the lock do nothing.
  MenuScript::CallOptionPopup();
  a.Frames(1);
  EXPECT_EQ(TopName(), "ExitPopup");
  // The terms popup ignores the back key; the launchers without the lock still open.
  MenuScript::CallTermPopup();
  a.Frames(1);
  EXPECT_EQ(TopName(), "TermPopup");
  a.Back();
  a.Frames(1);
  EXPECT_EQ(TopName(), "TermPopup");
}

TEST_F(MenuScriptTest, ALauncherPressedAgainClosesItsPopupAndPopupsStack) {
  Open("Menu");
  MenuScript::CallOptionPopup();
  a.Frames(1);
  ASSERT_EQ(TopName(), "OptionPopup");
  MenuScript::CallHelpPopup();
  a.Frames(1);
  EXPECT_EQ(TopName(), "HelpPopup");
  EXPECT_EQ(KestoPopup::GetPopupCount(), 2);
  EXPECT_FALSE(a.Active("OptionPopup")) << "hidden under the newer popup";
  MenuScript::CallHelpPopup();  // on top already: closes it
  a.PopupFrames();
  EXPECT_EQ(TopName(), "OptionPopup");
  EXPECT_TRUE(a.Active("OptionPopup")) << "shown again";
  EXPECT_EQ(a.fakes.analytics->Count(engine::AnalyticsRecord::Kind::Event, "ShowPopup_HelpPopup"),
            1u);
}

TEST_F(MenuScriptTest, SceneChangesOfThePauseAndResultPopups) {
  // To the menu: back to speed 1, the stage forgotten.
  Open("Game", 5);
  a.world.SetTimeScale(3);
  MenuScript::Scene_GoToMenu();
  EXPECT_EQ(a.world.TimeScale(), 1);
  EXPECT_EQ(a.gd().NowStage, 0);
  ASSERT_TRUE(a.RunUntil([&] { return a.Scene("Menu"); }, 120));

  // Replay plays the same stage; next goes on to the following one.
  Open("Game", 5);
  MenuScript::Scene_Replay();
  ASSERT_TRUE(a.RunUntil([&] { return a.Scene("Game") && a.world.Scenes().LoadCount() > 2; }));
  EXPECT_EQ(a.gd().NowStage, 5);
  a.SettleFade();
  MenuScript::Scene_GoToNext();
  EXPECT_EQ(a.gd().NowStage, 6);

  // From the last stage the next is the menu, and the stage number stays.
  Open("Game", 12);
  ASSERT_EQ(a.gd().MaxStage, 13);
  MenuScript::Scene_GoToNext();
  EXPECT_EQ(a.gd().NowStage, 12);
  ASSERT_TRUE(a.RunUntil([&] { return a.Scene("Menu"); }, 120));

  // While a popup locks the menu, the scene changes do nothing.
  a.SettleFade();
  MenuScript::CallExitPopup();
  a.Frames(1);
  const uint64_t loads = a.world.Scenes().LoadCount();
  MenuScript::Scene_Replay();
  MenuScript::Scene_GoToMenu();
  a.Frames(120);
  EXPECT_EQ(a.world.Scenes().LoadCount(), loads);
}

TEST_F(MenuScriptTest, TheSoundToggleTurnsMusicOverAndEffectsFollowWithTheirIcons) {
  Open("Menu");
  MenuScript::CallOptionPopup();
  a.Frames(1);
  engine::Image* sound = a.Find("Button_Sound/Image_Icon")->GetComponent<engine::Image>();
  engine::Image* push = a.Find("Button_Push/Image_Icon")->GetComponent<engine::Image>();
  EXPECT_EQ(sound->sprite, SpritePool::SOUND_ON);
  EXPECT_EQ(push->sprite, SpritePool::PUSH_OFF);
  EXPECT_EQ(menu::OptionButtonScript::Count(a.world), 3u);  // sound, push, colour-blind
  // Music on, effects turned off elsewhere: both end off.
  a.gd().SetIsSoundFxOn(false);
  MenuScript::Option_VolumeToggle();
  EXPECT_FALSE(a.gd().IsMusicOn());
  EXPECT_FALSE(a.gd().IsSoundFxOn());
  EXPECT_EQ(sound->sprite, SpritePool::SOUND_OFF);
  MenuScript::Option_VolumeToggle();
  EXPECT_TRUE(a.gd().IsMusicOn());
  EXPECT_TRUE(a.gd().IsSoundFxOn());
  EXPECT_EQ(sound->sprite, SpritePool::SOUND_ON);

  // The push setting changes at once and the icon shows it.
  a.Tap("Button_Push");
  EXPECT_TRUE(a.gd().IsNotificationOn());
  EXPECT_EQ(push->sprite, SpritePool::PUSH_ON);
  a.Frames(5);
  a.Tap("Button_Push");
  EXPECT_FALSE(a.gd().IsNotificationOn());
  EXPECT_EQ(push->sprite, SpritePool::PUSH_OFF);

  MenuScript::CallOptionPopup();  // closes it: its buttons leave the list
  a.PopupFrames();
  EXPECT_EQ(menu::OptionButtonScript::Count(a.world), 0u);
}

TEST_F(MenuScriptTest, PopupsDueAtSceneStartOpenInTheirOrder) {
  struct Case {
    const char* scene;
    int stage7Stars;
    const char* language;
    std::vector<std::string> expected;  // bottom first
  } cases[] = {
      {"Menu", 1, "Korean", {"DailyBonusPopup", "DailyGiftPopup", "TermPopup"}},
      {"Menu", 1, "English", {"DailyBonusPopup", "DailyGiftPopup"}},
      // During the tutorial the daily bonus waits.
      {"Menu", 0, "English", {"DailyGiftPopup"}},
  };
  for (const Case& c : cases) {
    AppWorld w(12);
    if (c.stage7Stars) w.SetScore(7, c.stage7Stars);
    w.fakes.native->Device().systemLanguage = c.language;
    w.Open(c.scene);
    w.Frames(1);
    // The popups from the bottom up (those below the top are hidden, still in the stack).
    std::vector<KestoPopup*> popups;
    w.world.SceneRoot().GetComponentsInChildren<KestoPopup>(popups, true);
    std::vector<std::string> stack;
    for (auto* p : popups) stack.push_back(p->TypeName());
    EXPECT_EQ(stack, c.expected) << c.scene << " " << c.language;
    EXPECT_EQ(KestoPopup::GetPopupCount(), static_cast<int>(c.expected.size()));
    EXPECT_EQ(TopName(), c.expected.back());
  }
  // Accepted terms and a taken bonus and gift: nothing opens.
  AppWorld w(12);
  w.SetScore(7, 2);
  NothingDue(w);
  w.store.SetInt("IS_TERM_ACCEPT", 1);
  w.fakes.native->Device().systemLanguage = "Korean";
  w.Open("Menu");
  w.Frames(1);
  EXPECT_EQ(KestoPopup::GetPopupCount(), 0);
}

TEST_F(MenuScriptTest, AgreeingToTheTermsIsStored) {
  Open("Menu");
  MenuScript::CallTermPopup();
  a.Frames(1);
  ASSERT_EQ(TopName(), "TermPopup");
  a.Tap("Button_Agree1");
  a.Frames(1);
  EXPECT_EQ(TopName(), "TermPopup") << "one term of two agreed to";
  a.Tap("Button_Agree2");
  a.Frames(1);
  EXPECT_EQ(a.store.GetInt("IS_TERM_ACCEPT"), 1);
  EXPECT_EQ(KestoPopup::GetPopupCount(), 0);
}

TEST_F(MenuScriptTest, TheReviveIgnoresTheBackKeyAndGivingUpLoses) {
  Open("Game", 9);
  ASSERT_TRUE(a.RunUntil(
      [&] { return game::GameController::instance()->GetPhase() == game::Phase::WaitForShoot; }));
  MenuScript::CallRevivePopup();
  a.Frames(1);
  ASSERT_EQ(TopName(), "RevivePopup");
  a.Back();  // the back key does nothing to the revive
  a.Frames(1);
  ASSERT_EQ(TopName(), "RevivePopup");
  EXPECT_EQ(game::GameController::instance()->GetPhase(), game::Phase::WaitForShoot);
  auto* revive = KestoPopup::Top()->GetNode()->GetComponent<profile::rewards::RevivePopup>();
  ASSERT_NE(revive, nullptr);
  revive->NoRevive();  // giving up: the stage is lost and the lose popup opens
  a.PopupFrames();
  EXPECT_EQ(game::GameController::instance()->GetPhase(), game::Phase::Lose);
  EXPECT_EQ(TopName(), "ResultPopup");
  EXPECT_EQ(KestoPopup::GetPopupCount(), 1);
}

TEST_F(MenuScriptTest, TheGoldCheatIsForDevelopmentBuildsOnly) {
  Open("Menu");
  const int coins = a.gd().Coin();
  a.world.Ext<services::ServiceSettings>().development = false;
  MenuScript::Cheat_Gold();
  EXPECT_EQ(a.gd().Coin(), coins);
  a.world.Ext<services::ServiceSettings>().development = true;
  MenuScript::Cheat_Gold();
  EXPECT_EQ(a.gd().Coin(), coins + 200);
}

}  // namespace
}  // namespace app
