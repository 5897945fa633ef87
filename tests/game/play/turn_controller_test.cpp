// The turn controller on the real Game scene, driven by touches: aiming and its limits,
// firing, the end of a volley (counts, launch point, step-down), speed control, the revive
// and last-chance offers.
#include <gtest/gtest.h>

#include <cmath>

#include "app/KestoPopup.h"
#include "app/MenuScript.h"
#include "app/MessagePopup.h"
#include "engine/anim/Animator.h"
#include "engine/colliders/Collider.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "game/field/BallManager.h"
#include "game/field/BallScript.h"
#include "game/field/BlockManager.h"
#include "game/field/Define.h"
#include "game/field/FieldGrid.h"
#include "game/field/GameController.h"
#include "game/field/GuideScript.h"
#include "game/ui/UIManager.h"
#include "profile/GameData.h"
#include "support/StageJson.h"
#include "tools/sim/PlaySession.h"

namespace game {
namespace {

using testing_support::StageJson;
using tools::PlaySession;

// Runs one Game scene per test and counts the menu offers made in it. The handlers sit in
// MenuScript's shared Overrides and capture this fixture, so TearDown must empty them before the
// fixture goes, or a later test would call into a dead object.
class TurnControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::MenuScript::Overrides() = {};
    app::MenuScript::Overrides().revive = [this] { ++reviveOffers; };
    app::MenuScript::Overrides().lastChance = [this](bool, bool) { ++lastChanceOffers; };
    app::MenuScript::Overrides().result = [this](bool won) { results.push_back(won); };
  }
  void TearDown() override { app::MenuScript::Overrides() = {}; }

  // Returns with the launcher waiting for a touch, which the tests below rely on before they fire.
  // A fatal assertion here leaves only Open, not the test that called it.
  void Open(const StageJson& stage, int number = 1) {
    ASSERT_TRUE(session.OpenStageText(stage.Text(), number));
    ASSERT_TRUE(session.RunUntilPhase(Phase::WaitForShoot)) << PhaseName(session.CurrentPhase());
  }
  GameController& gc() { return *session.Controller(); }
  BallManager& balls() { return *session.Balls(); }
  BlockManager& blocks() { return *session.Blocks(); }
  profile::GameData& gd() { return profile::GameData::Instance(); }

  int reviveOffers = 0;
  int lastChanceOffers = 0;
  std::vector<bool> results;
  PlaySession session;
};

TEST(AimAngleTest, ClampAndRounding) {
  // Angles under the horizontal go to the limit on their own side: -89.9 is still on the right and
  // gives 5, while straight down, -90, already counts as left and gives 175.
  struct Case {
    float in, clamped;
  } clamp[] = {{90, 90},    {5, 5},      {175, 175}, {4.9f, 5},   {175.1f, 175}, {180, 175},
               {-180, 175}, {-176, 175}, {-90, 175}, {-89.9f, 5}, {-4, 5},       {0, 5}};
  for (auto& c : clamp) EXPECT_FLOAT_EQ(GameController::ClampAngle(c.in), c.clamped) << c.in;
  // Tenths of a degree, halves to even.
  EXPECT_FLOAT_EQ(GameController::RoundAngle(0.25f), 0.2f);
  // 0.75 is 7.5 tenths and goes up to the even 8, while 0.25 above is 2.5 tenths and goes down to
  // the even 2. Rounding halves upward would give 0.3 there.
  EXPECT_FLOAT_EQ(GameController::RoundAngle(0.75f), 0.8f);
  EXPECT_FLOAT_EQ(GameController::RoundAngle(47.53f), 47.5f);
  EXPECT_FLOAT_EQ(GameController::RoundAngle(-0.25f), -0.2f);
}

TEST_F(TurnControllerTest, TouchBelowLauncherNeitherAimsNorFires) {
  Open(StageJson().Balls(5).Block(0, 5, 0, 3));
  // All three angles lie well under the horizontal. The next test shows that 4 degrees under it
  // still aims, so these must stay clear of that margin.
  for (float a : {-90.0f, -10.0f, -170.0f}) {
    session.PressAt(a);
    EXPECT_EQ(gc().GetPhase(), Phase::WaitForShoot) << a;
    EXPECT_FALSE(gc().guide->IsShown());
    EXPECT_FLOAT_EQ(gc().guideTime, 1);
    // Letting go is tested apart from pressing: a release without an aim must not fire, and three
    // frames give a wrongly started volley time to change the phase or the count.
    session.Runner().Release();
    session.Runner().Frames(3);
    EXPECT_EQ(gc().GetPhase(), Phase::WaitForShoot) << a;
    EXPECT_EQ(balls().curBall, 5);
  }
}

TEST_F(TurnControllerTest, NearlyFlatTouchesAimAtTheLimits) {
  Open(StageJson().Balls(5).Block(0, 5, 0, 3));
  // -176 and -4 are 4 degrees under the horizontal on the left and on the right, so they aim at
  // 175 and 5. 120 lies within the limits and passes unchanged.
  struct Case {
    float touch, aim;
  } cases[] = {{-176, 175}, {-4, 5}, {120, 120}};
  for (auto& c : cases) {
    session.PressAt(c.touch);
    ASSERT_EQ(gc().GetPhase(), Phase::PrepareShoot) << c.touch;
    EXPECT_FLOAT_EQ(gc().lastGuideAngle, c.aim);
    EXPECT_TRUE(gc().guide->IsShown());
    // Dragging below the launcher drops the aim; the player must touch down again.
    session.Runner().MoveScene(gc().GetNode()->ScenePosition().xy() + engine::Vec2{0, -100});
    session.Runner().Frames(1);
    EXPECT_EQ(gc().GetPhase(), Phase::WaitForShoot);
    EXPECT_FALSE(gc().guide->IsShown());
    // The finger is still down after the aim was dropped, so it is lifted here to let the next
    // case begin with a fresh touch.
    session.Runner().Release();
    session.Runner().Frames(1);
  }
}

TEST_F(TurnControllerTest, QuickReleaseFiresAtTouchDownAngle) {
  Open(StageJson().Balls(3).Block(0, 50, 0, 5));
  session.Fire(47.5f);
  EXPECT_EQ(gc().GetPhase(), Phase::WaitForMove);
  EXPECT_FLOAT_EQ(balls().spawnAngle, 47.5f);
  EXPECT_FALSE(gc().guide->IsShown());
  EXPECT_EQ(UIManager::instance()->uiType, UIType::Game);
}

TEST_F(TurnControllerTest, HoldingStillLocksTheGuide) {
  Open(StageJson().Balls(3).Block(0, 50, 0, 5));
  session.PressAt(60);
  session.Runner().Frames(30);  // still for half a second: not yet
  EXPECT_FALSE(gc().guide->IsFixed());
  // With the 30 frames before, this makes 70 frames, about 1.17 s at 60 frames a second. That is
  // past the full second guideTime starts with, so the countdown has run out.
  session.Runner().Frames(40);
  EXPECT_TRUE(gc().guide->IsFixed());
  EXPECT_LE(gc().guideTime, 0);
  session.Runner().Release();
  session.Runner().Frames(1);
  EXPECT_FLOAT_EQ(balls().spawnAngle, 60);
}

TEST_F(TurnControllerTest, CountsThroughAVolleyAndLaunchPointFromFirstBallHome) {
  Open(StageJson().Block(0, 500, 0, 5));  // no MaxBall record: 35 balls
  engine::Node* countNode = gc().GetNode()->Find("Text_Count");
  ASSERT_NE(countNode, nullptr);
  auto text = [&] { return countNode->GetComponent<engine::Text>()->text; };
  EXPECT_EQ(text(), "x35");
  session.Fire(70);
  uint64_t start = session.World().Time().frameCount;
  ASSERT_TRUE(session.RunUntilPhase(Phase::WaitForGroup));
  // 35 balls, one every 0.04 s of game time, each wait ending on the frame after it.
  EXPECT_GE(session.World().Time().frameCount - start, 35u * 2);
  EXPECT_EQ(balls().curBall, 0);
  float firstHomeX = 0;
  bool seen = false;
  // The condition runs again and again until the phase changes, so it also serves as a probe: it
  // notes the launch point once, when the first ball is counted home. Several balls may land
  // together, hence the text is compared with the live nxtBall and not with 1.
  ASSERT_TRUE(session.Runner().RunUntil(
      [&] {
        if (!seen && balls().nxtBall > 0) {
          seen = true;
          firstHomeX = balls().nxtSpawnPos.x;
          EXPECT_EQ(text(), "x" + std::to_string(balls().nxtBall));
        }
        return gc().GetPhase() == Phase::WaitForShoot;
      },
      60 * 120));
  // At the end of the turn the returned balls become the stock for the next volley and nxtBall
  // starts again from zero.
  EXPECT_EQ(balls().curBall, 35);
  EXPECT_EQ(balls().nxtBall, 0);
  EXPECT_EQ(balls().maxBall, 35);
  EXPECT_EQ(text(), "x35");
  // The 34 balls that land later must not move the launch point set by the first.
  EXPECT_FLOAT_EQ(balls().nxtSpawnPos.x, firstHomeX);
  EXPECT_FLOAT_EQ(gc().GetNode()->LocalPosition().x, firstHomeX);
  EXPECT_NE(firstHomeX, 0);  // a 70° volley lands away from the centre
}

TEST_F(TurnControllerTest, StepDownBringsTheLowestBlockToRowTwo) {
  // A high field drops until its lowest block is in row 2: from 10 that is eight rows, from 5
  // three. A block already below that takes the ordinary single step, 1 to 0.
  struct Case {
    int lowest;
    int expectRow;
  } cases[] = {{10, 2}, {7, 2}, {5, 2}, {1, 0}};
  for (auto& c : cases) {
    PlaySession local;
    // Declared after the session so that it ends first, while the world it selects still exists.
    engine::World::Scope scope(local.World());  // the calls below are into this world
    app::MenuScript::Overrides().revive = [] {};
    ASSERT_TRUE(local.OpenStageText(StageJson().Balls(1).Block(0, 99, 4, c.lowest).Text()));
    ASSERT_TRUE(local.RunUntilPhase(Phase::WaitForShoot));
    local.Fire(90);  // straight up the empty middle column and back
    ASSERT_TRUE(local.RunUntilSettled());
    BlockScript* b = local.Blocks()->GetChildScript(0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->yPos, c.expectRow) << "lowest " << c.lowest;
    EXPECT_EQ(b->curLife, 99);
  }
}

TEST_F(TurnControllerTest, EndMoveCountsUnfiredBallsAsReturned) {
  Open(StageJson().Balls(30).Block(0, 500, 0, 5));
  session.Fire(80);
  session.Runner().Frames(12);  // a few balls out
  // curBall holds the balls not yet fired, so the difference is the number already out. It equals
  // the number in flight only because 12 frames are too short for one to land.
  int flying = 30 - balls().curBall;
  ASSERT_GT(flying, 0);
  ASSERT_LT(flying, 30);
  gc().SetPhase(Phase::WaitForGroup);  // the End-move button
  balls().EndMove();
  EXPECT_EQ(balls().curBall, 0);
  // Only the unfired balls are counted here. With 4 out of 30 in flight, nxtBall becomes 26 at
  // once, and the other 4 are added before the next turn, which gives 30 again.
  EXPECT_EQ(balls().nxtBall, 30 - flying);
  ASSERT_TRUE(session.RunUntilPhase(Phase::WaitForShoot, 60 * 5));
  EXPECT_EQ(balls().curBall, 30);
}

TEST_F(TurnControllerTest, RedLightPausesFiringAndSwallowsFlyingBalls) {
  Open(StageJson().Balls(20).Block(23, 200, 0, 3));
  session.Fire(60);
  session.Runner().Frames(15);  // a few balls out
  int fired = 20 - balls().curBall;
  ASSERT_GT(fired, 0);
  blocks().isGreenLight = false;  // the light turns red
  blocks().lightToggleTime = 0;
  session.Runner().Frames(30);  // half a second of red
  // No ball may be lost between the two counts: with 5 fired, 15 stay in curBall and 5 move to
  // nxtBall, still 20 together.
  EXPECT_EQ(balls().curBall, 20 - fired) << "no ball is fired while the light is red";
  EXPECT_EQ(balls().nxtBall, fired) << "every flying ball vanished and counts as home";
  for (int i = 0; i < balls().BallNodeCount(); ++i)
    EXPECT_FALSE(balls().GetChildScript(i)->GetNode()->ActiveInHierarchy());
  blocks().isGreenLight = true;
  blocks().lightToggleTime = 0;
  session.Runner().Frames(10);
  EXPECT_LT(balls().curBall, 20 - fired) << "firing resumes where it stopped";
}

TEST_F(TurnControllerTest, RedLightOnABallAgainstASideWallLeavesTheLaunchPointInside) {
  // Only a block waiting above the field: nothing to hit, the stage goes on.
  Open(StageJson().Balls(1).Block(0, 5, 0, 9));
  session.Fire(30);  // right wall, left wall, ceiling, then down onto the right wall
  BallScript* ball = balls().GetChildScript(0);
  // Each contact is seen while the ball still has its incoming speed. Moving right and down picks
  // the last wall of the path: the first right wall is met going up, the left one going left.
  ASSERT_TRUE(session.Runner().RunUntil(
      [&] {
        bool onWall = !ball->colList.empty() && ball->colList[0] && ball->colList[0]->tag == "Wall";
        return onWall && ball->curSpd.x > 0 && ball->curSpd.y < 0;
      },
      60 * 5));
  EXPECT_FLOAT_EQ(ball->GetPos().x, FieldGrid::LAUNCH_X_LIMIT) << "resting against the wall";
  // The stage has only a block of type 0, so the test switches on the use of the light as well as
  // its colour.
  blocks().useRedLight = true;  // the light turns red as it rests there
  blocks().isGreenLight = false;
  session.Runner().Frames(1);
  EXPECT_FALSE(ball->GetNode()->ActiveInHierarchy()) << "home at once";
  EXPECT_LE(std::fabs(balls().nxtSpawnPos.x), FieldGrid::LAUNCH_X_LIMIT);
  EXPECT_LE(std::fabs(ball->GetPos().x), FieldGrid::LAUNCH_X_LIMIT);
  // The light must be green again for the turn to run to its end, where the launcher itself moves
  // to the launch point.
  blocks().isGreenLight = true;
  ASSERT_TRUE(session.RunUntilSettled());
  EXPECT_LE(std::fabs(gc().GetNode()->LocalPosition().x), FieldGrid::LAUNCH_X_LIMIT);
}

TEST_F(TurnControllerTest, BallBroughtDownPastASideWallLandsAgainstIt) {
  // Nothing in play puts a ball there; should anything ever do, the launch point still lies
  // between the walls, and the fault is logged.
  Open(StageJson().Balls(1).Block(0, 5, 0, 9));
  std::vector<std::string> errors;
  // The sink refers to the local errors list, so it has to be removed before the test returns.
  // Each line is copied, as a string_view does not own its text.
  int sink = engine::log::AddSink([&](engine::log::Level level, std::string_view line) {
    if (level == engine::log::Level::Error) errors.emplace_back(line);
  });
  session.Fire(90);
  BallScript* ball = balls().GetChildScript(0);
  // The ball must have been launched before it is moved by hand, or the launch would set its
  // position again.
  ASSERT_TRUE(session.Runner().RunUntil([&] { return ball->GetNode()->ActiveSelf(); }, 60));
  // Five units under the launch line and moving down, the ball is brought home by the next frame,
  // with its x pulled back to the left limit.
  ball->GetNode()->SetLocalPosition(engine::Vec3{-380, Define::LAUNCH_LINE_Y - 5, 0});
  ball->SetSpd(0.5f, -1);
  session.Runner().Frames(1);
  engine::log::RemoveSink(sink);
  EXPECT_FALSE(ball->GetNode()->ActiveInHierarchy());
  EXPECT_FLOAT_EQ(balls().nxtSpawnPos.x, -FieldGrid::LAUNCH_X_LIMIT);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(TurnControllerTest, BallSwallowedByAnOpenEyeIsHomeInTheSameFrame) {
  Open(StageJson().Balls(1).Block(21, 5, 0, 2));  // an eye, open from the start
  session.Fire(90);
  BallScript* ball = balls().GetChildScript(0);
  ASSERT_TRUE(session.Runner().RunUntil(
      [&] { return !ball->colList.empty() && ball->colList[0]->tag == "Block"; }, 60 * 5));
  // Read before the frame that swallows the ball, so the comparison below would show any further
  // movement.
  const float x = ball->GetPos().x;
  session.Runner().Frames(1);
  EXPECT_FALSE(ball->GetNode()->ActiveInHierarchy()) << "not moved on from the launch point";
  EXPECT_FLOAT_EQ(balls().nxtSpawnPos.x, x) << "the launch point is where it was swallowed";
  EXPECT_EQ(ball->GetPos(), balls().nxtSpawnPos.xy());
}

TEST_F(TurnControllerTest, RandomShotAndFocusRedirect) {
  Open(StageJson().Balls(8).Block(0, 500, 0, 5));
  gc().SetPhase(Phase::PrepareShoot);
  gc().RandomShot();  // only while the player may aim
  EXPECT_EQ(gc().GetPhase(), Phase::PrepareShoot);
  gc().SetPhase(Phase::WaitForShoot);
  gc().RandomShot();
  EXPECT_EQ(gc().GetPhase(), Phase::WaitForMove);
  EXPECT_GE(balls().spawnAngle, 5);
  EXPECT_LE(balls().spawnAngle, 175);
  session.Runner().Frames(20);
  ASSERT_TRUE(gc().ChangeFocusTime());
  // A touch during focus time turns every flying ball toward it.
  engine::Vec2 target{-300, 300};
  session.Runner().PressScene(target);
  session.Runner().Frames(1);
  // The two flags differ: the redirect ends focus time, yet its use stays recorded.
  EXPECT_TRUE(gc().GetUseFocusTime());
  EXPECT_FALSE(gc().isFocusTime);  // the redirect leaves focus time
  int turned = 0;
  for (int i = 0; i < balls().BallNodeCount(); ++i) {
    BallScript* b = balls().GetChildScript(i);
    if (!b->GetNode()->ActiveInHierarchy() || !b->IsFlying()) continue;
    engine::Vec2 v = b->GetSpd();
    // Neither part of the speed may fall under 0.25, so no redirected ball travels almost level or
    // almost upright.
    EXPECT_GE(std::fabs(v.x), 0.25f);
    EXPECT_GE(std::fabs(v.y), 0.25f);
    ++turned;
  }
  // Without this the test would pass with no ball in flight, as the loop would have checked
  // nothing.
  EXPECT_GT(turned, 0);
  session.Runner().Release();
}

TEST_F(TurnControllerTest, AutomaticSpeedUpTimeline) {
  Open(StageJson().Balls(3).Block(0, 500, 0, 5));
  gc().SetPhase(Phase::WaitForMove);  // a volley that never ends: nothing is fired
  // Counts frames at 60 a second, whatever the time scale. The added half rounds to the nearest
  // frame, so 7.9 s gives 474 even if the product falls just under it.
  auto run = [&](double seconds) {
    session.Runner().Frames(static_cast<uint64_t>(seconds * 60 + 0.5));
  };
  run(7.9);
  EXPECT_EQ(gc().GetTimeScale(), 1);
  run(0.2);
  EXPECT_EQ(gc().GetTimeScale(), 2);
  EXPECT_FLOAT_EQ(session.World().Time().timeScale, 2);
  // The checks lie on both sides of each change: speed 2 comes between 7.9 and 8.1 s, speed 3 by
  // 16.1 s, and the highlight between 27.9 and 28.2 s.
  run(8);
  EXPECT_EQ(gc().GetTimeScale(), 3);
  auto highlighted = [] {
    return UIManager::instance()->gameControl.aniEndMove->CurrentState() == "Highlighted";
  };
  EXPECT_FALSE(highlighted());
  run(11.8);
  EXPECT_FALSE(highlighted());
  run(0.3);
  EXPECT_TRUE(highlighted());
  gc().SlowerTimeScale();
  EXPECT_EQ(gc().GetTimeScale(), 2);
  EXPECT_TRUE(gc().ChangeFocusTime());
  EXPECT_FLOAT_EQ(session.World().Time().timeScale, 0.1f);
  // The second call switches focus time off and brings back the speed chosen before it, 2, not the
  // normal 1.
  EXPECT_FALSE(gc().ChangeFocusTime());
  EXPECT_FLOAT_EQ(session.World().Time().timeScale, 2);
}

TEST_F(TurnControllerTest, ReviveOfferForBigBlocksByTheirCentre) {
  // The same centre row decides differently by type: at -7 type 20 brings the offer and type 23
  // does not, which needs -8.
  struct Case {
    int type, centreRow;
    bool offered;
  } cases[] = {{20, -7, true}, {20, -6, false}, {23, -8, true}, {23, -7, false}, {0, -8, true}};
  for (auto& c : cases) {
    PlaySession local;
    engine::World::Scope scope(local.World());
    int offers = 0;
    app::MenuScript::Overrides().revive = [&] { ++offers; };
    ASSERT_TRUE(local.OpenStageText(StageJson().Balls(1).Block(c.type, 50, 3, c.centreRow).Text()));
    // Runs a fixed two seconds instead of waiting for the aiming phase, since a stage that opens
    // with the offer stays in Revive.
    local.Runner().Frames(120);
    EXPECT_EQ(offers > 0, c.offered) << "type " << c.type << " row " << c.centreRow;
    EXPECT_EQ(local.CurrentPhase() == Phase::Revive, c.offered);
  }
}

TEST_F(TurnControllerTest, LastChanceOfferedOnceFromStageEight) {
  for (int stage : {7, 8}) {
    PlaySession local;
    engine::World::Scope scope(local.World());
    int offers = 0;
    app::MenuScript::Overrides().lastChance = [&](bool danger, bool) {
      ++offers;
      EXPECT_TRUE(danger);
    };
    // The low block starts in row -6 and sinks one row a volley, so the second brings it to -8,
    // where a revive is offered. The empty handler takes that offer.
    app::MenuScript::Overrides().revive = [] {};
    ASSERT_TRUE(local.OpenStageText(
        StageJson().Balls(1).Points(1000).Block(0, 99, -5, -6).Block(0, 99, 5, 4).Text(), stage));
    ASSERT_TRUE(local.RunUntilPhase(Phase::WaitForShoot));
    gd().NowPoint = 700;
    // Two volleys are needed to show that the offer is not repeated: in stage 8 the count stays at
    // 1 once LastChance is set.
    for (int v = 0; v < 2; ++v) {
      local.Fire(90);
      ASSERT_TRUE(local.RunUntilSettled());
    }
    EXPECT_EQ(offers, stage >= 8 ? 1 : 0) << "stage " << stage;
    EXPECT_EQ(gd().LastChance, stage >= 8);
  }
}

// A tutorial hint shows in the message popup; a stage without a hint shows nothing.
TEST(TutorialWarningTest, AHintShowsInTheMessagePopup) {
  PlaySession s;
  ASSERT_TRUE(s.OpenStageText(StageJson().Balls(1).Block(0, 5, 0, 3).Text(), 4));
  s.Runner().Frames(2);
  engine::World::Scope scope(s.World());
  // The call returns true for stage 9 as well, so its result does not tell whether a popup was
  // opened. The popup count does.
  EXPECT_TRUE(s.Controller()->TutorialWarning(9));
  s.Runner().Frames(1);
  EXPECT_EQ(app::KestoPopup::GetPopupCount(), 0);
  EXPECT_TRUE(s.Controller()->TutorialWarning(4));
  s.Runner().Frames(1);
  // The cast gives null both when no popup is open and when the top one is of another kind, so one
  // check covers both.
  auto* message = dynamic_cast<app::MessagePopup*>(app::KestoPopup::Top());
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->GetNode()->GetComponentInChildren<engine::Text>(true)->text,
            Define::TUTORIAL_WARNING_SKILL_1);
}

}  // namespace
}  // namespace game
