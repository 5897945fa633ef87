// Beams and blasts of laser and bomb blocks: what each destroys or chips, where its node
// stands, its sound, its removal when the flash ends, and the revive's three beams.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "game/items/ItemField.h"

namespace game {
namespace {

using testing_items::CountPlayed;
using testing_items::ItemField;

TEST(LaserBeamTest, HorizontalBeamDestroysItsRowAndChipsDynamiteBesideIt) {
  ItemField f;
  BlockScript* weak = f.Block(BlockType::Square, -1, 3, 1);
  BlockScript* strong = f.Block(BlockType::Square, 1, 3, 50);
  // The life of 999 shows that the beam destroys whatever life is left instead of taking off a
  // fixed amount.
  BlockScript* huge = f.Block(BlockType::Circle, 3, 3, 999);
  BlockScript* iron = f.Block(BlockType::Iron, 5, 3, 10);
  BlockScript* below = f.Block(BlockType::Square, 0, 2, 5);
  BlockScript* nextRow = f.Block(BlockType::Dynamite, -4, 4, 5);
  BlockScript* twoRows = f.Block(BlockType::Dynamite, 2, 5, 5);
  f.Place();
  // Called before the beam with its result unused, so that the count read afterwards is the beam's
  // own sound.
  CountPlayed("Laser");
  LaserScript* beam = LaserScript::CreateLaser(0, 195, LaserType::H);
  ASSERT_NE(beam, nullptr);
  for (BlockScript* b : {weak, strong, huge}) EXPECT_FALSE(b->GetIsAlive());
  EXPECT_TRUE(iron->GetIsAlive()) << "iron takes no damage";
  EXPECT_EQ(below->GetCurLife(), 5);
  EXPECT_EQ(nextRow->GetCurLife(), 4) << "dynamite one row away loses one life";
  EXPECT_EQ(twoRows->GetCurLife(), 5) << "two rows away it is not reached";
  EXPECT_EQ(CountPlayed("Laser"), 1);
  EXPECT_EQ(beam->GetNode()->Parent(), f.effects->GetNode());
  EXPECT_EQ(beam->GetNode()->LocalPosition(), (engine::Vec3{0, 195, 0}));
  EXPECT_EQ(beam->GetNode()->LocalRotation(), 0);
}

// The beam at x 130 is in column 2. Unlike a horizontal beam, which only chips dynamite in the
// next row, it destroys dynamite in columns 1 and 3 as well as its own, and leaves columns 0 and 4
// at full life.
TEST(LaserBeamTest, VerticalBeamDestroysDynamiteOneColumnAway) {
  struct Case {
    int column;
    bool destroyed;
  } cases[] = {{1, true}, {3, true}, {2, true}, {4, false}, {0, false}};
  for (const Case& c : cases) {
    // Each case gets a new field, because a beam from the case before would already have destroyed
    // or spared its own block.
    ItemField f;
    BlockScript* dynamite = f.Block(BlockType::Dynamite, c.column, -2, 5);
    f.Place();
    LaserScript::CreateLaser(130, -130, LaserType::V);
    EXPECT_EQ(dynamite->GetIsAlive(), !c.destroyed) << "dynamite in column " << c.column;
    if (!c.destroyed) {
      EXPECT_EQ(dynamite->GetCurLife(), 5);
    }
  }
}

// All but one of the blocks share the beam's column. Those in rows -8 and 5 are destroyed and
// those in rows 7 and 11 are left alive, so the beam's reach upward is limited even though its
// line goes on.
TEST(LaserBeamTest, BlocksAboveRowSixAreNeverHit) {
  ItemField f;
  BlockScript* low = f.Block(BlockType::Square, 0, -8, 40);
  BlockScript* top = f.Block(BlockType::Square, 0, 5, 40);
  BlockScript* waiting = f.Block(BlockType::Square, 0, 7, 40);
  BlockScript* far = f.Block(BlockType::Square, 0, 11, 40);
  BlockScript* aside = f.Block(BlockType::Square, 1, 0, 40);
  f.Place();
  LaserScript* beam = LaserScript::CreateLaser(0, 0, LaserType::V);
  EXPECT_FALSE(low->GetIsAlive());
  EXPECT_FALSE(top->GetIsAlive());
  EXPECT_TRUE(waiting->GetIsAlive());
  EXPECT_TRUE(far->GetIsAlive());
  EXPECT_EQ(aside->GetCurLife(), 40);
  EXPECT_EQ(beam->GetNode()->LocalPosition(), (engine::Vec3{0, 0, 0}));
  // A vertical beam is the same node turned by 90 degrees, standing at the point it was given
  // rather than at the middle of its drawn stretch.
  EXPECT_EQ(beam->GetNode()->LocalRotation(), 90);
}

// The column is x / 65 with the fraction dropped: -129.9 gives -1.998 and so column -1, where
// rounding or flooring would give -2. Column 0 therefore takes in both -64.9 and 64.9.
TEST(LaserBeamTest, CellIsTheCoordinateTruncatedTowardZero) {
  struct Case {
    float x;
    int column;  ///< the column destroyed
  } cases[] = {{-129.9f, -1}, {-64.9f, 0}, {64.9f, 0}, {130, 2}, {-325, -5}};
  for (const Case& c : cases) {
    ItemField f;
    std::vector<BlockScript*> row;
    for (int x = -5; x <= 5; ++x) row.push_back(f.Block(BlockType::Square, x, -1, 3));
    f.Place();
    LaserScript::CreateLaser(c.x, 0, LaserType::V);
    // Columns run from -5 to 5, so adding 5 turns one into an index. Checking the whole row also
    // shows that no neighbour is hit.
    for (int x = -5; x <= 5; ++x)
      EXPECT_EQ(row[x + 5]->GetIsAlive(), x != c.column) << "beam at " << c.x << ", column " << x;
  }
}

// The beam's cell is (1, 1), so the three destroyed blocks lie at offsets (2, 2), (-2, -2) and (2,
// -2). The dynamite is at (-4, -5), one cell off the diagonal, and is chipped.
TEST(LaserBeamTest, DiagonalBeamDrawsBothDiagonalsAndPlaysTwice) {
  ItemField f;
  BlockScript* upRight = f.Block(BlockType::Square, 3, 3, 9);
  BlockScript* downLeft = f.Block(BlockType::Square, -1, -1, 9);
  BlockScript* downRight = f.Block(BlockType::Square, 3, -1, 9);
  BlockScript* offLine = f.Block(BlockType::Square, 2, 1, 9);
  BlockScript* dynamite = f.Block(BlockType::Dynamite, -3, -4, 9);
  f.Place();
  CountPlayed("Laser");
  LaserScript* beam = LaserScript::CreateLaser(65, 65, LaserType::X);
  for (BlockScript* b : {upRight, downLeft, downRight}) EXPECT_FALSE(b->GetIsAlive());
  EXPECT_EQ(offLine->GetCurLife(), 9);
  // A single life lost, although two diagonals are drawn: the XC child adds a picture and a sound
  // but no second round of damage.
  EXPECT_EQ(dynamite->GetCurLife(), 8);
  EXPECT_EQ(CountPlayed("Laser"), 2) << "the second diagonal plays its own sound";
  engine::Node* node = beam->GetNode();
  EXPECT_EQ(node->LocalPosition(), (engine::Vec3{65, 65, 0}));
  EXPECT_EQ(node->LocalRotation(), 45);
  // The second diagonal is a child of the first beam's node, found by its LaserScript because the
  // node may have other children for the drawing.
  LaserScript* cross = nullptr;
  for (const auto& child : node->Children())
    if (auto* l = child->GetComponent<LaserScript>()) cross = l;
  ASSERT_NE(cross, nullptr);
  EXPECT_EQ(cross->laserType, LaserType::XC);
  EXPECT_EQ(cross->GetNode()->LocalPosition(), (engine::Vec3{0, 0, 0}));
  // The scene rotation includes the parent's 45 degrees, so the child itself is turned by a
  // further 90.
  EXPECT_EQ(cross->GetNode()->SceneRotation(), 135);
}

TEST(LaserBeamTest, BlastDestroysItsNineCellsAndChipsBigBlocksAround) {
  ItemField f;
  BlockScript* corner = f.Block(BlockType::Square, 1, 1, 30);
  BlockScript* side = f.Block(BlockType::Square, -1, 0, 30);
  BlockScript* outside = f.Block(BlockType::Square, 2, 0, 30);
  BlockScript* dynamite = f.Block(BlockType::Dynamite, -2, 2, 30);
  f.Place();
  CountPlayed("Laser");
  LaserScript* bomb = LaserScript::CreateBomb(0, 0);
  EXPECT_FALSE(corner->GetIsAlive());
  EXPECT_FALSE(side->GetIsAlive());
  EXPECT_EQ(outside->GetCurLife(), 30);
  EXPECT_EQ(dynamite->GetCurLife(), 29);
  EXPECT_EQ(CountPlayed("Laser"), 1);
  EXPECT_EQ(bomb->laserType, LaserType::B);
  auto* anim = bomb->GetNode()->GetComponent<engine::Animator>();
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->CurrentState(), LaserScript::BOMB_STATE);
  // A handle reads as empty once its node is gone, which a raw pointer could not show, so the wait
  // below can test it after the blast has been removed.
  engine::Handle<engine::Node> node = bomb->GetNode();
  EXPECT_TRUE(f.RunUntil([&] { return !node; }, 120)) << "the blast removes itself";
}

// CreateLaser looks up damage by beam type, and the blast type has no line to hit, so the block
// under it keeps its three lives.
TEST(LaserBeamTest, BlastTypeAsABeamOnlySounds) {
  ItemField f;
  BlockScript* b = f.Block(BlockType::Square, 0, 0, 3);
  f.Place();
  CountPlayed("Laser");
  LaserScript::CreateLaser(0, 0, LaserType::B);
  EXPECT_EQ(b->GetCurLife(), 3);
  EXPECT_EQ(CountPlayed("Laser"), 1);
}

TEST(LaserBeamTest, BeamFlashesThenRemovesItself) {
  ItemField f;
  f.Place();
  engine::Handle<engine::Node> beam = LaserScript::CreateLaser(0, -65, LaserType::H)->GetNode();
  engine::Node* glow = beam->Find("Beam");
  ASSERT_NE(glow, nullptr);
  // 715 is eleven columns of 65 units.
  EXPECT_NEAR(glow->GetComponent<engine::Image>()->size.x, 715, 0.01f) << "the field's width";
  f.Frames(3);
  // The glow is held as a raw pointer into the beam's node, so the beam must be known to exist
  // before the glow's scale is read.
  ASSERT_TRUE(beam);
  EXPECT_GT(glow->LocalScale().y, 0.5f) << "flaring";
  EXPECT_TRUE(f.RunUntil([&] { return !beam; }, 60));
}

TEST(LaserBeamTest, WithoutAnEffectLayerTheDamageIsStillDealt) {
  ItemField f;
  BlockScript* b = f.Block(BlockType::Square, 0, 0, 3);
  f.Place();
  // The layer has to be gone before the beam is fired, hence the immediate destroy with no frame
  // run in between.
  f.effects->GetNode()->DestroyImmediate();
  LaserScript::CreateLaser(0, 0, LaserType::H);
  EXPECT_FALSE(b->GetIsAlive());
}

TEST(ReviveBeamsTest, ClearTheThreeBottomRowsInOrder) {
  ItemField f;
  std::vector<BlockScript*> blocks;
  for (int y = -8; y <= -4; ++y)
    for (int x = -5; x <= 5; ++x) blocks.push_back(f.Block(BlockType::Square, x, y, 60));
  f.Place();
  CountPlayed("Laser");
  LaserScript::FireReviveBeams();
  // Rows -8, -7 and -6 are cleared and rows -5 and -4 survive, whatever the column. The position
  // of a destroyed block can still be read here because no frame has run since the beams.
  for (BlockScript* b : blocks)
    EXPECT_EQ(b->GetIsAlive(), b->yPos > -6) << b->xPos << "," << b->yPos;
  EXPECT_EQ(CountPlayed("Laser"), 3);
  auto effects = f.Effects();
  ASSERT_EQ(effects.size(), 3u);
  // These are rows -8, -7 and -6 times 65, so the effects must have been created from the bottom
  // row upward.
  const float rows[] = {-520, -455, -390};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(effects[i]->laserType, LaserType::H);
    EXPECT_EQ(effects[i]->GetNode()->LocalPosition().y, rows[i]);
  }
}

}  // namespace
}  // namespace game
