// The block container around the step-down: lookup by cell with big blocks, the win count,
// life colours, the bottom-line warning, the red/green light, the fly-off, neighbour links,
// toggles, damage and scoring, and the container's own consistency check.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "game/blocks/BlockField.h"
#include "game/field/BallScript.h"
#include "game/skills/SkillManager.h"
#include "profile/GameData.h"

namespace game {
namespace {

using testing_blocks::BlockField;
using testing_blocks::CountPlayed;

// The destroyed square must still be found on its cell, because it stays in the container until
// the frame ends.
TEST(BlockLookupTest, FindsBigBlocksByFootprint) {
  BlockField f;
  BlockScript* light = f.Block(BlockType::LightBlock, 0, 0);
  BlockScript* dyn = f.Block(BlockType::Dynamite, -3, 3);
  BlockScript* square = f.Block(BlockType::Square, 3, 0);
  BlockScript* dead = f.Block(BlockType::Square, -4, -4, 1);
  f.Place();
  f.ExpectValid();
  dead->AddCurLife(-1);  // destroyed, still in the container until the frame ends

  // A big block answers for cells less than two away from its centre on both axes: the light block
  // at (0, 0) is found from (1, -1) but not from (2, 0), and the dynamite at (-3, 3) from (-4, 4)
  // but not from (-5, 3).
  struct Case {
    int x, y;
    BlockScript* expect;
  } cases[] = {
      {0, 0, light},    {1, 1, light},  {-1, -1, light}, {1, -1, light}, {2, 0, nullptr},
      {0, 2, nullptr},  {3, 0, square}, {-3, 3, dyn},    {-4, 4, dyn},   {-2, 2, dyn},
      {-5, 3, nullptr}, {-4, -4, dead}, {4, 0, nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(f.blocks->GetBlockByPos(c.x, c.y), c.expect) << c.x << ", " << c.y;
}

TEST(BlockLookupTest, CountsLiveBreakableBlocks) {
  BlockField f;
  f.Block(BlockType::Square, 0, 0);
  f.Block(BlockType::ToggleOff, 1, 0);  // not breakable now, but still to be broken
  f.Block(BlockType::Iron, 2, 0);
  f.Block(BlockType::Skill, 3, -8);
  BlockScript* doomed = f.Block(BlockType::Circle, 4, 0, 1);
  f.Place();
  // The square, the shut toggle and the circle count. Iron and the skill block do not, or a stage
  // that contains them could never be won.
  EXPECT_EQ(f.blocks->CountBlock(), 3);
  doomed->AddCurLife(-1);
  EXPECT_EQ(f.blocks->CountBlock(), 2);
  // The frame removes the dead block from the container; it had already left the count, so the
  // number must not drop a second time.
  f.Frame();
  EXPECT_EQ(f.blocks->CountBlock(), 2);
}

TEST(BlockLookupTest, ValidateFindsSharedCells) {
  {
    BlockField f;
    // The container accepts two blocks on one cell without complaint. It is Validate that reports
    // them, naming the cell.
    f.Block(BlockType::Square, 0, 0);
    f.Block(BlockType::Square, 0, 0);
    f.Place();
    std::string why;
    EXPECT_FALSE(f.blocks->Validate(&why));
    EXPECT_NE(why.find("(0, 0)"), std::string::npos) << why;
  }
  {
    BlockField f;
    f.Block(BlockType::LightBlock, 0, 0);
    f.Block(BlockType::Square, 1, 1);  // inside the light block's 3 × 3 cells
    f.Place();
    EXPECT_FALSE(f.blocks->Validate());
  }
  {
    BlockField f;
    BlockScript* b = f.Block(BlockType::Square, 0, 0, 1);
    f.Block(BlockType::Square, 0, 1);
    f.Place();
    b->AddCurLife(-1);
    f.Block(BlockType::Square, 0, 0);  // a dead block's cell is free
    f.Place();
    f.ExpectValid();
  }
}

// What a cell lookup finds, by scanning every block in the container's order.
BlockScript* ScanForBlock(const BlockManager& bm, int x, int y) {
  // When blocks share a cell, the first one in the container wins, by its own cell or by its 3 × 3
  // footprint, even if it was destroyed this frame. The cell lookup must choose the same one.
  for (int i = 0; i < bm.ChildCount(); ++i) {
    BlockScript* b = bm.GetChildScript(i);
    if (!b) continue;
    if (b->xPos == x && b->yPos == y) return b;
    if (b->IsBigBlock() && std::abs(b->xPos - x) < 2 && std::abs(b->yPos - y) < 2) return b;
  }
  return nullptr;
}

// Every cell lookup agrees with a scan, Validate's own check of the cell index holds, and
// (right after a step-down, which links the blocks anew) each neighbour link points to a
// block on the neighbouring cell, missing only if that cell is empty.
void ExpectLookupsExact(const BlockField& f, const std::string& when, bool linked = true) {
  SCOPED_TRACE(when);
  // The ranges go past columns -5 to 5, so cells outside the field are compared as well as empty
  // ones inside it.
  for (int x = -7; x <= 7; ++x)
    for (int y = -10; y <= 14; ++y)
      ASSERT_EQ(f.blocks->GetBlockByPos(x, y), ScanForBlock(*f.blocks, x, y)) << x << ", " << y;
  // With linked false the loop never starts and only the lookups and the index are checked.
  for (int i = 0; linked && i < f.blocks->ChildCount(); ++i) {
    BlockScript* b = f.blocks->GetChildScript(i);
    if (!b || b->GetNode()->IsDestroyed()) continue;
    struct Link {
      BlockScript* linked;
      int dx, dy;
    } links[] = {{b->blockL.Get(), -1, 0},
                 {b->blockR.Get(), 1, 0},
                 {b->blockU.Get(), 0, 1},
                 {b->blockD.Get(), 0, -1}};
    for (const Link& l : links) {
      bool occupied = false;
      for (int j = 0; j < f.blocks->ChildCount(); ++j) {
        BlockScript* o = f.blocks->GetChildScript(j);
        // Only a block whose own cell is the neighbouring one counts, so a big block that merely
        // covers it with its footprint leaves the link empty.
        occupied |= o && o != b && !o->GetNode()->IsDestroyed() && o->xPos == b->xPos + l.dx &&
                    o->yPos == b->yPos + l.dy;
      }
      // Works both ways: a missing link beside an occupied cell fails, and so does a leftover link
      // to an empty one.
      ASSERT_EQ(l.linked != nullptr, occupied) << b->xPos << ", " << b->yPos;
      if (l.linked) {
        // Several blocks may share the neighbouring cell and the link may point to any of them, so
        // its position is compared and not its identity.
        EXPECT_EQ(l.linked->xPos, b->xPos + l.dx);
        EXPECT_EQ(l.linked->yPos, b->yPos + l.dy);
      }
    }
  }
  std::string problem;
  // Validate may fail rightly here, since the random fields do contain shared cells. Only
  // complaints about the cell index itself are errors.
  if (!f.blocks->Validate(&problem)) {
    EXPECT_EQ(problem.find("cell index"), std::string::npos) << problem;
    EXPECT_EQ(problem.find("filed"), std::string::npos) << problem;
  }
}

TEST(BlockLookupTest, CellIndexAgreesWithAScanThroughEveryChange) {
  // Random fields with shared cells, big blocks, blocks in the waiting area and blocks
  // destroyed this frame, through step-downs, skill moves and new blocks.
  const BlockType kinds[] = {BlockType::Square,   BlockType::Circle, BlockType::Iron,
                             BlockType::Dynamite, BlockType::BindV,  BlockType::TriangleUL};
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    engine::Random r(seed);
    BlockField f;
    f.Controller(Phase::PrepareGame);
    // The upper ends are exclusive: the kind index runs from 0 to 5, columns from -5 to 5 and rows
    // from -4 to 12. 60 blocks over so few cells make shared ones likely.
    for (int n = 0; n < 60; ++n)
      f.Block(kinds[r.Range(0, 6)], r.Range(-5, 6), r.Range(-4, 13), r.Range(1, 4), r.Range(0, 2));
    // Used instead of Place, which would also run frames; the first check sees the field exactly
    // as it was built.
    f.blocks->MoveBlocks(0, 0, true);
    f.Controller(Phase::WaitForBlock);
    ExpectLookupsExact(f, "built, seed " + std::to_string(seed));
    for (int turn = 0; turn < 6; ++turn) {
      const std::string when = "seed " + std::to_string(seed) + " turn " + std::to_string(turn);
      for (int i = 0; i < f.blocks->ChildCount(); ++i) {
        BlockScript* b = f.blocks->GetChildScript(i);
        if (!b) continue;
        // About one block in eight is hit and one in twelve moved up. The draws are separate, so a
        // block destroyed just now may also be told to move.
        if (r.Range(0, 8) == 0) b->AddCurLife(-1);
        if (r.Range(0, 12) == 0) b->Skill_MoveUp();
      }
      // The destroyed are still there; skill moves link nothing until the next step-down.
      ExpectLookupsExact(f, when + " after the hits", false);
      // New blocks enter on rows 7 to 9, as late arrivals that the index must take in at the next
      // step-down.
      f.Block(BlockType::Square, r.Range(-5, 6), r.Range(7, 10));
      f.StepDown(-1);
      ExpectLookupsExact(f, when + " after the step-down");
    }
  }
}

TEST(BlockLookupTest, ValidateFindsABlockMovedBehindTheIndex) {
  BlockField f;
  BlockScript* b = f.Block(BlockType::Square, 0, 0);
  f.Place();
  f.ExpectValid();
  b->xPos = 2;  // not through a move: the cell index still has it on (0, 0)
  std::string why;
  EXPECT_FALSE(f.blocks->Validate(&why));
  EXPECT_NE(why.find("not filed under its cell"), std::string::npos) << why;
  f.StepDown(-1);  // every step-down files the container anew
  f.ExpectValid();
  // Refiling goes by xPos as it stands, so the block is found on column 2, one row further down.
  EXPECT_EQ(f.blocks->GetBlockByPos(2, -1), b);
}

engine::Color Rgb(int r, int g, int b) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

// Colours go by life as a share of the highest life in play, in fifths whose upper end is
// included: with 100 as the highest, 80 is still orange and 81 is already red.
TEST(BlockColourTest, GradedByTheHighestLifeInPlay) {
  BlockField f;
  struct Case {
    BlockType type;
    int x, y, life;
    engine::Color expect;
  } cases[] = {
      {BlockType::Square, 0, 0, 100, Rgb(212, 34, 38)},
      {BlockType::Square, 1, 0, 20, Rgb(69, 171, 255)},
      {BlockType::TriangleUL, 2, 0, 40, Rgb(247, 226, 39)},
      {BlockType::ToggleOn, 3, 0, 60, Rgb(108, 207, 55)},
      {BlockType::Fixed, 4, 0, 80, Rgb(255, 145, 48)},
      {BlockType::Square, 5, 0, 81, Rgb(212, 34, 38)},
      {BlockType::Dynamite, -3, 2, 20, Rgb(69, 171, 255)},  // coloured, does not grade
      {BlockType::Square, 0, 8, 1000, Rgb(212, 34, 38)},    // waiting: does not grade
  };
  std::vector<BlockScript*> made;
  for (const Case& c : cases) made.push_back(f.Block(c.type, c.x, c.y, c.life));
  // Neither graded nor coloured: keeps its own colour.
  BlockScript* circle = f.Block(BlockType::Circle, -5, 0, 5000);
  // Copied before Place, since settling the field is what applies the graded colours.
  const engine::Color circleColour = circle->blockImage->color;
  f.Place();
  // Neither the waiting square with 1000 nor the circle with 5000 may raise the maximum, or the
  // other blocks would all fall into the lowest band.
  EXPECT_EQ(f.blocks->maxBlockLife, 100);
  for (size_t i = 0; i < made.size(); ++i) {
    const BlockScript& b = *made[i];
    const engine::Color c = cases[i].expect;
    EXPECT_EQ(b.blockImage->color, c) << "life " << cases[i].life;
    EXPECT_EQ(b.defaultColor, c);
    // The hit and outline colours derive from the graded one: the same colour at 0.75 alpha, and
    // half of each channel at 0.5 alpha.
    EXPECT_EQ(b.hitColor, (engine::Color{c.r, c.g, c.b, 0.75f}));
    EXPECT_EQ(b.lifeText->outlineColor, (engine::Color{c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, 0.5f}));
  }
  // The circle keeps its colour, yet its outline is still derived from that colour in the same
  // way.
  EXPECT_EQ(circle->blockImage->color, circleColour);
  EXPECT_EQ(circle->lifeText->outlineColor.r, circleColour.r * 0.5f);
}

TEST(BlockWarningTest, MarkersAndDangerSound) {
  BlockField f;
  f.world.SetTimeScale(0);  // the second sound keeps real time
  BlockScript* a = f.Block(BlockType::Square, 0, -5);
  f.Block(BlockType::Square, 1, -4);
  f.Place();
  // Empties the sound record, so that only requests from here on are counted.
  CountPlayed("Danger");
  f.StepDown(-1);  // a: -6, nobody on -7
  EXPECT_FALSE(f.MarkersOn());
  EXPECT_EQ(CountPlayed("Danger"), 0);

  // MoveBlocks alone and not StepDown, so no frames run and the second below is counted from the
  // very moment the warning starts.
  f.blocks->MoveBlocks(0, -1, false);  // a: -7
  EXPECT_TRUE(f.MarkersOn());
  EXPECT_TRUE(f.blocks->IsWarning());
  EXPECT_EQ(CountPlayed("Danger"), 1);
  for (int i = 0; i < 50; ++i) f.Frame();  // 0.83 s
  EXPECT_EQ(CountPlayed("Danger"), 0);
  for (int i = 0; i < 10; ++i) f.Frame();  // 1.0 s
  // 50 + 10 frames make one second, when the sound repeats. Time scale is 0, so a sound on game
  // time would never come again.
  EXPECT_EQ(CountPlayed("Danger"), 1);
  EXPECT_EQ(a->yPos, -7);

  f.blocks->MoveBlocks(0, -1, false);  // a on the bottom line, b on -7: off
  EXPECT_EQ(a->yPos, -8);
  // A block on -8 switches the warning off although another has just reached -7.
  EXPECT_FALSE(f.MarkersOn());
  EXPECT_FALSE(f.blocks->IsWarning());
}

TEST(BlockWarningTest, WhoCountsForTheLine) {
  // A dynamite's lowest cells are one row below its centre: with the centre on -6 it touches -7
  // and warns, and with the centre on -7 it touches the bottom line -8 and does not.
  struct Case {
    const char* name;
    BlockType type;
    int y;  ///< row before one step down
    bool warning;
  } cases[] = {
      {"square reaching -7", BlockType::Square, -6, true},
      {"iron on -7", BlockType::Iron, -7, false},  // unbreakable: no danger
      {"dynamite centre reaching -6", BlockType::Dynamite, -5, true},
      {"dynamite centre reaching -7", BlockType::Dynamite, -6, false},
      {"square reaching -6", BlockType::Square, -5, false},
  };
  for (const Case& c : cases) {
    BlockField f;
    f.Block(c.type, 0, c.y);
    f.Place();
    // The markers are read straight after the move, without frames, so the warning has to be
    // decided in the move and not once the slide has ended.
    f.blocks->MoveBlocks(0, -1, false);
    EXPECT_EQ(f.MarkersOn(), c.warning) << c.name;
  }
}

TEST(BlockLightTest, TogglesOnRealTimeWithJitter) {
  BlockField f;
  f.world.SetTimeScale(0);  // paused game: the light keeps going
  BlockScript* light = f.Block(BlockType::LightBlock, 0, 0);
  // Creating the block is enough to start the light and to hand over its symbol image; no
  // step-down has happened yet.
  ASSERT_TRUE(f.blocks->useRedLight);
  ASSERT_EQ(f.blocks->lightBlock.Get(), light);
  engine::Image* sprite = f.blocks->lightBlockSprite.Get();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite, light->typeImage.Get());

  f.world.Rng().Seed(2024);
  // A second generator with the same seed follows the light draw by draw. This holds only while
  // the light takes exactly one value per frame and nothing else in the world draws any; another
  // user of the generator would break the match.
  engine::Random replica(2024);
  float t = 0;
  bool green = true;
  int switches = 0;
  const float dt = static_cast<float>(1.0 / 60);
  for (int frame = 0; frame < 900; ++frame) {
    f.Frame();
    // Each frame adds between 0.9 and 1.2 times its length, so the moment of switching varies.
    t += dt * replica.Range(0.9f, 1.2f);
    // Green lasts 5 s and red 2 s. The timer restarts from 0, so time past the limit is not
    // carried over.
    if (green && t >= 5) {
      green = false;
      t = 0;
      ++switches;
    } else if (!green && t >= 2) {
      green = true;
      t = 0;
      ++switches;
    }
    ASSERT_EQ(f.blocks->IsRedLight(), !green) << "frame " << frame;
    ASSERT_FLOAT_EQ(f.blocks->lightToggleTime, t) << "frame " << frame;
  }
  // Even at the lowest factor 900 frames give 13.5 s, enough for 5 + 2 + 5 = 12 s and thus three
  // switches.
  EXPECT_GE(switches, 3);
  EXPECT_EQ(sprite->sprite, green ? "BLOCK_GREENLIGHT" : "BLOCK_REDLIGHT");

  // Breaking the light block ends the light for good.
  while (f.blocks->isGreenLight) f.Frame();
  // Broken while the light is red, the state that would do harm if it stayed. IsRedLight must turn
  // false at once, whereas useRedLight is cleared by the next frame.
  light->AddCurLife(-1000);
  EXPECT_FALSE(f.blocks->IsRedLight());
  f.Frame();
  EXPECT_FALSE(f.blocks->useRedLight);
}

TEST(BlockFlyOffTest, BlocksFlyAndLeaveBelowTheField) {
  BlockField f;
  f.world.Rng().Seed(7);
  // Handles become empty when their block is destroyed, which the loop below uses to tell who has
  // gone; plain pointers would dangle.
  std::vector<engine::Handle<BlockScript>> all;
  for (int x = -2; x <= 2; ++x)
    all.emplace_back(f.Block(x == 0 ? BlockType::Iron : BlockType::Square, x, x));
  f.Place();
  f.blocks->EndMove();
  // Flying blocks no longer count as alive, so the count is 0 while their nodes are still in the
  // container.
  EXPECT_EQ(f.blocks->CountBlock(), 0);
  std::vector<float> lastY;
  for (auto& h : all) {
    EXPECT_FALSE(h->GetIsAlive());
    EXPECT_TRUE(h->isEnd);
    EXPECT_GE(h->endX, -300);
    EXPECT_LE(h->endX, 300);
    EXPECT_GE(h->endY, 250);
    EXPECT_LE(h->endY, 500);
    lastY.push_back(h->GetNode()->LocalPosition().y);
  }
  int frames = 0;
  // The limit of 300 frames, 5 s, keeps the loop from running forever if a block never leaves.
  while (f.blocks->ChildCount() > 0 && frames < 60 * 5) {
    f.Frame();
    ++frames;
    for (size_t i = 0; i < all.size(); ++i) {
      // While a block exists its height is noted and must not go below -1100. Once it is gone, the
      // last height noted must be below -1000, so it has to leave inside that band.
      if (all[i]) {
        lastY[i] = all[i]->GetNode()->LocalPosition().y;
        EXPECT_GE(lastY[i], -1100.0f) << "should have gone";
      } else {
        EXPECT_LT(lastY[i], -1000.0f) << "left while still near the field";
      }
    }
  }
  EXPECT_EQ(f.blocks->ChildCount(), 0);
  EXPECT_LT(frames, 60 * 5);
}

TEST(BlockLinkTest, NeighboursByExactCell) {
  BlockField f;
  BlockScript* a = f.Block(BlockType::Square, 0, 0);
  BlockScript* right = f.Block(BlockType::Square, 1, 0);
  BlockScript* up = f.Block(BlockType::Square, 0, 1);
  // Covers columns 2 to 4 and rows -4 to -2, so the squares at (5, -3) and (3, -5) touch its edge
  // without being next to its own cell.
  BlockScript* light = f.Block(BlockType::LightBlock, 3, -3);
  BlockScript* besideLight = f.Block(BlockType::Square, 5, -3);
  BlockScript* underLight = f.Block(BlockType::Square, 3, -5);
  f.Place();
  EXPECT_EQ(a->blockR.Get(), right);
  EXPECT_EQ(right->blockL.Get(), a);
  EXPECT_EQ(a->blockU.Get(), up);
  EXPECT_EQ(up->blockD.Get(), a);
  EXPECT_FALSE(a->blockL);
  EXPECT_FALSE(a->blockD);
  EXPECT_FALSE(right->blockU) << "diagonal cells are not neighbours";
  EXPECT_FALSE(light->blockR) << "a big block is linked by its own cell only";
  EXPECT_FALSE(besideLight->blockL);
  EXPECT_FALSE(underLight->blockU);

  // A destroyed block leaves its neighbours at once.
  right->AddCurLife(-100);
  // No frame or step-down has run yet, so the link must have been emptied by the destruction
  // itself.
  EXPECT_FALSE(a->blockR);
  f.StepDown(-1);
  // The step-down links the blocks anew, and the destroyed block must not come back through that.
  EXPECT_FALSE(a->blockR);
  EXPECT_EQ(a->blockU.Get(), up);
}

TEST(BlockToggleTest, SwitchesAtEveryStepDown) {
  BlockField f;
  BlockScript* off = f.Block(BlockType::ToggleOff, 0, -4, 5);
  // The iron block underneath keeps this toggle on row 1 through all the step-downs.
  BlockScript* held = f.Block(BlockType::ToggleOn, 2, 1, 5);
  f.Block(BlockType::Iron, 2, 0);
  f.Place();
  // Both toggles switch at each step, including the held one that does not move. The exception is
  // the last step: on row -8 the falling toggle stays breakable instead of shutting again.
  struct Expect {
    int offRow;
    bool offBreakable, heldBreakable;
  } steps[] = {{-5, true, false}, {-6, false, true}, {-7, true, false}, {-8, true, true}};
  EXPECT_FALSE(off->GetBreakable());
  EXPECT_TRUE(held->GetBreakable());
  // Checked before the first step, so the life of 5 shows that the shut state refuses damage from
  // the start.
  off->AddCurLife(-1);
  EXPECT_EQ(off->GetCurLife(), 5) << "not breakable: no damage";
  for (const Expect& e : steps) {
    f.StepDown(-1);
    EXPECT_EQ(off->yPos, e.offRow);
    EXPECT_EQ(off->GetBreakable(), e.offBreakable) << "row " << e.offRow;
    EXPECT_EQ(held->GetBreakable(), e.heldBreakable) << "held, while off is on " << e.offRow;
    EXPECT_EQ(held->yPos, 1);
    EXPECT_EQ(off->lifeText->Enabled(), e.offBreakable);
    EXPECT_EQ(off->typeImage->sprite, e.offBreakable ? "BLOCK_TOGGLE_ON" : "BLOCK_TOGGLE_OFF");
  }
}

TEST(BlockLifeTest, DamageScoresAndDestroys) {
  struct Case {
    bool lastChance;
    // Running totals: 10, then 10 + 15, then 25 + 20, and twice as much with LastChance.
    int points[3];
  } cases[] = {{false, {10, 25, 45}}, {true, {20, 50, 90}}};
  for (const Case& c : cases) {
    BlockField f;
    SkillManager* skills = f.field->CreateChild("Skills")->AddComponent<SkillManager>();
    profile::GameData& gd = profile::GameData::Instance();
    gd.LastChance = c.lastChance;
    std::vector<BlockScript*> row;
    for (int x = 0; x < 3; ++x) row.push_back(f.Block(BlockType::Square, x, 0, 2));
    BlockScript* iron = f.Block(BlockType::Iron, 4, 0);
    f.Place();
    // The hit on iron comes first; had it raised the bonus, the first square would earn more than
    // 10.
    iron->AddCurLife(-5);
    EXPECT_TRUE(iron->GetIsAlive());
    // The gauge gains 1, 2 and 3 for the first, second and third block of the combo, hence 1, 3,
    // 6.
    int gauge[3] = {1, 3, 6};
    for (int i = 0; i < 3; ++i) {
      row[i]->AddCurLife(-1);
      EXPECT_TRUE(row[i]->GetIsAlive());
      EXPECT_EQ(row[i]->lifeText->text, "1");
      row[i]->AddCurLife(-1);
      EXPECT_FALSE(row[i]->GetIsAlive());
      // The node is marked as destroyed but stays until a frame runs, which is why the block can
      // be hit again below.
      EXPECT_TRUE(row[i]->GetNode()->IsDestroyed());
      EXPECT_EQ(gd.NowPoint, c.points[i]);
      EXPECT_EQ(gd.DestroyedBlock, i + 1);
      EXPECT_EQ(gd.BonusPoint, 5 * (i + 1));
      EXPECT_EQ(skills->specialGauge, gauge[i]);
    }
    EXPECT_EQ(f.blocks->CountBlock(), 0);
    // A dead block takes no more score.
    row[0]->AddCurLife(-1);
    EXPECT_EQ(gd.DestroyedBlock, 3);
  }
}

TEST(BlockLifeTest, BallTurnsOffTheFaceItHits) {
  BlockField f;
  engine::Node* balls = f.field->CreateChild("Balls");
  BlockScript* b = f.Block(BlockType::Square, 0, 0, 3);
  f.Place();
  // Only the speed component facing the side that was hit changes sign: a ball at (5, -44) with
  // speed (0.3, 0.9) leaves with (0.3, -0.9).
  struct Case {
    engine::Vec2 at, spd, expect;
  } cases[] = {
      {{5, -44}, {0.3f, 0.9f}, {0.3f, -0.9f}},     // from below, moving up
      {{-3, 44}, {-0.5f, -0.8f}, {-0.5f, 0.8f}},   // from above, moving down
      {{44, 10}, {-0.7f, 0.2f}, {0.7f, 0.2f}},     // from the right, moving left
      {{-44, -5}, {0.6f, -0.6f}, {-0.6f, -0.6f}},  // from the left, moving right
  };
  int life = 3;
  for (const Case& c : cases) {
    engine::Node* n = balls->CreateChild("Ball");
    n->SetLocalPosition(c.at.x, c.at.y);
    auto* ball = n->AddComponent<BallScript>();
    ball->SetSpd(c.spd.x, c.spd.y);
    b->CheckCollision(*ball, -1);
    EXPECT_EQ(ball->GetSpd(), c.expect) << c.at.x << ", " << c.at.y;
    // Counts along with the block: 3, 2, 1. The third hit destroys it, so the check stops there.
    // The fourth ball meets a dead block that is still in place and must be turned back all the
    // same.
    if (life > 1) {
      EXPECT_EQ(b->GetCurLife(), --life);
    }
    n->DestroyImmediate();
  }
  EXPECT_FALSE(b->GetIsAlive());
}

}  // namespace
}  // namespace game
