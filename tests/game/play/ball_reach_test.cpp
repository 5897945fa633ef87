// A ball faster than the cast's 1.2 unit-steps (a flat shot sped up to the minimum speed) still
// stops on every wall it meets: no ball in flight ever stands past the side walls, and none
// comes down outside the field.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "game/field/BallManager.h"
#include "game/field/BallScript.h"
#include "game/field/FieldGrid.h"
#include "game/field/GameController.h"
#include "game/field/RewindData.h"
#include "support/LogCapture.h"
#include "support/StageJson.h"
#include "tools/sim/PlaySession.h"

namespace tools {
namespace {

TEST(BallReachTest, AFastFlatBallNeverPassesIntoASideWall) {
  using testing_support::StageJson;
  // Flat shots both ways: where a wall falls between 1.2 unit-steps and the ball's own step
  // from it depends on the angle, so many are fired.
  int fast = 0;
  for (int tenth = 0; tenth <= 80; ++tenth) {
    const float aim = tenth <= 40 ? 5.0f + 0.1f * tenth : 175.0f - 0.1f * (tenth - 40);
    SCOPED_TRACE("aim " + std::to_string(aim));
    PlaySession s(3);
    ClosedOffers closed(s.World());
    // One block high up and out of the way: the balls bounce from wall to wall a long time.
    s.OpenStageText(StageJson().Balls(12).Points(10).Block(0, 500, 0, 5).Text(), 1);
    ASSERT_TRUE(s.RunUntilSettled());
    testing_support::LogCapture log;
    ASSERT_TRUE(s.Fire(aim));
    float farthest = 0, fastest = 0;
    s.RunUntilSettled(60 * 600, [&] {
      game::BallManager* bm = s.Balls();
      for (int i = 0; i < bm->BallNodeCount(); ++i) {
        game::BallScript* b = bm->GetChildScript(i);
        if (!b || !b->GetNode()->ActiveSelf() || !b->isMove) continue;
        farthest = std::max(farthest, std::fabs(b->GetNode()->LocalPosition().x));
        fastest = std::max(fastest, b->curSpd.Length());
      }
    });
    fast += fastest > 1.2f;
    EXPECT_LE(farthest, game::FieldGrid::LAUNCH_X_LIMIT + 1e-3f);
    EXPECT_EQ(log.Count("came down outside the field"), 0);
  }
  EXPECT_GT(fast, 40) << "the shots were not fast enough to test the cast";
}

// A ball wedged between a square and a triangle's slope beside the right wall is held two
// frames, and pushed on a full step: the push stops against the wall instead of carrying it
// out of the field (it came down at x = 359.7). The field is the one a bot found, put back
// as a rewind would.
TEST(BallReachTest, AWedgedBallIsNotPushedThroughASideWall) {
  using game::RewindData;
  PlaySession s(1);
  ClosedOffers closed(s.World());
  s.OpenStageText(testing_support::StageJson().Balls(29).Points(10).Block(0, 500, 0, 5).Text(), 98);
  ASSERT_TRUE(s.RunUntilSettled());
  engine::World::Scope scope(s.World());
  game::GameController* gc = s.Controller();
  std::vector<RewindData> field{
      RewindData::Number("SpawnPos", -0x1.18facp+4f), RewindData::Number("MaxBall", 29),
      RewindData::Number("CurPoint", 1090), RewindData::Number("ShockGauge", 75),
      RewindData::Ball(game::BallType::Normal)};
  struct Cell {
    game::BlockType type;
    int life, x, y, bind;
  };
  constexpr game::BlockType kSquare = game::BlockType::Square;
  for (Cell c : std::vector<Cell>{{kSquare, 27, 3, -7, 1},
                                  {kSquare, 22, 4, -7, 1},
                                  {game::BlockType::TriangleDL, 31, 4, -6, -1},
                                  {kSquare, 15, 1, -5, 1},
                                  {kSquare, 16, 4, -4, 1},
                                  {kSquare, 33, 5, -4, 1},
                                  {kSquare, 11, 2, -3, 1},
                                  {kSquare, 22, 3, -3, 1},
                                  {kSquare, 30, 0, -2, 1},
                                  {kSquare, 18, 1, -2, 1},
                                  {kSquare, 35, 2, -2, 1},
                                  {kSquare, 2, 3, -2, 1},
                                  {kSquare, 36, 0, -1, 1},
                                  {kSquare, 20, 2, -1, 1},
                                  {kSquare, 13, 0, 0, 1},
                                  {kSquare, 9, 1, 0, 1}})
    field.push_back(RewindData::Block(c.type, c.life, c.x, c.y, c.bind, true));
  gc->rewindField = field;
  gc->LoadRewindField();
  gc->SetPhase(game::Phase::WaitForShoot);
  testing_support::LogCapture log;
  ASSERT_TRUE(s.Fire(0x1.013334p+7f));
  float farthest = 0;
  ASSERT_TRUE(s.RunUntilSettled(60 * 600, [&] {
    game::BallManager* bm = s.Balls();
    for (int i = 0; i < bm->BallNodeCount(); ++i)
      if (game::BallScript* b = bm->GetChildScript(i); b && b->GetNode()->ActiveSelf() && b->isMove)
        farthest = std::max(farthest, std::fabs(b->GetNode()->LocalPosition().x));
  }));
  EXPECT_LE(farthest, game::FieldGrid::LAUNCH_X_LIMIT + 1e-3f);
  EXPECT_EQ(log.Count("came down outside the field"), 0);
}

}  // namespace
}  // namespace tools
