// A ball faster than the cast's 1.2 unit-steps (a flat shot sped up to the minimum speed) still
// stops on every wall it meets: no ball in flight ever stands past the side walls, and none
// comes down outside the field.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Node.h"
#include "game/field/BallManager.h"
#include "game/field/BallScript.h"
#include "game/field/FieldGrid.h"
#include "game/field/GameController.h"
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

}  // namespace
}  // namespace tools
