// The stage generator: its tables and rules cell by cell, and whole layouts drawn from seeds
// (the kinds a level brings in, the mirrored right half, the bound pairs, the wormhole limit).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "game/field/BlockManager.h"
#include "game/field/BlockScript.h"
#include "game/items/ItemManager.h"
#include "tools/generator/MakerScript.h"
#include "tools/sim/PlaySession.h"
#include "tools/stagegen/StageMaker.h"

namespace generator {
namespace {

using game::BlockType;
using game::ItemType;
using game::ObjectData;

// A world with the field's two containers and the generator beside them.
struct MakerWorld {
  // The order of the members matters: scope is built from the session's world, so the session must
  // come first. On destruction the scope ends before the world it refers to.
  tools::PlaySession session;
  engine::World::Scope scope{session.World()};
  game::BlockManager* blocks = nullptr;
  game::ItemManager* items = nullptr;
  MakerScript* maker = nullptr;

  // The seed goes to the session, so the draws of a generator in this world can be repeated.
  explicit MakerWorld(uint64_t seed = 1) : session(seed) {
    engine::Node& root = session.World().SceneRoot();
    blocks = root.CreateChild("BlockManager")->AddComponent<game::BlockManager>();
    items = root.CreateChild("ItemManager")->AddComponent<game::ItemManager>();
    maker = root.CreateChild("Maker")->AddComponent<MakerScript>();
  }
  // Puts the generator on a cell with fresh tables.
  void At(int x, int y, int level = 1) {
    maker->stageLevel = level;
    maker->curX = x;
    maker->curY = y;
    // The tables are reset for the cell before the surroundings are collected. Neighbouring blocks
    // have to stand on the field before this helper is called, or the rules tested afterwards find
    // nothing there.
    maker->ResetCell();
    maker->CollectAround();
  }
};

std::vector<ObjectData> Layout(int level, int amplify, uint64_t seed) {
  return tools::GenerateLayout(level, amplify, seed);
}

using Cells = std::map<std::pair<int, int>, ObjectData>;
// Keyed by column, then row, which makes a mirror lookup a search for the negated column. A second
// block on the same cell would replace the first.
Cells BlocksOf(const std::vector<ObjectData>& layout) {
  Cells cells;
  for (const ObjectData& r : layout)
    if (r.objectType == "Block") cells[{r.xPos, r.yPos}] = r;
  return cells;
}
Cells ItemsOf(const std::vector<ObjectData>& layout) {
  Cells cells;
  for (const ObjectData& r : layout)
    if (r.objectType == "Item") cells[{r.xPos, r.yPos}] = r;
  return cells;
}

BlockType TypeOf(const ObjectData& r) {
  return static_cast<BlockType>(r.blockType);
}

bool IsTriangle(BlockType t) {
  return t == BlockType::TriangleUL || t == BlockType::TriangleUR || t == BlockType::TriangleDL ||
         t == BlockType::TriangleDR;
}

TEST(MakerScriptTest, DefaultTablesInTheirDrawingOrder) {
  const auto& blocks = MakerScript::DefaultChanceOfBlocks();
  // The table is a sequence, not a map, so positions are part of the check: BindH has to be the
  // tenth of sixteen. Moving an entry would change what a given seed draws.
  ASSERT_EQ(blocks.size(), 16u);
  EXPECT_EQ(blocks.front().first, BlockType::Square);
  EXPECT_EQ(blocks[9].first, BlockType::BindH);
  EXPECT_EQ(blocks[9].second.minStage, 20);
  EXPECT_EQ(blocks[9].second.maxStage, 100);
  EXPECT_EQ(blocks[9].second.Weight, 25);
  EXPECT_EQ(blocks.back().first, BlockType::Bomb);
  const auto& items = MakerScript::DefaultChanceOfItems();
  ASSERT_EQ(items.size(), 12u);
  EXPECT_EQ(items.front().first, ItemType::Ball1);
  EXPECT_EQ(items.front().second.Weight, 200);
  EXPECT_EQ(items.back().first, ItemType::WormholeIn);
  EXPECT_EQ(items.back().second.minStage, 200);
}

TEST(MakerScriptTest, TableOperationsRoundHalfToEven) {
  MakerWorld w;
  w.At(0, 0);
  MakerScript& m = *w.maker;
  // The factors are picked to land on halves. 3 × 1.5 = 4.5 goes to 4 and 5 × 0.5 = 2.5 to 2,
  // where rounding half up would give 5 and 3; 7.5 and 45.5 go up to the even 8 and 46.
  m.MultipleChanceToBlocks(BlockType::TriangleUL, 1.5);  // 4.5
  m.MultipleChanceToBlocks(BlockType::Circle, 1.5);      // 7.5
  m.MultipleChanceToBlocks(BlockType::Fixed, 0);         // removed
  m.MultipleChanceToCreateBlock(1.3);                    // 45.5
  m.MultipleChanceToCreateItem(0.5);                     // 2.5
  EXPECT_EQ(m.BlockWeight(BlockType::TriangleUL), 4);
  EXPECT_EQ(m.BlockWeight(BlockType::Circle), 8);
  // A factor of 0 takes the kind out of the table, and -1 is the answer for a kind that is not in
  // it.
  EXPECT_EQ(m.BlockWeight(BlockType::Fixed), -1);
  EXPECT_EQ(m.currentChanceOfCreateBlock, 46);
  EXPECT_EQ(m.currentChanceOfCreateItem, 2);
  m.NoSquare();
  for (BlockType t : {BlockType::Square, BlockType::Bomb, BlockType::LaserX, BlockType::BindV})
    EXPECT_EQ(m.BlockWeight(t), -1);
  // Triangles survive NoSquare with their table weight of 3, while the kinds checked above are
  // gone.
  EXPECT_EQ(m.BlockWeight(BlockType::TriangleUR), 3);
  m.NoBlock();
  EXPECT_TRUE(m.currentChanceOfBlocks.empty());
  EXPECT_EQ(m.currentChanceOfCreateBlock, 0);
}

TEST(MakerScriptTest, AtLevel12TrianglesRampInAndLasersArePresentButNeverDrawn) {
  MakerWorld w;
  w.At(-2, 0, 12);
  // Applies the level to the fresh tables: it drops kinds outside their range and scales those
  // still ramping in. BindH starts at level 20, so at level 12 it is out.
  w.maker->CheckStage();
  for (BlockType t :
       {BlockType::TriangleUL, BlockType::TriangleUR, BlockType::TriangleDL, BlockType::TriangleDR})
    EXPECT_EQ(w.maker->BlockWeight(t), 2);                // round(3 × 5 / 8)
  // 0.4 rounds to 0. A weight of 0 differs from -1: the kind is still in the table but has no
  // share in the draw.
  EXPECT_EQ(w.maker->BlockWeight(BlockType::LaserH), 0);  // round(2 × 2 / 10)
  EXPECT_EQ(w.maker->BlockWeight(BlockType::LaserV), 0);
  EXPECT_EQ(w.maker->BlockWeight(BlockType::Square), 100);
  for (BlockType t : {BlockType::Circle, BlockType::Fixed, BlockType::BindH, BlockType::Bomb})
    EXPECT_EQ(w.maker->BlockWeight(t), -1);
  EXPECT_EQ(w.maker->ItemWeight(ItemType::Ball1), 125);  // round(200 × 5 / 8)
  EXPECT_EQ(w.maker->ItemWeight(ItemType::LaserH), 2);
  EXPECT_EQ(w.maker->ItemWeight(ItemType::Ball2), -1);
}

// The neighbour rules that decide a cell: (what stands left, what stands below) and what
// the cell's tables become.
TEST(MakerScriptTest, NeighbourRules) {
  struct Case {
    const char* what;
    BlockType left, down;  // Skill: nothing there
    int x;
    BlockType kind;
    int weight;  // -1: out of the table
  };
  // Skill serves as the marker for an empty neighbour, so a case cannot ask for a real skill block
  // beside the cell.
  const BlockType none = BlockType::Skill;
  // The weights follow from the default tables: Square starts at 100, BindH at 25 and a triangle
  // at 3. The last row depends on rounding after each rule: 3 × 1.5 = 4.5 gives 4, then 4 × 1.5
  // gives 6, whereas one rounding of 3 × 2.25 would give 7.
  const Case cases[] = {
      {"left wall: squares five times", none, none, -5, BlockType::Square, 500},
      {"a square left: squares 1.5 times", BlockType::Square, none, 0, BlockType::Square, 150},
      {"a square left: no triangle open to it", BlockType::Square, none, 0, BlockType::TriangleUR,
       -1},
      {"a bound block left: more of them", BlockType::BindH, none, 0, BlockType::BindH, 625},
      {"a triangle open to the right: no squares", BlockType::TriangleUL, none, 0,
       BlockType::Square, -1},
      {"a square below: squares 1.2 times", none, BlockType::Square, 2, BlockType::Square, 120},
      {"a square below: no triangle open downward", none, BlockType::Square, 2,
       BlockType::TriangleUL, -1},
      {"a fixed block below", none, BlockType::Fixed, 2, BlockType::Square, 180},
      {"nothing left or below: 1.5 times twice, rounded each time", none, none, 2,
       BlockType::TriangleUR, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakerWorld w;
    // Neighbours are created before the generator is put on the cell, which collects its
    // surroundings at that moment.
    if (c.left != none) w.blocks->CreateBlock(20, c.x - 1, 0, c.left, 1);
    if (c.down != none) w.blocks->CreateBlock(20, c.x, -1, c.down, 1);
    w.At(c.x, 0, 100);
    // The four checks change the same tables one after another, so their factors multiply.
    // CheckStage is left out, which keeps the starting weights those of the default table.
    w.maker->CheckLeft();
    w.maker->CheckLeftDown();
    w.maker->CheckDown();
    w.maker->CheckRightDown();
    EXPECT_EQ(w.maker->BlockWeight(c.kind), c.weight);
  }
}

TEST(MakerScriptTest, NothingIsPlacedRightOfACircleOrAboveOne) {
  // One circle to the left, then one below, each in a fresh world so that the two cases cannot
  // affect each other.
  for (auto [dx, dy] : {std::pair{-1, 0}, std::pair{0, -1}}) {
    MakerWorld w;
    w.blocks->CreateBlock(20, dx, dy, BlockType::Circle, 1);
    w.At(0, 0, 100);
    // No kind comes back, and the chance of creating a block is down to 0 as well, so the cell is
    // closed in both ways.
    EXPECT_FALSE(w.maker->GetBlockType());
    EXPECT_EQ(w.maker->currentChanceOfCreateBlock, 0);
  }
  // Whole layouts without the mirror (from level 200): no block right of a circle.
  int circles = 0;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    // Level 250 has no mirrored half, so each block found comes from the neighbour rules and not
    // from a copy.
    const Cells blocks = BlocksOf(Layout(250, 10, seed));
    for (const auto& [cell, r] : blocks) {
      if (TypeOf(r) != BlockType::Circle) continue;
      ++circles;
      EXPECT_FALSE(blocks.count({cell.first + 1, cell.second}))
          << "seed " << seed << ": a block right of the circle at " << cell.first << ","
          << cell.second;
    }
  }
  // Guards against an empty proof: without circles in the layouts the loop above would pass
  // without checking anything.
  EXPECT_GT(circles, 10);
}

TEST(MakerScriptTest, ColumnRules) {
  int triangles = 0;
  for (uint64_t seed = 1; seed <= 40; ++seed)
    for (int level : {15, 60, 250}) {
      // The three levels cover layouts with a mirrored right half and, at 250, one generated on
      // its own, so the wall rules must hold for copied blocks too.
      for (const auto& [cell, r] : BlocksOf(Layout(level, 1, seed))) {
        const BlockType t = TypeOf(r);
        triangles += IsTriangle(t);
        if (cell.first == 0) {
          EXPECT_FALSE(IsTriangle(t)) << "a triangle in the centre column";
        }
        // The two wall rules mirror each other: UR and DR are barred at column -5, UL and DL at
        // column 5. A triangle copied across and turned therefore stays allowed.
        if (cell.first == -5) {
          EXPECT_TRUE(t != BlockType::Circle && t != BlockType::TriangleUR &&
                      t != BlockType::TriangleDR)
              << game::BlockTypeName(t) << " at the left wall";
        }
        if (cell.first == 5) {
          EXPECT_TRUE(t != BlockType::Circle && t != BlockType::TriangleUL &&
                      t != BlockType::TriangleDL)
              << game::BlockTypeName(t) << " at the right wall";
        }
      }
    }
  // The column checks mean little if few triangles are drawn, so a minimum number over the 120
  // layouts is required.
  EXPECT_GT(triangles, 50);
}

TEST(MakerScriptTest, Level1OnlySquaresRowLivesAndAMirroredRightHalf) {
  int items = 0;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::vector<ObjectData> layout = Layout(1, 1, seed);
    const Cells blocks = BlocksOf(layout);
    ASSERT_FALSE(blocks.empty());
    std::map<int, int> rowLife;
    for (const auto& [cell, r] : blocks) {
      EXPECT_EQ(TypeOf(r), BlockType::Square);
      EXPECT_GE(r.life, 20);
      EXPECT_LE(r.life, 30);
      EXPECT_LE(cell.second, 5);  // nothing in the waiting area below level 200
      // emplace stores a row's life at its first block and returns the stored entry for later
      // ones, so each further block is compared with the first of its row.
      auto [it, first] = rowLife.emplace(cell.second, r.life);
      EXPECT_EQ(it->second, r.life) << "one life per row";
      // The centre column is its own mirror and has no twin to look for.
      if (cell.first != 0) {
        auto twin = blocks.find({-cell.first, cell.second});
        ASSERT_NE(twin, blocks.end()) << "no twin of " << cell.first << "," << cell.second;
        EXPECT_EQ(twin->second.life, r.life);
      }
    }
    for (const auto& [cell, r] : ItemsOf(layout)) {
      ++items;
      EXPECT_GT(cell.first, 0) << "an item on the left half";
      // The right half copies the left, so a block on the item's mirror cell would mean one on the
      // item's own cell as well.
      EXPECT_FALSE(blocks.count({-cell.first, cell.second}))
          << "an item whose mirror cell is taken";
    }
  }
  EXPECT_GT(items, 0);
}

TEST(MakerScriptTest, TrianglesAreMirroredAndTheMirrorFadesOutWithTheLevel) {
  int mirrored = 0, unmatched = 0;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    const Cells blocks = BlocksOf(Layout(40, 1, seed));
    for (const auto& [cell, r] : blocks) {
      // Starts from the left half, the source of the copy; triangles in the right half are reached
      // as twins.
      if (cell.first >= 0 || !IsTriangle(TypeOf(r))) continue;
      auto twin = blocks.find({-cell.first, cell.second});
      ASSERT_NE(twin, blocks.end());
      // Turning swaps left and right and keeps up and down: UL becomes UR and DL becomes DR, and
      // the reverse.
      const BlockType want = TypeOf(r) == BlockType::TriangleUL   ? BlockType::TriangleUR
                             : TypeOf(r) == BlockType::TriangleUR ? BlockType::TriangleUL
                             : TypeOf(r) == BlockType::TriangleDL ? BlockType::TriangleDR
                                                                  : BlockType::TriangleDL;
      EXPECT_EQ(TypeOf(twin->second), want);
      EXPECT_EQ(twin->second.bindCode, -1);
      ++mirrored;
    }
    // The contrast at level 250: blocks on the right with no block opposite are counted, and more
    // than 20 over the twenty seeds rules out a full mirror.
    const Cells free = BlocksOf(Layout(250, 1, seed));
    for (const auto& [cell, r] : free)
      if (cell.first > 0 && !free.count({-cell.first, cell.second})) ++unmatched;
  }
  EXPECT_GT(mirrored, 5);
  EXPECT_GT(unmatched, 20);  // from level 200 the right half is generated on its own
}

// Up to level 100 the right half is the left half's mirror: the same kinds (triangles turned)
// with the same lives, bound groups too (a copied group takes its twin's life, and a copy of
// one kind leaves a neighbouring group of the other kind alone).
TEST(MakerScriptTest, TheRightHalfMirrorsKindsAndLivesUpToLevel100) {
  int bound = 0;
  for (uint64_t seed = 1; seed <= 30; ++seed)
    for (int level : {25, 60, 100}) {
      const Cells blocks = BlocksOf(Layout(level, 20, seed));
      for (const auto& [cell, r] : blocks) {
        // Goes from right to left, the other way round from the triangle test, so a block on the
        // right without a source fails here.
        if (cell.first <= 0) continue;
        SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed) + " cell " +
                     std::to_string(cell.first) + "," + std::to_string(cell.second));
        auto twin = blocks.find({-cell.first, cell.second});
        ASSERT_NE(twin, blocks.end());
        EXPECT_EQ(r.life, twin->second.life);
        // Triangles are compared by life alone here, since their kind changes when turned.
        if (!IsTriangle(TypeOf(r))) {
          EXPECT_EQ(r.blockType, twin->second.blockType);
        }
        bound += TypeOf(r) == BlockType::BindH || TypeOf(r) == BlockType::BindV;
      }
    }
  // Bound blocks are the difficult part of the copy, so the layouts must contain enough of them
  // for the test to count.
  EXPECT_GT(bound, 50);
}

TEST(MakerScriptTest, BoundPairsShareTheirLife) {
  for (BlockType kind : {BlockType::BindH, BlockType::BindV}) {
    MakerWorld w;
    const bool h = kind == BlockType::BindH;
    // The first half stands where the generator looks for a partner: left of the cell for BindH,
    // below it for BindV.
    game::BlockScript* first = w.blocks->CreateBlock(30, h ? -1 : 0, h ? 0 : -1, kind, 1);
    w.At(0, 0, 100);
    w.maker->currentLife = 30;
    // With a single kind in the table and a chance of 100, the draw has one possible outcome and
    // the test does not depend on the seed.
    w.maker->currentChanceOfBlocks = {{kind, {1, 1, 1}}};
    w.maker->currentChanceOfCreateBlock = 100;
    ASSERT_TRUE(w.maker->CreateBlock());
    game::BlockScript* second = w.blocks->GetBlockByPos(0, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->blockType, kind);
    // Each half brings 0.8 × 30 = 24, and the sum of 48 goes to both. The first block, created
    // with 30, must therefore be raised when its partner joins.
    EXPECT_EQ(second->GetCurLife(), 48);  // round(0.8 × 30 + 0.8 × 30)
    EXPECT_EQ(first->GetCurLife(), 48);
    EXPECT_EQ(second->GetBindCode(), 1);
  }
}

TEST(MakerScriptTest, AtMostOneWormholeWithItsExit) {
  // Every cell that may hold an item rolls for a wormhole, and only the first gets one.
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    MakerWorld w(seed);
    w.maker->stageLevel = 300;
    // The default tables are replaced, not the current ones, because the tables are set up again
    // for each cell during generation.
    w.maker->defaultChanceOfItems = {{ItemType::WormholeIn, {1, 1, 100}}};
    w.maker->defaultChanceOfCreateItem = 100;
    w.maker->StartGenerate();
    int in = 0, out = 0;
    for (int i = 0; i < w.items->ChildCount(); ++i) {
      in += w.items->GetChildScript(i)->itemType == ItemType::WormholeIn;
      // The exit is not in the item table above, so one that turns up was placed together with its
      // entrance.
      out += w.items->GetChildScript(i)->itemType == ItemType::WormholeOut;
    }
    EXPECT_EQ(in, 1) << "seed " << seed;
    EXPECT_EQ(out, 1) << "seed " << seed;
  }
}

TEST(MakerScriptTest, TheUpperRowsFillFromLevel200) {
  // Starts below any row of the field, so the first block seen sets the maximum.
  int highestAt100 = -99, highestAt480 = -99;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    for (const auto& [cell, r] : BlocksOf(Layout(100, 1, seed)))
      highestAt100 = std::max(highestAt100, cell.second);
    for (const auto& [cell, r] : BlocksOf(Layout(480, 1, seed))) {
      highestAt480 = std::max(highestAt480, cell.second);
      if (cell.second >= 7) {
        EXPECT_NE(TypeOf(r), BlockType::Fixed);
      }
      // Row 6 is the buffer between the field and the waiting area, and the generator has to leave
      // it empty at high levels too.
      EXPECT_NE(cell.second, 6);
    }
  }
  EXPECT_LE(highestAt100, 5);
  // The lower bound needs just one of the twenty seeds to reach row 14; the upper bound of 17
  // holds for every block of every seed.
  EXPECT_GE(highestAt480, 14);
  EXPECT_LE(highestAt480, 17);
}

TEST(MakerScriptTest, TheSameSeedGivesTheSameStage) {
  for (int level : {1, 35, 120, 300}) {
    // Layouts are compared as the text of a stage file, so order and fields of the records count,
    // not just the set of cells.
    const std::string a = tools::StageFileText(Layout(level, 40, 77));
    // Generating again in the same process also shows that the first run leaves nothing behind
    // that alters the second.
    EXPECT_EQ(a, tools::StageFileText(Layout(level, 40, 77)));
    EXPECT_NE(a, tools::StageFileText(Layout(level, 40, 78)));
  }
}

TEST(MakerScriptTest, StartGenerateClearsTheFieldFirst) {
  MakerWorld w(5);
  // Iron marks what was there before: the generator is expected not to draw it at this level, so
  // any iron found afterwards is left over.
  w.blocks->CreateBlock(99, 3, 3, BlockType::Iron, 1);
  w.maker->stageLevel = 30;
  w.maker->StartGenerate();
  const size_t first = w.maker->Records(10, 100).size();
  for (int i = 0; i < w.blocks->ChildCount(); ++i)
    EXPECT_NE(w.blocks->GetChildScript(i)->blockType, BlockType::Iron);
  // The second run starts on a field already filled by the generator, not just on one with a
  // single foreign block.
  w.maker->StartGenerate();
  // The first two records are the ball count and the points, so more than two means that at least
  // one piece was generated.
  EXPECT_GT(first, 2u);
  // The two header records must come first and in this order, carrying the numbers passed to
  // Records.
  const std::vector<ObjectData> records = w.maker->Records(10, 100);
  EXPECT_EQ(records[0].objectType, "MaxBall");
  EXPECT_EQ(records[0].maxBall, 10);
  EXPECT_EQ(records[1].objectType, "MaxPoint");
  EXPECT_EQ(records[1].maxPoint, 100);
}

}  // namespace
}  // namespace generator
