// The aim guide on the real Game scene: its path length and cut, its colours, when it is
// drawn again, and that it turns off blocks where a ball does, sees no items and is never
// swallowed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/MenuScript.h"
#include "engine/colliders/Collider.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "game/field/BallManager.h"
#include "game/field/BallScript.h"
#include "game/field/Define.h"
#include "game/field/GameController.h"
#include "game/field/GuideScript.h"
#include "game/field/WallScript.h"
#include "game/items/ItemManager.h"
#include "support/StageJson.h"
#include "tools/sim/PlaySession.h"

namespace game {
namespace {

using testing_support::StageJson;
using tools::PlaySession;

constexpr int kSquare = 0, kTriangleUR = 7, kEyeOn = 21, kBall1 = 10;

// The guide's vertices in its own frame: the start, then the end of each segment.
std::vector<engine::Vec2> Vertices(const GuideScript& g) {
  std::vector<engine::Vec2> v{{0, 0}};
  engine::Node* n = g.GetNode();
  for (size_t i = 0; i < n->ChildCount(); ++i) v.push_back(n->Child(i)->LocalPosition().xy());
  return v;
}

// The first turn of a one-ball volley at angle: where the ball stood and where it went.
struct Turn {
  engine::Vec2 at, dir;
};
Turn BallTurn(PlaySession& s, float angle) {
  EXPECT_TRUE(s.Fire(angle));
  BallScript* ball = s.Balls()->GetChildScript(0);
  const float rad = angle * engine::kDegToRad;
  const engine::Vec2 launched{std::cos(rad), std::sin(rad)};
  // The ball stops on the contact at the end of one frame and turns at the start of the next.
  engine::Vec2 stoodAt = ball->GetPos();
  for (int f = 0; f < 600; ++f) {
    s.Runner().Frames(1);
    engine::Vec2 spd = ball->GetSpd();
    if (ball->GetNode()->ActiveSelf() && ball->IsFlying() &&
        engine::Distance(spd.Normalized(), launched) > 1e-3f)
      return {stoodAt, spd.Normalized()};
    stoodAt = ball->GetPos();
  }
  ADD_FAILURE() << "the ball never turned";
  return {};
}

class GuideTest : public ::testing::Test {
 protected:
  void SetUp() override { app::MenuScript::Overrides() = {}; }
  void Open(const StageJson& stage) { OpenIn(session, stage); }
  static void OpenIn(PlaySession& s, const StageJson& stage) {
    ASSERT_TRUE(s.OpenStageText(stage.Text(), 1));
    ASSERT_TRUE(s.RunUntilPhase(Phase::WaitForShoot));
  }
  GuideScript& guide() { return *session.Controller()->guide; }
  std::vector<engine::Vec2> Vertices() { return game::Vertices(guide()); }
  std::vector<engine::Color> Colours() {
    std::vector<engine::Color> c;
    engine::Node* n = guide().GetNode();
    for (size_t i = 0; i < n->ChildCount(); ++i)
      c.push_back(n->Child(i)->Child(0)->GetComponent<engine::Image>()->color);
    return c;
  }
  PlaySession session;
};

bool Same(engine::Color a, engine::Color b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST_F(GuideTest, StraightUpRunsToTheCeilingAndBackForFifteenHundredUnits) {
  Open(StageJson().Balls(1).Block(kSquare, 9, 5, 5));
  session.PressAt(90);
  ASSERT_EQ(session.CurrentPhase(), Phase::PrepareShoot);
  std::vector<engine::Vec2> v = Vertices();
  ASSERT_EQ(v.size(), 3u) << "up to the ceiling, then back down";
  // The ceiling's face, less the ball's radius, above the launch point.
  const float launchY = Define::LAUNCH_LINE_Y;
  EXPECT_NEAR(v[1].y, FieldGrid::CEILING_Y - Define::BALL_SIZE - launchY, 0.01f);
  // The path is measured from half a unit above the launch point, and each contact is
  // stepped past by a quarter of a unit: the drawing is that much longer.
  EXPECT_NEAR(guide().PathLength(), 1500, 1);
  EXPECT_EQ(guide().LastHits(), 1);
  for (engine::Color c : Colours()) EXPECT_TRUE(Same(c, {1, 1, 1, 1}));
  // Each segment's dots: whole 24-unit periods plus one dot.
  engine::Node* first = guide().GetNode()->Child(0);
  float len = (v[1] - v[0]).Length();
  EXPECT_FLOAT_EQ(first->Child(0)->GetComponent<engine::Image>()->size.y,
                  std::floor(len / 24) * 24 + 8);
  EXPECT_NEAR(first->Child(0)->LocalRotation(), -90 - 90, 0.01f) << "lies back along itself";

  session.Runner().Frames(70);  // held still for over a second: locked
  EXPECT_TRUE(guide().IsFixed());
  for (engine::Color c : Colours()) EXPECT_TRUE(Same(c, guide().fixedColor));
  session.Runner().Release();
  session.Runner().Frames(1);
  EXPECT_FALSE(guide().IsShown());
  EXPECT_FALSE(guide().IsFixed());
}

TEST_F(GuideTest, CutByLengthBetweenWallsAndByContactsWhenLong) {
  Open(StageJson().Balls(1).Block(kSquare, 9, 5, 5));
  // Nearly flat: bounces from wall to wall, cut at 1500 units of path, not at a count.
  guide().ActiveGuide(5);
  EXPECT_NEAR(guide().PathLength(), 1500, 1);
  EXPECT_EQ(guide().SegmentCount(), guide().LastHits() + 1);
  EXPECT_GE(guide().LastHits(), 2);
  // A very long path in a closed field is cut after 1000 contacts instead.
  engine::Node* floor = session.Controller()->GetNode()->Parent()->CreateChild("Wall_Floor");
  floor->SetLocalPosition(0, -600);
  auto* fc = floor->AddComponent<engine::Collider>();
  fc->size = {800, 40};
  fc->tag = "Wall";
  fc->Refresh();
  floor->AddComponent<WallScript>()->curWallType = WallType::Floor;
  guide().guideLength = 1e6f;
  guide().ActiveGuide(6);
  EXPECT_EQ(guide().LastHits(), 1000);
  EXPECT_EQ(guide().SegmentCount(), 1001);
  guide().DeactiveGuide();
}

TEST_F(GuideTest, DrawnAgainOnlyWhenTheAngleOrTheLauncherMoves) {
  Open(StageJson().Balls(1).Block(kSquare, 9, 5, 5));
  guide().ActiveGuide(60);
  engine::Node* first = guide().GetNode()->Child(0);
  guide().ActiveGuide(60);
  EXPECT_EQ(guide().GetNode()->Child(0), first) << "same aim: the drawing is kept";
  float end = Vertices()[1].x;
  session.Controller()->GetNode()->SetLocalPosition(-100, Define::LAUNCH_LINE_Y);
  guide().ActiveGuide(60);
  EXPECT_NE(Vertices()[1].x, end) << "a moved launcher is drawn again";
  guide().ActiveGuide(61);
  EXPECT_EQ(guide().Angle(), 61);
  guide().DeactiveGuide();
  EXPECT_EQ(guide().SegmentCount(), 0);
}

// The guide turns where and as a ball turns: a triangle's hypotenuse and a rounded corner.
TEST_F(GuideTest, TurnsOffATriangleAndACornerAsABallDoes) {
  struct Case {
    const char* name;
    int type, x, y;
    float angle;
  } cases[] = {
      {"triangle hypotenuse", kTriangleUR, 0, 0, 88},
      {"square corner", kSquare, 1, 0, 87.2f},
  };
  for (const Case& c : cases) {
    PlaySession s;
    OpenIn(s, StageJson().Balls(1).Block(c.type, 99, c.x, c.y).Block(kSquare, 9, 5, 5));
    GuideScript& g = *s.Controller()->guide;
    g.ActiveGuide(c.angle);
    std::vector<engine::Vec2> v = game::Vertices(g);
    ASSERT_GE(v.size(), 3u) << c.name;
    engine::Vec2 origin = s.Controller()->GetNode()->LocalPosition().xy();
    engine::Vec2 guideAt = v[1] + origin;
    engine::Vec2 guideDir = (v[2] - v[1]).Normalized();
    g.DeactiveGuide();
    Turn ball = BallTurn(s, c.angle);
    EXPECT_NEAR(guideAt.x, ball.at.x, 1.0f) << c.name;
    EXPECT_NEAR(guideAt.y, ball.at.y, 1.0f) << c.name;
    EXPECT_NEAR(guideDir.x, ball.dir.x, 0.02f) << c.name;
    EXPECT_NEAR(guideDir.y, ball.dir.y, 0.02f) << c.name;
  }
}

TEST_F(GuideTest, AnOpenEyeTurnsTheGuideThatWouldSwallowABall) {
  Open(StageJson().Balls(1).Block(kEyeOn, 99, 0, 0).Block(kSquare, 9, 5, 5));
  guide().ActiveGuide(90);
  std::vector<engine::Vec2> v = Vertices();
  ASSERT_GE(v.size(), 3u);
  EXPECT_LT(v[2].y, v[1].y) << "back down from the eye's lower face";
  EXPECT_NEAR(guide().PathLength(), 1500, 1);
}

TEST_F(GuideTest, ItemsAreUnseenAndInertWhileAiming) {
  Open(StageJson().Balls(1).Item(kBall1, 0, -2).Block(kSquare, 9, 5, 5));
  ItemScript* item = session.Items()->GetChildScript(0);
  ASSERT_NE(item, nullptr);
  auto* col = item->GetNode()->GetComponent<engine::Collider>();
  ASSERT_NE(col, nullptr);
  session.PressAt(90);
  EXPECT_FALSE(col->Queryable()) << "off while the guide shows";
  EXPECT_EQ(Vertices().size(), 3u) << "the item adds no vertex";
  EXPECT_NEAR(guide().PathLength(), 1500, 1);
  session.Runner().Frames(10);
  EXPECT_FALSE(item->isUsed);
  session.Runner().Release();
  session.Runner().Frames(1);
  EXPECT_TRUE(col->Queryable()) << "on again for the volley";
  ASSERT_TRUE(session.RunUntilSettled());
  EXPECT_EQ(session.Balls()->GetMaxBall(), 2) << "the volley collected it";
}

}  // namespace
}  // namespace game
