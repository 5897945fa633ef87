// The step-down after a volley: every block and item moves by the step the turn controller
// chose, pushing what lies below, held by what cannot move, skipping the buffer row; blocks
// that end in the waiting area stay hidden and cannot be hit.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "game/blocks/BlockField.h"

namespace game {
namespace {

using testing_blocks::BlockField;
using testing_blocks::BodyShown;
using testing_blocks::ColliderOn;

// Lies outside the rows used in the table, so it cannot be mistaken for an expected row.
constexpr int kGone = 99;  // the piece is removed by the step

enum class Kind { Block, Item, UsedItem };

// One int holds either enum's value, and kind tells which one to cast it back to. A row built with
// the wrong helper would silently name another piece.
struct Piece {
  Kind kind;
  int type;  ///< BlockType or ItemType value
  int x, y;
  int expectY;
};

constexpr int kSq = static_cast<int>(BlockType::Square);
constexpr int kIron = static_cast<int>(BlockType::Iron);
constexpr int kFixed = static_cast<int>(BlockType::Fixed);
constexpr int kSkill = static_cast<int>(BlockType::Skill);
constexpr int kDyn = static_cast<int>(BlockType::Dynamite);
constexpr int kLight = static_cast<int>(BlockType::LightBlock);
constexpr int kBall1 = static_cast<int>(ItemType::Ball1);
constexpr int kLaser = static_cast<int>(ItemType::LaserH);

Piece B(int type, int x, int y, int expectY) {
  return {Kind::Block, type, x, y, expectY};
}
Piece I(int type, int x, int y, int expectY) {
  return {Kind::Item, type, x, y, expectY};
}
// The expected row is the starting row, since spent items do not step. A laser is used because it
// stays on the field after use, where a ball item would be removed at once.
Piece Used(int x, int y) {
  return {Kind::UsedItem, kLaser, x, y, y};
}

struct Case {
  std::string name;
  int step;  ///< as the turn controller computes it from the lowest block
  std::vector<Piece> pieces;
};

const std::vector<Case>& Cases() {
  // A piece that starts on row 7 or above and comes down to row 6 or below lands one row lower
  // than plain addition gives, because row 6 is the buffer. From row 10 by -7: 3 becomes 2. From
  // row 9 by -3: 6 becomes 5. From row 8 by -1 it stays waiting on 7. Held pieces keep their row,
  // whatever the step.
  static const std::vector<Case> cases = {
      {"lowest on row 10 comes to row 2", -7, {B(kSq, 0, 10, 2), B(kSq, 1, 12, 4)}},
      {"lowest on row 7 comes to row 2, row 8 to row 3", -4, {B(kSq, 0, 7, 2), B(kSq, 1, 8, 3)}},
      {"lowest on row 5: a block from row 9 skips the buffer row",
       -3,
       {B(kSq, 0, 5, 2), B(kSq, 1, 9, 5)}},
      {"lowest on row 1: one row", -1, {B(kSq, 0, 1, 0), B(kSq, 3, 4, 3)}},
      {"a column pushed from its top block",
       -1,
       {B(kSq, 0, 3, 2), B(kSq, 0, 2, 1), B(kSq, 0, 1, 0)}},
      {"row 7 down one lands on row 5; row 8 stays waiting",
       -1,
       {B(kSq, 0, 7, 5), B(kSq, 1, 8, 7)}},
      {"iron holds its column, other columns move",
       -1,
       {B(kSq, 0, 3, 3), B(kSq, 0, 2, 2), B(kSq, 0, 1, 1), B(kIron, 0, 0, 0), B(kSq, 2, 3, 2)}},
      {"a fixed block holds its column", -1, {B(kSq, 0, 1, 1), B(kFixed, 0, 0, 0)}},
      {"dynamite held by iron under an outer column", -1, {B(kDyn, 0, 3, 3), B(kIron, 1, 1, 1)}},
      {"dynamite pushes a square under an outer column", -1, {B(kDyn, 0, 3, 2), B(kSq, 1, 1, 0)}},
      {"dynamite ignores iron beside its footprint", -1, {B(kDyn, 0, 3, 2), B(kIron, 2, 1, 1)}},
      {"a light block is not held by its own footprint", -1, {B(kLight, 0, 3, 2), B(kSq, 0, 1, 0)}},
      {"iron on the bottom line is removed", -1, {B(kIron, 0, -8, kGone), B(kSq, 1, -6, -7)}},
      {"a skill block vanishes at its first step-down", -1, {B(kSkill, 0, 0, kGone)}},
      {"a skill block never holds a block", -1, {B(kSq, 2, -7, -8), B(kSkill, 2, -8, kGone)}},
      {"a used item under a block does not stop it", -1, {B(kSq, 0, 1, 0), Used(0, 0)}},
      {"an unused item under a block is pushed down", -1, {B(kSq, 0, 1, 0), I(kBall1, 0, 0, -1)}},
      {"an item that cannot move stops the block",
       -1,
       {B(kSq, 0, 2, 2), I(kBall1, 0, 1, 1), B(kIron, 0, 0, 0)}},
      {"an item from row 7 down one lands on row 5", -1, {I(kBall1, 0, 7, 5)}},
      {"an item from row 7 down two lands on row 4", -2, {I(kBall1, 0, 7, 4)}},
      {"an item from row 9 down one stays waiting", -1, {I(kBall1, 0, 9, 8)}},
      // A step of several rows passes over the cells between: what cannot move there holds
      // the block (or item) above it, as a step of one row at a time would.
      {"a block held in the waiting area stays hidden there",
       -1,
       {B(kSq, 0, 7, 7), B(kIron, 0, 5, 5), B(kSq, 2, 4, 3)}},
      {"iron holds a block that a longer step would carry past it",
       -2,
       {B(kIron, 0, 4, 4), B(kSq, 0, 5, 5), B(kSq, 2, 5, 3)}},
      {"a fixed block holds a block coming down from the waiting area",
       -3,
       {B(kFixed, 0, 5, 5), B(kSq, 0, 8, 8), B(kSq, 1, 8, 4)}},
      {"an item cannot be carried past an iron block", -2, {B(kIron, 0, 4, 4), I(kBall1, 0, 5, 5)}},
      {"blocks on the way step along", -2, {B(kSq, 0, 4, 2), B(kSq, 0, 5, 3)}},
      {"an unused item on the way steps along", -3, {B(kSq, 0, 5, 2), I(kBall1, 0, 4, 1)}},
      {"a used item on the way is passed over", -3, {B(kSq, 0, 5, 2), Used(0, 4)}},
      {"items step with the blocks across the buffer row",
       -4,
       {B(kSq, 0, 7, 2), I(kBall1, 1, 8, 3)}},
  };
  return cases;
}

// The parameter is an index into Cases(), so the test body and the naming function read the same
// row.
class StepDownTest : public ::testing::TestWithParam<size_t> {};

TEST_P(StepDownTest, PiecesEndOnTheirRows) {
  const Case& c = Cases()[GetParam()];
  SCOPED_TRACE(c.name);
  BlockField f;
  // Handles instead of raw pointers, because the step may destroy a piece; the handle then tests
  // false instead of dangling.
  std::vector<engine::Handle<BlockScript>> blocks;
  std::vector<engine::Handle<ItemScript>> items;
  for (const Piece& p : c.pieces) {
    if (p.kind == Kind::Block) {
      BlockScript* b = f.Block(static_cast<BlockType>(p.type), p.x, p.y);
      ASSERT_NE(b, nullptr);
      blocks.emplace_back(b);
      // An empty handle keeps both lists as long as the piece list, so index i means the same
      // piece in all three.
      items.emplace_back();
    } else {
      ItemScript* it = f.Item(static_cast<ItemType>(p.type), p.x, p.y);
      ASSERT_NE(it, nullptr);
      items.emplace_back(it);
      blocks.emplace_back();
    }
  }
  f.Place();
  f.ExpectValid();
  // Items are spent after the placement and before the step, so they stand on their cells first
  // and meet the step already used.
  for (size_t i = 0; i < c.pieces.size(); ++i)
    if (c.pieces[i].kind == Kind::UsedItem) items[i]->UseItem(nullptr);

  f.StepDown(c.step);

  for (size_t i = 0; i < c.pieces.size(); ++i) {
    const Piece& p = c.pieces[i];
    SCOPED_TRACE("piece " + std::to_string(i));
    if (p.kind == Kind::Block) {
      if (p.expectY == kGone) {
        EXPECT_FALSE(blocks[i]) << "still on the field";
        // Leaves before the handle is dereferenced; a removed block has no row or position left to
        // check.
        continue;
      }
      ASSERT_TRUE(blocks[i]);
      const BlockScript& b = *blocks[i];
      EXPECT_EQ(b.xPos, p.x);
      EXPECT_EQ(b.yPos, p.expectY);
      // Compared exactly, which holds only once the slide is over: the step-down has to be settled
      // by the time it returns.
      EXPECT_EQ(b.GetNode()->LocalPosition().y, 65.0f * p.expectY);
      // Drawing and collision change together at the edge of the waiting area. A block held on row
      // 7 must stay hidden even though its step would have brought it into play.
      EXPECT_EQ(BodyShown(b), p.expectY < 7);
      EXPECT_EQ(ColliderOn(b), p.expectY < 7);
    } else {
      ASSERT_TRUE(items[i]);
      const ItemScript& it = *items[i];
      EXPECT_EQ(it.xPos, p.x);
      EXPECT_EQ(it.yPos, p.expectY);
      EXPECT_EQ(it.GetNode()->LocalPosition().y, 65.0f * p.expectY);
      EXPECT_EQ(it.typeImage->Enabled(), p.expectY <= 6);
    }
  }
  f.ExpectValid();
}

std::string CaseName(const ::testing::TestParamInfo<size_t>& info) {
  std::string name;
  for (char ch : Cases()[info.param].name)
    name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

// The end of the range is exclusive and follows the table's size, so a new row becomes a test
// without a change here.
INSTANTIATE_TEST_SUITE_P(Table, StepDownTest, ::testing::Range<size_t>(0, Cases().size()),
                         CaseName);

// Each block takes one unforced step per frame: a second call in the same frame is ignored.
TEST(StepDownFrameTest, OneStepPerFrame) {
  BlockField f;
  BlockScript* b = f.Block(BlockType::Square, 0, 3);
  f.Place();
  f.blocks->MoveBlocks(0, -1, false);
  // Ignored because the block has already stepped in this frame: it stands on row 2, not 1.
  // Settling lets frames pass, after which the same call works again.
  f.blocks->MoveBlocks(0, -1, false);
  EXPECT_EQ(b->yPos, 2);
  ASSERT_TRUE(f.Settle());
  f.blocks->MoveBlocks(0, -1, false);
  EXPECT_EQ(b->yPos, 1);
}

// The stage start places everything with force: immovable blocks too, no pushing, no toggles.
TEST(StepDownFrameTest, ForcedPlacementSitsOnCells) {
  BlockField f;
  BlockScript* iron = f.Block(BlockType::Iron, 0, 0);
  BlockScript* waiting = f.Block(BlockType::Square, 1, 9);
  BlockScript* toggle = f.Block(BlockType::ToggleOff, 2, 0);
  ItemScript* item = f.Item(ItemType::Coin, 3, 8);
  EXPECT_FALSE(ColliderOn(*waiting)) << "created in the waiting area";
  // A step of zero with force: each piece must stay on the row it was created on, while the
  // waiting ones get their hidden state.
  f.Place();
  EXPECT_EQ(iron->yPos, 0);
  EXPECT_EQ(waiting->yPos, 9);
  EXPECT_FALSE(BodyShown(*waiting));
  EXPECT_FALSE(ColliderOn(*waiting));
  // The toggle block starts in its off state and must still be in it, as a forced move does not
  // count as a turn.
  EXPECT_FALSE(toggle->GetBreakable());
  EXPECT_EQ(item->yPos, 8);
  EXPECT_FALSE(item->typeImage->Enabled());
  f.ExpectValid();
}

}  // namespace
}  // namespace game
