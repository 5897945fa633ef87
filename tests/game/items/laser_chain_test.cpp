// Destroyed laser, bomb and coin blocks firing into the field: chains resolve inside the pass
// that started them, in child order, and a coin block's coin is worth one coin.
#include <gtest/gtest.h>

#include "game/items/ItemField.h"

namespace game {
namespace {

using testing_items::ItemField;

TEST(LaserChainTest, CrossBlockFiresAcrossThenDownAndChainsNestInside) {
  ItemField f;
  // The cross has a single life, so the one hit below destroys it, while the other blocks have
  // nine and can fall only to beams that destroy outright.
  BlockScript* cross = f.Block(BlockType::LaserVH, 0, 0, 1);
  BlockScript* column = f.Block(BlockType::LaserV, 3, 0, 9);
  BlockScript* laterOnRow = f.Block(BlockType::Square, -4, 0, 9);
  BlockScript* belowColumn = f.Block(BlockType::Square, 3, -5, 9);
  BlockScript* aboveCross = f.Block(BlockType::Square, 0, 4, 9);
  // Cell (2, 3) is off row 0 and off columns 0 and 3, so none of the three beams crosses it.
  BlockScript* spared = f.Block(BlockType::Square, 2, 3, 9);
  f.Place();
  cross->AddCurLife(-1);
  for (BlockScript* b : {cross, column, laterOnRow, belowColumn, aboveCross})
    EXPECT_FALSE(b->GetIsAlive()) << b->xPos << "," << b->yPos;
  EXPECT_TRUE(spared->GetIsAlive());
  // The row first; the column block it kills fires before the cross's own column.
  auto effects = f.Effects();
  ASSERT_EQ(effects.size(), 3u);
  EXPECT_EQ(effects[0]->laserType, LaserType::H);
  EXPECT_EQ(effects[1]->laserType, LaserType::V);
  // 195 is column 3 times the 65-unit cell, which marks this vertical beam as the column block's;
  // the cross's own stands at x 0.
  EXPECT_EQ(effects[1]->GetNode()->LocalPosition().x, 195);
  EXPECT_EQ(effects[2]->laserType, LaserType::V);
  EXPECT_EQ(effects[2]->GetNode()->LocalPosition().x, 0);
}

TEST(LaserChainTest, BeamThroughABombBlockSetsOffItsBlast) {
  ItemField f;
  BlockScript* bomb = f.Block(BlockType::Bomb, 2, -2, 9);
  BlockScript* nearBomb = f.Block(BlockType::Square, 3, -3, 9);
  BlockScript* farFromBomb = f.Block(BlockType::Square, 4, -4, 9);
  f.Place();
  // -130 / 65 gives row -2, the bomb's row. The beam stands in column -2, so the second effect at
  // x 130 can only be the blast, centred on the bomb's own cell.
  LaserScript::CreateLaser(-130, -130, LaserType::H);
  EXPECT_FALSE(bomb->GetIsAlive());
  EXPECT_FALSE(nearBomb->GetIsAlive());
  EXPECT_TRUE(farFromBomb->GetIsAlive());
  auto effects = f.Effects();
  ASSERT_EQ(effects.size(), 2u);
  EXPECT_EQ(effects[1]->GetNode()->LocalPosition(), (engine::Vec3{130, -130, 0}));
}

TEST(LaserChainTest, BlockBeamsBreakShutTogglesThatItemLasersCannot) {
  ItemField f;
  BlockScript* shut = f.Block(BlockType::ToggleOff, 2, 1, 4);
  ASSERT_FALSE(shut->GetBreakable());
  ItemScript* itemLaser = f.Item(ItemType::LaserH, -3, 1);
  f.Place();
  // The item laser must go first, since the block beam that follows destroys the toggle and would
  // leave no life to compare.
  itemLaser->UseItem(f.Ball());
  EXPECT_EQ(shut->GetCurLife(), 4) << "an item laser's life is an ordinary hit";
  LaserScript::CreateLaser(0, 65, LaserType::H);
  EXPECT_FALSE(shut->GetIsAlive()) << "a block beam breaks through";
}

TEST(LaserChainTest, CoinBlockReleasesACoinWorthOneCoin) {
  ItemField f;
  BlockScript* coinBlock = f.Block(BlockType::ItemCoin, -1, 2, 1);
  f.Place();
  coinBlock->AddCurLife(-1);
  // The wait ends only on a balance of exactly 501, so a payment that jumps past that value fails
  // at the limit.
  ASSERT_TRUE(f.RunUntil([&] { return profile::GameData::Instance().Coin() == 501; }, 240));
  EXPECT_EQ(f.items->ChildCount(), 0);
  EXPECT_EQ(f.overlay->GetNode()->ChildCount(), 0) << "the coin is gone once it has landed";
}

}  // namespace
}  // namespace game
