// The soak and its invariant checks: a sound field passes, a broken one is caught.
#include <gtest/gtest.h>

#include <sstream>

#include "game/field/BallManager.h"
#include "game/field/BlockManager.h"
#include "support/StageJson.h"
#include "tools/sim/Invariants.h"
#include "tools/sim/PlaySession.h"
#include "tools/sim/Soak.h"

namespace tools {
namespace {

using game::Phase;
using testing_support::StageJson;

bool Has(const std::vector<std::string>& problems, const std::string& name) {
  for (const auto& p : problems)
    if (p.rfind(name, 0) == 0) return true;
  return false;
}

TEST(SoakTest, SoundStagesPassEveryCheck) {
  std::vector<SoakStage> stages = {
      {"rows",
       StageJson()
           .Balls(10)
           .Points(200)
           .Block(0, 4, -2, 3)
           .Block(0, 6, 2, 4)
           .Block(0, 3, 0, 9)
           .Text(),
       1},
      {"mixed",
       StageJson()
           .Balls(8)
           .Points(300)
           .Block(1, 5, -3, 2)
           .Block(7, 4, 3, 1)
           .Block(15, 1, 0, -3)
           .Text(),
       2},
  };
  SoakOptions o;
  o.runs = 2;
  o.candidates = 5;
  std::ostringstream log;
  SoakReport r = RunSoak(stages, o, InvariantChecker::FieldChecks(), log);
  EXPECT_EQ(r.stageRuns, 4);
  EXPECT_GT(r.volleys, 0);
  EXPECT_TRUE(r.violations.empty()) << r.violations.front();
}

TEST(SoakTest, ChecksCatchABrokenField) {
  PlaySession s;
  ASSERT_TRUE(s.OpenStageText(StageJson().Balls(5).Block(0, 5, 0, 2).Text()));
  ASSERT_TRUE(s.RunUntilPhase(Phase::WaitForShoot));
  InvariantChecker checks = InvariantChecker::FieldChecks();
  EXPECT_TRUE(checks.Run(CheckPoint::AfterVolley, s).empty());

  s.Blocks()->CreateBlock(3, 0, 2, game::BlockType::Square, 0);  // a second block on a taken cell
  s.Blocks()->MoveBlocks(0, 0, true);
  s.Balls()->nxtBall = 2;  // counts that do not add up
  auto problems = checks.Run(CheckPoint::AfterVolley, s);
  EXPECT_TRUE(Has(problems, "one block per cell"));
  EXPECT_TRUE(Has(problems, "ball counts"));

  // A check added later (the profile's, say) runs with the others.
  checks.Add(CheckPoint::AfterStage, "profile", [](PlaySession&) { return std::string("broken"); });
  EXPECT_TRUE(Has(checks.Run(CheckPoint::AfterStage, s), "profile"));
}

}  // namespace
}  // namespace tools
