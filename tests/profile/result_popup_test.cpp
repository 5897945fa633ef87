// The win and lose popups as a player meets them: over the field once the volley is home, a
// second later or at a tap; stage, score, stars and bonus stack shown; the play log sent
// while the network is there; the stage bonus track on a tenth stage's first clear; the ways
// on (replay, next stage, back to the start); the back key left to the popup above.
#include <gtest/gtest.h>

#include <string>

#include "app/KestoPopup.h"
#include "app/MenuScript.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/FakeServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/BallManager.h"
#include "game/field/GameController.h"
#include "game/field/StageFile.h"
#include "profile/GameData.h"
#include "profile/ResultPopup.h"
#include "services/ServiceSettings.h"
#include "support/StageJson.h"
#include "tools/sim/PlaySession.h"

namespace profile {
namespace {

using game::Phase;
using testing_support::StageJson;
using tools::PlaySession;

// Two blocks straight above the launcher: won in one or two volleys at 90 degrees, 25 points.
const std::string kWinnable =
    StageJson().Balls(6).Points(20).Block(0, 3, 0, 2).Block(0, 2, 0, 4).Text();
// A block one row above the bottom: the first volley's step-down brings it down.
const std::string kLost = StageJson().Balls(1).Block(0, 99, 5, -7).Text();

// A popup over the result that dims the screen and closes on the back key.
class OverPopup : public app::KestoPopup {
 public:
  void OnBackButtonPressed() override { Close(); }
  const char* TypeName() const override { return "OverPopup"; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<OverPopup>(*this);
  }
};

engine::Node* FindDeep(engine::Node& n, std::string_view name) {
  if (engine::Node* c = n.Find(name)) return c;
  for (const auto& child : n.Children())
    if (engine::Node* c = FindDeep(*child, name)) return c;
  return nullptr;
}

class ResultPopupTest : public ::testing::Test {
 protected:
  ResultPopupTest() {
    engine::World::Scope scope(s_.World());
    s_.World().Ext<services::ServiceSettings>().logServerUrl = "http://log.test";
    s_.Services().localization->SetText("Stage_X", "English", "Stage {0}");
    s_.Services().localization->SetText("Score_X", "English", "Score");
    // The revive offer is declined, as a player who does not want it would.
    app::MenuScript::Overrides(s_.World()).revive = [this] { s_.Controller()->EndMove(false); };
  }

  // Plays the stage until it is won or lost and every ball is home.
  void PlayToTheEnd(const std::string& stage, int number = 1) {
    ASSERT_TRUE(s_.OpenStageText(stage, number));
    ASSERT_TRUE(s_.RunUntilPhase(Phase::WaitForShoot));
    for (int volleys = 0; volleys < 10 && s_.CurrentPhase() == Phase::WaitForShoot; ++volleys) {
      s_.Fire(90);
      ASSERT_TRUE(s_.RunUntilSettled());
    }
    ASSERT_TRUE(s_.CurrentPhase() == Phase::Win || s_.CurrentPhase() == Phase::Lose);
    ASSERT_TRUE(
        s_.Runner().RunUntil([&] { return s_.Balls()->nxtBall == s_.Balls()->maxBall; }, 60 * 20));
  }
  ResultPopup* Result() {
    engine::World::Scope scope(s_.World());
    return dynamic_cast<ResultPopup*>(app::KestoPopup::Top());
  }
  int Popups() {
    engine::World::Scope scope(s_.World());
    return app::KestoPopup::GetPopupCount();
  }
  // Frames until the result popup is open; how many it took, or -1.
  int FramesUntilOpen(int max = 600) {
    for (int i = 1; i <= max; ++i) {
      s_.Runner().Frames(1);
      if (Result()) return i;
    }
    return -1;
  }
  std::string Text(const char* name) {
    engine::Node* n = FindDeep(*Result()->GetNode(), name);
    return n ? n->GetComponent<engine::Text>()->text : "(none)";
  }
  int LitStars() {
    int lit = 0;
    for (const char* star : {"Image_Star1", "Image_Star2", "Image_Star3"})
      if (FindDeep(*Result()->GetNode(), star)->GetComponent<engine::Image>()->color.r == 1) ++lit;
    return lit;
  }
  void Press(const char* button) {
    engine::World::Scope scope(s_.World());
    FindDeep(*Result()->GetNode(), button)->GetComponent<engine::Button>()->Click();
  }
  // Runs the scene fade a scene button starts until the next scene is loaded (behind the
  // cover, which then lifts).
  bool UntilLoaded(uint64_t loads) {
    return s_.Runner().RunUntil([&] { return s_.World().Scenes().LoadCount() > loads; }, 120);
  }
  std::vector<engine::HttpRequest> PlayLogs() {
    std::vector<engine::HttpRequest> logs;
    for (const auto& r : s_.Services().http->Requests())
      if (r.url.ends_with("/Analytics/logPlay")) logs.push_back(r);
    return logs;
  }

  PlaySession s_;
};

TEST_F(ResultPopupTest, TheWinPopupOpensASecondAfterTheVolleyIsHomeWithTheResult) {
  PlayToTheEnd(kWinnable);
  ASSERT_EQ(s_.CurrentPhase(), Phase::Win);
  EXPECT_EQ(Popups(), 0);
  const int frames = FramesUntilOpen();
  // One second of game time, and the frame it starts on.
  EXPECT_GE(frames, 60);
  EXPECT_LE(frames, 62);
  ResultPopup* r = Result();
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->won);
  EXPECT_EQ(r->GetNode()->Name(), "Popup_Win");
  EXPECT_EQ(Text("Text_Stage"), "Stage 1");
  EXPECT_EQ(Text("Text_Score"), "Score 25");
  // The stars light one after another once the popup has opened.
  EXPECT_EQ(LitStars(), 0);
  // The bonus stack starts below the stars this win brought and fills up to them.
  EXPECT_EQ(Text("Text_BonusStack"), "0 / 15");
  s_.Runner().Frames(60);
  EXPECT_EQ(Text("Text_BonusStack"), "3 / 15");
  s_.Runner().Frames(10);
  EXPECT_EQ(LitStars(), 3);
  EXPECT_FLOAT_EQ(FindDeep(*r->GetNode(), "Image_Gauge")->GetComponent<engine::Image>()->fillAmount,
                  0.2f);
  EXPECT_EQ(
      s_.Services().analytics->Count(engine::AnalyticsRecord::Kind::Event, "ShowPopup_ResultPopup"),
      1u);
  ASSERT_EQ(PlayLogs().size(), 1u);
  // The result stays until the player chooses: no other popup, the field waits.
  s_.Runner().Frames(600);
  EXPECT_EQ(Result(), r);
  EXPECT_EQ(s_.World().Scenes().ActiveName(), "Game");
}

TEST_F(ResultPopupTest, ATapOnTheFieldOpensTheResultAtOnce) {
  PlayToTheEnd(kWinnable);
  s_.Runner().Frames(5);
  EXPECT_EQ(Result(), nullptr);
  s_.Runner().PressScene({0, -200});
  s_.Runner().Frames(1);
  s_.Runner().Release();
  s_.Runner().Frames(1);
  EXPECT_NE(Result(), nullptr);
}

TEST_F(ResultPopupTest, ReplayPlaysTheStageAgainAndMenuLeadsToTheStart) {
  PlayToTheEnd(kWinnable);
  ASSERT_GT(FramesUntilOpen(), 0);
  const uint64_t loads = s_.World().Scenes().LoadCount();
  Press("Button_Replay");
  ASSERT_TRUE(UntilLoaded(loads));
  EXPECT_EQ(s_.World().Scenes().LoadCount(), loads + 1);
  EXPECT_EQ(s_.World().Scenes().ActiveName(), "Game");
  EXPECT_EQ(GameData::Instance().NowStage, 1);
  EXPECT_EQ(Popups(), 0);
  // Won again: the best result stands, and this time the way back to the menu is taken.
  PlayToTheEnd(kWinnable);
  ASSERT_GT(FramesUntilOpen(), 0);
  Press("Button_Menu");
  ASSERT_TRUE(UntilLoaded(s_.World().Scenes().LoadCount()));
  EXPECT_EQ(s_.World().Scenes().ActiveName(), ResultPopup::MENU_SCENE);
  engine::World::Scope scope(s_.World());
  EXPECT_EQ(GameData::Instance().NowStage, 0);
  EXPECT_EQ(GameData::Instance().GetStageScore(1), 3);
  EXPECT_EQ(GameData::Instance().TotalPlayCount(), 2);
}

TEST_F(ResultPopupTest, NextPlaysTheNextStageOrLeadsToTheStartAfterTheLast) {
  {
    engine::World::Scope scope(s_.World());
    engine::Resources::AddText(s_.World(), game::StagePath(2), kWinnable);
  }
  PlayToTheEnd(kWinnable);
  {
    engine::World::Scope scope(s_.World());
    GameData::Instance().MaxStage = 3;
  }
  ASSERT_GT(FramesUntilOpen(), 0);
  Press("Button_Next");
  ASSERT_TRUE(UntilLoaded(s_.World().Scenes().LoadCount()));
  EXPECT_EQ(s_.World().Scenes().ActiveName(), "Game");
  {
    engine::World::Scope scope(s_.World());
    EXPECT_EQ(GameData::Instance().NowStage, 2);
  }
  // Stage 2 is the last one: next leads back to the start.
  ASSERT_TRUE(s_.RunUntilPhase(Phase::WaitForShoot));
  for (int v = 0; v < 10 && s_.CurrentPhase() == Phase::WaitForShoot; ++v) {
    s_.Fire(90);
    ASSERT_TRUE(s_.RunUntilSettled());
  }
  ASSERT_GT(FramesUntilOpen(), 0);
  Press("Button_Next");
  ASSERT_TRUE(UntilLoaded(s_.World().Scenes().LoadCount()));
  EXPECT_EQ(s_.World().Scenes().ActiveName(), ResultPopup::MENU_SCENE);
}

TEST_F(ResultPopupTest, TheLosePopupShowsNoStarsAndLogsTheLoss) {
  PlayToTheEnd(kLost);
  ASSERT_EQ(s_.CurrentPhase(), Phase::Lose);
  ASSERT_GT(FramesUntilOpen(), 0);
  ResultPopup* r = Result();
  EXPECT_FALSE(r->won);
  EXPECT_EQ(r->GetNode()->Name(), "Popup_Lose");
  EXPECT_EQ(LitStars(), 0);
  EXPECT_EQ(FindDeep(*r->GetNode(), "Button_Next"), nullptr);
  ASSERT_EQ(PlayLogs().size(), 1u);
  engine::World::Scope scope(s_.World());
  EXPECT_EQ(GameData::Instance().GetStageScore(1), 0);
}

TEST_F(ResultPopupTest, NoPlayLogIsSentWithoutNetwork) {
  s_.Services().native->Device().networkReachable = false;
  PlayToTheEnd(kWinnable);
  ASSERT_GT(FramesUntilOpen(), 0);
  EXPECT_TRUE(PlayLogs().empty());
}

// A tenth stage cleared for the first time opens its bonus track over the result; a better
// result later does not.
TEST_F(ResultPopupTest, ATenthStagesFirstClearOpensTheStageBonusTrack) {
  int opened = 0;
  app::MenuScript::Overrides(s_.World()).stageBonus = [&] { ++opened; };
  // 10 points of 20: one star.
  const std::string oneStar = StageJson().Balls(1).Points(20).Block(0, 1, 0, 2).Text();
  PlayToTheEnd(oneStar, 10);
  ASSERT_GT(FramesUntilOpen(), 0);
  EXPECT_EQ(opened, 1);
  Press("Button_Replay");
  ASSERT_TRUE(UntilLoaded(s_.World().Scenes().LoadCount()));
  PlayToTheEnd(kWinnable, 10);
  ASSERT_GT(FramesUntilOpen(), 0);
  EXPECT_EQ(opened, 1);
  engine::World::Scope scope(s_.World());
  EXPECT_EQ(GameData::Instance().LastEarnedBonus, 2);
}

// With the result on top the back key does nothing; with a popup above it, that one closes.
TEST_F(ResultPopupTest, TheBackKeyGoesToThePopupAboveTheResult) {
  PlayToTheEnd(kWinnable);
  ASSERT_GT(FramesUntilOpen(), 0);
  ResultPopup* r = Result();
  engine::InputFrame back;
  back.backPressed = true;
  s_.Runner().Frames(30);
  s_.World().RunFrame(1.0 / 60, back);
  EXPECT_EQ(Result(), r);
  engine::Node over("Over");
  over.AddComponent<OverPopup>()->IsStackable = true;
  {
    engine::World::Scope scope(s_.World());
    app::KestoPopup::Create<OverPopup>(&over, app::KestoPopup::PopupCanvas());
  }
  s_.Runner().Frames(1);
  EXPECT_EQ(Popups(), 2);
  s_.Runner().Frames(30);  // the layer's dim has reached 0.7, and the result copies it
  EXPECT_FLOAT_EQ(r->imageBlack.Get()->color.a, 0.7f);
  s_.World().RunFrame(1.0 / 60, back);
  s_.Runner().Frames(15);
  EXPECT_EQ(Popups(), 1);
  EXPECT_EQ(Result(), r);
  // Its own dim fades out in real time now that it is the top again.
  s_.Runner().Frames(60);
  EXPECT_EQ(r->imageBlack.Get()->color.a, 0);
  EXPECT_FALSE(r->imageBlack.Get()->Enabled());
}

// A locked menu keeps the scene buttons from acting; a sped-up game is back to normal speed.
TEST_F(ResultPopupTest, TheSceneButtonsWaitForAnUnlockedMenuAndResetTheSpeed) {
  PlayToTheEnd(kWinnable);
  ASSERT_GT(FramesUntilOpen(), 0);
  ResultPopup* r = Result();
  r->IsLockMenu = true;  // as if a locking popup were in the stack
  const uint64_t loads = s_.World().Scenes().LoadCount();
  Press("Button_Replay");
  s_.Runner().Frames(2);
  EXPECT_EQ(s_.World().Scenes().LoadCount(), loads);
  r->IsLockMenu = false;
  s_.Controller()->timeScale = 3;
  Press("Button_Replay");
  EXPECT_EQ(s_.Controller()->GetTimeScale(), 1);
  ASSERT_TRUE(UntilLoaded(loads));
  EXPECT_EQ(s_.World().Scenes().LoadCount(), loads + 1);
}

}  // namespace
}  // namespace profile
