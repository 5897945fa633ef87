// The item container and the placement side of items: creation on a cell with the kind's
// sprite, lookup, collection, removal after a volley, and the sliding rules of items.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "game/blocks/BlockField.h"
#include "game/field/BallManager.h"
#include "game/field/BallScript.h"

namespace game {
namespace {

using testing_blocks::BlockField;

// The cells straddle the edge of the waiting area: row 6 must still show its sprite and row 7 must
// not, which pins the boundary between them.
TEST(ItemPlacementTest, CreatedOnItsCellWithItsSprite) {
  BlockField f;
  struct Case {
    ItemType type;
    int x, y;
    const char* sprite;
    const char* particle;  ///< switched on for wormholes
  } cases[] = {
      {ItemType::LaserX, -5, -7, "ITEM_LASER_X", nullptr},
      {ItemType::WormholeIn, 0, 2, "ITEM_WORMHOLE_IN", "Particle_WormholeIn"},
      {ItemType::WormholeOut, 1, 2, "ITEM_WORMHOLE_OUT", "Particle_WormholeOut"},
      {ItemType::SpringL, 2, 6, "ITEM_SPRINGL", nullptr},
      {ItemType::Ball3, 3, 7, "ITEM_BALL3", nullptr},
      {ItemType::Shock, 5, 11, "ITEM_SHOCK", nullptr},
  };
  for (const Case& c : cases) {
    ItemScript* it = f.Item(c.type, c.x, c.y);
    ASSERT_NE(it, nullptr);
    SCOPED_TRACE(c.sprite);
    EXPECT_EQ(it->GetPos(), (engine::Vec2{float(c.x), float(c.y)}));
    // A cell is 65 units wide and high with cell (0, 0) at the origin, so (-5, -7) sits at (-325,
    // -455).
    EXPECT_EQ(it->GetNode()->LocalPosition(), (engine::Vec3{65.0f * c.x, 65.0f * c.y, 0}));
    EXPECT_EQ(it->GetBindCode(), -1);
    EXPECT_FALSE(it->GetIsUsed());
    EXPECT_EQ(it->typeImage->sprite, c.sprite);
    EXPECT_EQ(it->typeImage->Enabled(), c.y <= 6) << "hidden in the waiting area";
    for (const char* p : {"Particle_WormholeIn", "Particle_WormholeOut"})
      EXPECT_EQ(it->GetNode()->Find(p)->ActiveSelf(), c.particle && std::string(p) == c.particle);
    for (const char* beam : {"LaserH", "LaserV", "LaserX", "Bomb"})
      EXPECT_FALSE(it->GetNode()->Find(beam)->ActiveSelf());
    EXPECT_EQ(it->GetNode()->GetComponent<engine::Collider>()->tag, "Item");
  }
  EXPECT_EQ(f.items->ChildCount(), 6);
  EXPECT_EQ(f.items->GetChildScript(1)->GetItemType(), ItemType::WormholeIn);
}

TEST(ItemPlacementTest, SceneItemTakesItsCellFromItsPosition) {
  BlockField f;
  auto node = content::BuildItemTemplate();
  // -100 / 65 is about -1.54 and 140 / 65 about 2.15. Rounding down instead of toward zero would
  // give column -2.
  node->SetLocalPosition(-100, 140);  // truncated toward zero: column -1, row 2
  // The node is added directly, without the field helper that passes a cell, so the item has to
  // work out its column and row from its position as it joins.
  ItemScript* it = f.items->GetNode()->AddChild(std::move(node))->GetComponent<ItemScript>();
  EXPECT_EQ(it->xPos, -1);
  EXPECT_EQ(it->yPos, 2);
}

TEST(ItemPlacementTest, LookupFindsTheFirstItemUsedOrNot) {
  BlockField f;
  ItemScript* first = f.Item(ItemType::LaserH, 0, 0);
  f.Item(ItemType::LaserV, 0, 0);
  ItemScript* other = f.Item(ItemType::Bomb, 1, 0);
  // Spending the first item must not make the lookup skip to the second one on the same cell; the
  // order in the container decides.
  first->UseItem(nullptr);
  EXPECT_EQ(f.items->GetItemByPos(0, 0), first);
  EXPECT_EQ(f.items->GetItemByPos(1, 0), other);
  EXPECT_EQ(f.items->GetItemByPos(2, 0), nullptr);
}

// What a cell lookup finds, by scanning every item in the container's order.
ItemScript* ScanForItem(const ItemManager& items, int x, int y) {
  // The reference the cell index is tested against: slow, but independent of the index. Children
  // that yield no item script are skipped, and the first match wins.
  for (int i = 0; i < items.ChildCount(); ++i)
    if (ItemScript* it = items.GetChildScript(i); it && it->xPos == x && it->yPos == y) return it;
  return nullptr;
}

void ExpectItemLookupsExact(const BlockField& f, const std::string& when) {
  SCOPED_TRACE(when);
  // Reaches beyond the columns -5 to 5 that the test fills, so cells that must come back empty are
  // checked as well. A failed ASSERT here leaves this helper, not the test that called it.
  for (int x = -7; x <= 7; ++x)
    for (int y = -12; y <= 14; ++y)
      ASSERT_EQ(f.items->GetItemByPos(x, y), ScanForItem(*f.items, x, y)) << x << ", " << y;
  std::string problem;
  EXPECT_TRUE(f.items->Validate(&problem)) << problem;
}

TEST(ItemPlacementTest, CellIndexAgreesWithAScanThroughEveryChange) {
  // Items sharing cells, pushed by blocks, used, collected (coins fly to the overlay layer),
  // moved up by the skill, through step-downs.
  const ItemType kinds[] = {ItemType::LaserH, ItemType::SpringU, ItemType::Coin,
                            ItemType::Ball1,  ItemType::Bomb,    ItemType::Shock};
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    // One generator drives every choice in a run, so a seed named in a failure message replays it.
    // Adding or reordering draws changes the field of each seed.
    engine::Random r(seed);
    BlockField f;
    f.EffectLayer();
    f.field->CreateChild("Overlay")->AddComponent<ParticleManager>()->order = 1;
    f.field->CreateChild("BallManager")->AddComponent<BallManager>();
    for (int n = 0; n < 25; ++n) f.Block(BlockType::Square, r.Range(-5, 6), r.Range(-4, 12), 9);
    // The upper bound of Range is exclusive: 0 to 6 indexes the six kinds, and -5 to 6 gives
    // columns -5 to 5.
    for (int n = 0; n < 40; ++n) f.Item(kinds[r.Range(0, 6)], r.Range(-5, 6), r.Range(-4, 12));
    f.Place();
    ExpectItemLookupsExact(f, "built, seed " + std::to_string(seed));
    for (int turn = 0; turn < 6; ++turn) {
      const std::string when = "seed " + std::to_string(seed) + " turn " + std::to_string(turn);
      // The count is read again on each pass, since using an item can take it out of the container
      // while the loop runs.
      for (int i = 0; i < f.items->ChildCount(); ++i) {
        ItemScript* it = f.items->GetChildScript(i);
        if (!it) continue;
        if (r.Range(0, 6) == 0) it->UseItem(nullptr);
        if (r.Range(0, 10) == 0) it->Skill_MoveUp();
      }
      ExpectItemLookupsExact(f, when + " after the uses");
      f.Item(kinds[r.Range(0, 6)], r.Range(-5, 6), r.Range(7, 10));
      f.StepDown(-1);
      ExpectItemLookupsExact(f, when + " after the step-down");
      f.items->DeleteUsedItem();
      // Removed items leave the container with the next frame, so the lookups are compared after
      // it.
      f.Frame();
      ExpectItemLookupsExact(f, when + " after the removals");
    }
  }
}

TEST(ItemPlacementTest, ValidateFindsAnItemMovedBehindTheIndex) {
  BlockField f;
  ItemScript* it = f.Item(ItemType::LaserH, 0, 0);
  f.Place();
  ASSERT_TRUE(f.items->Validate());
  // A direct write changes the item but not the index, which is the mismatch Validate has to
  // report.
  it->yPos = 3;  // not through a move: the cell index still has it on (0, 0)
  std::string why;
  EXPECT_FALSE(f.items->Validate(&why));
  EXPECT_NE(why.find("not filed under its cell"), std::string::npos) << why;
  f.StepDown(-1);  // every step-down files the container anew
  EXPECT_TRUE(f.items->Validate(&why)) << why;
  // The written row 3 counts as the true one: the step takes it to row 2, and the rebuilt index
  // finds it there.
  EXPECT_EQ(f.items->GetItemByPos(0, 2), it);
}

TEST(ItemUseTest, CollectingAndSpending) {
  struct Case {
    ItemType type;
    int balls;     ///< extra balls for the next volley
    bool removed;  ///< leaves the field at once
    bool used;
  } cases[] = {
      {ItemType::Ball1, 1, true, true},    {ItemType::Ball2, 2, true, true},
      {ItemType::Ball3, 3, true, true},    {ItemType::Coin, 0, false, true},  // it flies off
      {ItemType::Shock, 0, true, true},    {ItemType::LaserVH, 0, false, true},
      {ItemType::SpringU, 0, false, true}, {ItemType::WormholeOut, 0, false, false},
  };
  for (const Case& c : cases) {
    // A field of its own for each case keeps the ball count of one case from adding to the next.
    BlockField f;
    BallManager* balls = f.field->CreateChild("BallManager")->AddComponent<BallManager>();
    ItemScript* it = f.Item(c.type, 0, 0);
    SCOPED_TRACE(ItemTypeName(c.type));
    it->UseItem(nullptr);
    EXPECT_EQ(balls->GetTmpBall(), c.balls);
    // Being destroyed shows at once, while the container's count is checked after a frame has
    // passed. The coin counts as used but keeps its node, unlike the ball items.
    EXPECT_EQ(it->GetNode()->IsDestroyed(), c.removed);
    EXPECT_EQ(it->GetIsUsed(), c.used);
    f.Frame();
    EXPECT_EQ(f.items->ChildCount(), c.removed ? 0 : 1);
  }
}

TEST(ItemUseTest, SlidingItemIgnoresBallsNotCollection) {
  BlockField f;
  engine::Node* ballNode = f.field->CreateChild("Balls")->CreateChild("Ball");
  // The ball stays inactive: it serves as a non-null argument, to tell a hit by a ball from a
  // collection with nullptr.
  ballNode->SetActive(false);
  BallScript* ball = ballNode->AddComponent<BallScript>();
  ItemScript* laser = f.Item(ItemType::LaserH, 0, 2);
  ItemScript* coin = f.Item(ItemType::Coin, 1, 2);
  f.Place();
  // Starts the slide without running a frame, so both items are still moving during the next
  // calls.
  f.items->MoveItems(0, -1, false);
  ASSERT_TRUE(laser->GetIsMove());
  laser->UseItem(ball);
  EXPECT_FALSE(laser->GetIsUsed());
  coin->UseItem(nullptr);
  EXPECT_TRUE(coin->GetIsUsed());
  ASSERT_TRUE(f.Settle());
  laser->UseItem(ball);
  EXPECT_TRUE(laser->GetIsUsed());
  // A spent item stays where it was triggered.
  f.StepDown(-1);
  // The slide took the laser from row 2 to row 1; once spent, it ignores the further step that
  // would bring it to row 0.
  EXPECT_EQ(laser->yPos, 1);
}

TEST(ItemRemovalTest, SpentItemsGoAfterTheVolley) {
  BlockField f;
  ItemScript* in = f.Item(ItemType::WormholeIn, 0, 0);
  ItemScript* out = f.Item(ItemType::WormholeOut, 3, 3);
  ItemScript* spentLaser = f.Item(ItemType::LaserV, 1, 0);
  ItemScript* freshLaser = f.Item(ItemType::LaserV, 2, 0);
  in->SetWormholeOut(out);
  in->SetWormholeOut(spentLaser);  // only an exit can be cached
  EXPECT_EQ(in->wormholeOut.Get(), out);
  in->UseItem(nullptr);
  spentLaser->UseItem(nullptr);
  f.items->DeleteUsedItem();
  EXPECT_TRUE(in->GetNode()->IsDestroyed());
  EXPECT_TRUE(out->GetNode()->IsDestroyed()) << "the entrance takes its exit along";
  EXPECT_TRUE(spentLaser->GetNode()->IsDestroyed());
  EXPECT_FALSE(freshLaser->GetNode()->IsDestroyed());
  f.Frame();
  // Four items were made and three removed: both wormholes and the spent laser. Deleting the exit
  // depends on the link cached above, as the exit itself was not used.
  EXPECT_EQ(f.items->ChildCount(), 1);

  f.Item(ItemType::Bomb, 4, 4);
  f.Item(ItemType::Bomb, 4, 4);
  f.Item(ItemType::Bomb, 4, 3);
  // Two bombs share this cell and both must go, while the one a row lower stays: 1 + 3 - 2 leaves
  // 2.
  f.items->DeleteItemByPos(4, 4);
  f.Frame();
  EXPECT_EQ(f.items->ChildCount(), 2);
  f.items->DeleteAllItem();
  f.Frame();
  EXPECT_EQ(f.items->ChildCount(), 0);
}

TEST(ItemSlideTest, ShockChargeDropsToAFreeCell) {
  BlockField f;
  f.Block(BlockType::Square, 2, 0);
  f.Block(BlockType::Square, 2, -1);
  f.Item(ItemType::LaserH, 2, -2);
  // Placed before the shocks exist, so the forced placement settles the obstacles alone.
  f.Place();
  ItemScript* shock = f.Item(ItemType::Shock, 2, 0);
  ItemScript* onFreeCell = f.Item(ItemType::Shock, 3, 0);
  // The flag set by hand starts the search for a free cell. Rows 0 and -1 hold blocks and row -2
  // an item, so the first shock ends on row -3; nothing blocks column 3, so the second stays.
  shock->movePos = true;
  onFreeCell->movePos = true;
  ASSERT_TRUE(f.Settle());
  EXPECT_EQ(shock->yPos, -3);
  EXPECT_EQ(shock->GetNode()->LocalPosition().y, -3 * 65.0f);
  EXPECT_EQ(onFreeCell->yPos, 0);
}

TEST(ItemSlideTest, SlidesATenthOfTheWayEachFrame) {
  BlockField f;
  ItemScript* it = f.Item(ItemType::Ball1, 0, 2);
  f.Place();
  f.items->MoveItems(0, -2, false);
  f.Frame();
  // Each frame covers a tenth of the distance left, not of the whole way: 130 loses 13, then 117
  // loses 11.7.
  EXPECT_NEAR(it->GetNode()->LocalPosition().y, 130 - 13, 1e-3);
  f.Frame();
  EXPECT_NEAR(it->GetNode()->LocalPosition().y, 117 - 11.7, 1e-3);
  ASSERT_TRUE(f.Settle());
  // Tenths of a shrinking rest would not arrive by themselves, so the exact zero shows that the
  // slide snaps onto its target when it ends.
  EXPECT_EQ(it->GetNode()->LocalPosition().y, 0);
  EXPECT_FALSE(it->GetIsMove());
}

}  // namespace
}  // namespace game
