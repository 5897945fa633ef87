// Whole stages played from touches alone, as a player would: a win, a loss, odd stage files.
#include <gtest/gtest.h>

#include "app/MenuScript.h"
#include "engine/scene/SceneManager.h"
#include "game/field/BallManager.h"
#include "game/field/BlockManager.h"
#include "game/field/GameController.h"
#include "profile/GameData.h"
#include "support/StageJson.h"
#include "tools/sim/PlaySession.h"

namespace game {
namespace {

using testing_support::StageJson;
using tools::PlaySession;

TEST(ScenarioTest, SmallStageIsWonFromTouchesAndRecorded) {
  PlaySession s;  // the stand-in result popup returns to Splash
  ASSERT_TRUE(s.OpenStageText(
      StageJson().Balls(6).Points(20).Block(0, 3, 0, 2).Block(0, 2, 0, 4).Text(), 1));
  ASSERT_TRUE(s.RunUntilPhase(Phase::WaitForShoot));
  EXPECT_EQ(s.Blocks()->CountBlock(), 2);
  int volleys = 0;
  while (s.CurrentPhase() == Phase::WaitForShoot && volleys < 10) {
    s.Fire(90);
    ++volleys;
    ASSERT_TRUE(s.RunUntilSettled());
  }
  ASSERT_EQ(s.CurrentPhase(), Phase::Win);
  auto& gd = profile::GameData::Instance();
  EXPECT_EQ(gd.DestroyedBlock, 2);
  EXPECT_EQ(gd.NowPoint, 10 + 15);  // 10, then 15 with the combo of one volley
  EXPECT_EQ(gd.GetStageScore(1), 3);
  EXPECT_EQ(gd.TotalPlayCount(), 1);
  EXPECT_EQ(s.Store().GetString("SCORE3_STAGE"), R"({"items":[1]})");
  // Once every ball is home the result opens by itself, and play leaves the Game scene.
  ASSERT_TRUE(
      s.Runner().RunUntil([&] { return s.World().Scenes().ActiveName() == "Splash"; }, 60 * 10));
}

TEST(ScenarioTest, BlockReachingTheBottomLosesWhenReviveIsDeclined) {
  PlaySession s;
  bool lost = false;
  app::MenuScript::Overrides(s.World()).result = [&](bool won) { lost = !won; };
  ASSERT_TRUE(s.OpenStageText(StageJson().Balls(1).Block(0, 99, 5, -7).Text(), 1));
  ASSERT_TRUE(s.RunUntilPhase(Phase::WaitForShoot));
  s.Fire(90);
  ASSERT_TRUE(s.RunUntilPhase(Phase::Lose, 60 * 30));
  ASSERT_TRUE(s.Runner().RunUntil([&] { return lost; }, 60 * 10));
  EXPECT_EQ(profile::GameData::Instance().GetStageScore(1), 0);
}

TEST(ScenarioTest, UnusableStageFilesNeverHang) {
  bool result = false;
  for (const char* text :
       {"definitely not json", R"({"items":[{"objectType":"Block","life":"x"}]})",
        R"({"items":[{"objectType":"Wall"}]})", "{}"}) {
    PlaySession s;
    app::MenuScript::Overrides(s.World()).result = [&](bool) { result = true; };
    result = false;
    ASSERT_TRUE(s.OpenStageText(text, 1)) << text;
    ASSERT_TRUE(s.RunUntilPhase(Phase::Win, 120)) << text;
    ASSERT_TRUE(s.Runner().RunUntil([&] { return result; }, 60 * 5)) << text;
  }
}

TEST(ScenarioTest, StageBuildAppliesTheDrawsAndLimits) {
  // Stages from 8 on turn at most one square into a coin block and one into a shock block;
  // a second light block is dropped; a type out of range becomes a square.
  StageJson stage;
  stage.Balls(1).Block(23, 10, 0, 5).Block(23, 10, 3, 5).Block(99, 4, -5, -3).Block(1, 4, 5, -3);
  for (int x = -5; x <= 5; ++x)
    for (int y = -2; y <= 2; ++y) stage.Block(0, 5, x, y);
  for (int number : {3, 8}) {
    for (uint64_t seed = 1; seed <= 6; ++seed) {
      PlaySession s(seed);
      ASSERT_TRUE(s.OpenStageText(stage.Text(), number));
      int coin = 0, shock = 0, light = 0, squares = 0;
      BlockManager* bm = s.Blocks();
      for (int i = 0; i < bm->ChildCount(); ++i) {
        BlockScript* b = bm->GetChildScript(i);
        coin += b->blockType == BlockType::ItemCoin;
        shock += b->blockType == BlockType::ItemShock;
        light += b->blockType == BlockType::LightBlock;
        squares += b->blockType == BlockType::Square;
        if (b->xPos == 5 && b->yPos == -3) {
          EXPECT_EQ(b->blockType, BlockType::Circle);
        }
        if (b->xPos == -5 && b->yPos == -3) {
          EXPECT_EQ(b->blockType, BlockType::Square);
        }
      }
      EXPECT_EQ(light, 1);
      EXPECT_LE(coin, number >= 8 ? 1 : 0);
      EXPECT_LE(shock, number >= 8 ? 1 : 0);
      EXPECT_EQ(squares + coin + shock, 56);
    }
  }
}

}  // namespace
}  // namespace game
