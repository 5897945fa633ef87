// Blocks in real play: volleys fired from touches into a stage of mixed kinds (a bound group,
// squares, a shut toggle, an open eye, iron, a circle, a waiting block, dynamite); the score,
// the blocks left and their states are checked after each volley.
#include <gtest/gtest.h>

#include <map>

#include "engine/ui/Image.h"
#include "game/blocks/BlockField.h"
#include "game/field/BlockManager.h"
#include "game/field/GameController.h"
#include "profile/GameData.h"
#include "support/StageJson.h"
#include "tools/sim/PlaySession.h"

namespace game {
namespace {

using testing_support::StageJson;
using tools::PlaySession;

// Live blocks by kind.
std::map<BlockType, int> Survivors(BlockManager* bm) {
  std::map<BlockType, int> out;
  for (int i = 0; i < bm->ChildCount(); ++i)
    if (BlockScript* b = bm->GetChildScript(i); b && b->GetIsAlive()) ++out[b->blockType];
  return out;
}

BlockScript* At(BlockManager* bm, int x, int y) {
  BlockScript* b = bm->GetBlockByPos(x, y);
  return b && b->GetIsAlive() ? b : nullptr;
}

void PlayMixedStage() {
  PlaySession s;
  // Column 0, from the launcher up: the right member of a bound pair (life 3), a square
  // (life 2), the dynamite (life 1). Five balls straight up break the pair and the square.
  const std::string stage = StageJson()
                                .Balls(5)
                                .Points(100)
                                .Block(18, 3, -1, 0, 1)
                                .Block(18, 3, 0, 0, 1)
                                .Block(0, 2, 0, 2)
                                .Block(20, 1, 0, 4)
                                .Block(11, 4, -3, 0)
                                .Block(15, 9, 3, -3)
                                .Block(21, 3, -4, 2)
                                .Block(1, 2, 4, 2)
                                .Block(0, 9, 2, 8)
                                .Text();
  ASSERT_TRUE(s.OpenStageText(stage, 1));
  ASSERT_TRUE(s.RunUntilPhase(Phase::WaitForShoot));
  BlockManager* bm = s.Blocks();
  EXPECT_EQ(bm->CountBlock(), 8);
  BlockScript* pair = At(bm, -1, 0);
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->blockType, BlockType::BindH) << "linked at the stage start";
  EXPECT_TRUE(pair->bindR);

  s.Fire(90);
  ASSERT_TRUE(s.RunUntilSettled());
  ASSERT_EQ(s.CurrentPhase(), Phase::WaitForShoot);
  profile::GameData& gd = profile::GameData::Instance();
  EXPECT_EQ(gd.DestroyedBlock, 3);
  EXPECT_EQ(gd.NowPoint, 10 + 15 + 20) << "both members and the square, in one combo";
  const std::map<BlockType, int> left = Survivors(bm);
  const std::map<BlockType, int> expected = {{BlockType::Dynamite, 1}, {BlockType::ToggleOff, 1},
                                             {BlockType::Iron, 1},     {BlockType::EyeOn, 1},
                                             {BlockType::Circle, 1},   {BlockType::Square, 1}};
  EXPECT_EQ(left, expected);
  // Everything stepped down one row; the shut toggle opened on the way; the iron stayed.
  BlockScript* toggle = At(bm, -3, -1);
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->GetBreakable());
  EXPECT_NE(At(bm, 3, -3), nullptr);
  EXPECT_NE(At(bm, 0, 3), nullptr) << "the dynamite";
  BlockScript* waiting = At(bm, 2, 7);
  ASSERT_NE(waiting, nullptr);
  EXPECT_FALSE(waiting->blockImage->Enabled());

  // The dynamite is next in column 0: one ball sets it off and everything breakable goes,
  // the waiting block and the shut toggle included.
  s.Fire(90);
  ASSERT_TRUE(s.RunUntilSettled());
  EXPECT_EQ(s.CurrentPhase(), Phase::Win);
  EXPECT_EQ(gd.DestroyedBlock, 3 + 5);
  EXPECT_EQ(gd.NowPoint, 45 + 10 + 15 + 20 + 25 + 30) << "a fresh combo in the new volley";
  EXPECT_EQ(bm->CountBlock(), 0);
}

TEST(BlockPlayTest, BlocksAboveTheCeilingAreOutOfReach) {
  // The ceiling is the top of row 5. A square a stage file puts on the buffer row above it is
  // shown but cannot be hit, even by balls touching the ceiling right under it, until it has
  // stepped down; a dynamite centred there reaches down into row 5 and can be.
  PlaySession s;
  ASSERT_TRUE(s.OpenStageText(
      StageJson().Balls(3).Block(0, 9, 0, 6).Block(20, 9, 4, 6).Block(0, 9, -5, -3).Text(), 1));
  ASSERT_TRUE(s.RunUntilPhase(Phase::WaitForShoot));
  BlockManager* bm = s.Blocks();
  BlockScript* above = At(bm, 0, 6);
  BlockScript* dynamite = At(bm, 4, 6);
  ASSERT_NE(above, nullptr);
  ASSERT_NE(dynamite, nullptr);
  EXPECT_TRUE(above->blockImage->Enabled());
  EXPECT_FALSE(above->InBallReach());
  EXPECT_FALSE(testing_blocks::ColliderOn(*above));
  EXPECT_TRUE(dynamite->InBallReach());
  EXPECT_TRUE(testing_blocks::ColliderOn(*dynamite));

  s.Fire(90);  // straight up to the ceiling under the square, three times
  ASSERT_TRUE(s.RunUntilSettled());
  ASSERT_EQ(s.CurrentPhase(), Phase::WaitForShoot);
  EXPECT_EQ(above->GetCurLife(), 9);
  EXPECT_EQ(above->yPos, 5) << "stepped down into the play area";
  EXPECT_TRUE(testing_blocks::ColliderOn(*above));
  s.Fire(90);
  ASSERT_TRUE(s.RunUntilSettled());
  EXPECT_EQ(above->GetCurLife(), 6);
}

TEST(BlockPlayTest, GroupSquareThenDynamiteClearsTheField) {
  PlayMixedStage();
}

}  // namespace
}  // namespace game
