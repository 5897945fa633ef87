// Items entered by a ball: the one-life pass of lasers and the bomb and their beams, the
// wormholes' exits, the springs' angles, the moves of items (row 6 skipped, the move-up
// skill), extra balls, and the trigger particles.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "engine/fx/ParticleSystem.h"
#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "game/items/ItemField.h"

namespace game {
namespace {

using testing_items::CountPlayed;
using testing_items::ItemField;

// The height of a beam's image is its thickness; this is the part that shrinks as the beam fades,
// while the width keeps its length.
float Thickness(const engine::Handle<engine::Image>& img) {
  return img->size.y;
}

// Each case lists the spots that lose one life, so all others must still have 5. The horizontal
// beam runs along row 0, the vertical one along column 0, LaserVH joins both, LaserX takes the
// diagonals and the bomb the cells next to it. The block at (0, 7) is in column 0 but the vertical
// beam does not reach it. Dynamite is hit from one cell off: (-5, -1) by the beam on row 0, and
// (4, -3) by the diagonal through (3, -3) and (4, -4).
TEST(ItemLaserTest, EachKindTakesOneLifeAlongItsLines) {
  // The item stands on (0, 0); the blocks around it have 5 life each.
  struct Spot {
    int x, y;
    BlockType type;
  };
  const std::vector<Spot> spots = {
      {3, 0, BlockType::Square},     {0, -4, BlockType::Square},    {2, 2, BlockType::Square},
      {1, 1, BlockType::Square},     {-1, 0, BlockType::Square},    {0, 7, BlockType::Square},
      {4, -3, BlockType::Dynamite},  {-5, -1, BlockType::Dynamite}, {1, -1, BlockType::Square},
      {1, 5, BlockType::LightBlock},
  };
  struct Case {
    ItemType type;
    std::set<int> hit;  ///< indices into spots
  } cases[] = {
      {ItemType::LaserH, {0, 4, 7}},     {ItemType::LaserV, {1}},
      {ItemType::LaserVH, {0, 1, 4, 7}}, {ItemType::LaserX, {2, 3, 6, 8}},
      {ItemType::Bomb, {3, 4, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ItemTypeName(c.type));
    ItemField f;
    std::vector<BlockScript*> blocks;
    for (const Spot& s : spots) blocks.push_back(f.Block(s.type, s.x, s.y, 5));
    ItemScript* item = f.Item(c.type, 0, 0);
    f.Place();
    // Drops the clips asked for while the field was built and settled, so that the count below
    // belongs to this use alone.
    CountPlayed("Laser");
    item->UseItem(f.Ball());
    for (size_t i = 0; i < spots.size(); ++i)
      EXPECT_EQ(blocks[i]->GetCurLife(), c.hit.count(static_cast<int>(i)) ? 4 : 5)
          << "block at " << spots[i].x << "," << spots[i].y;
    EXPECT_TRUE(item->GetIsUsed());
    EXPECT_EQ(CountPlayed("Laser"), 1);
    auto* ps = item->useParticle->GetComponent<engine::ParticleSystem>();
    EXPECT_EQ(ps->startColor, (engine::Color{1, 0.5f, 0, 1})) << "orange burst";
    EXPECT_TRUE(ps->IsPlaying());
  }
}

// Every beam is a child node of the item, switched on only for the kinds that fire it. The
// diagonal kind needs two, the second one nested under the first, so both paths are listed for it.
TEST(ItemLaserTest, BeamsSwitchOnAtFullSizeAndThinOut) {
  struct Case {
    ItemType type;
    std::vector<const char*> on;
  } cases[] = {
      {ItemType::LaserH, {"LaserH"}},
      {ItemType::LaserV, {"LaserV"}},
      {ItemType::LaserVH, {"LaserH", "LaserV"}},
      {ItemType::LaserX, {"LaserX", "LaserX/LaserXC"}},
      {ItemType::Bomb, {"Bomb"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ItemTypeName(c.type));
    ItemField f;
    ItemScript* item = f.Item(c.type, 1, -2);
    f.Place();
    item->UseItem(f.Ball());
    for (const char* beam : {"LaserH", "LaserV", "LaserX", "LaserX/LaserXC", "Bomb"}) {
      bool expected = std::find(c.on.begin(), c.on.end(), std::string(beam)) != c.on.end();
      engine::Node* n = item->GetNode()->FindPath(beam);
      EXPECT_EQ(n->ActiveSelf(), expected) << beam;
      if (!expected) continue;
      // The bomb's blast is three cells of 65 units high, which matches its reach of one cell to
      // each side.
      float full = c.type == ItemType::Bomb ? 195.0f : ItemScript::LASER_MAX_SIZE;
      EXPECT_EQ(n->GetComponent<engine::Image>()->size.y, full) << beam;
    }
    // A beam lasts a fraction of a second: gone (and hidden) after 0.25 s.
    f.Frames(15);
    for (const char* beam : c.on) {
      engine::Node* n = item->GetNode()->FindPath(beam);
      EXPECT_FALSE(n->ActiveSelf()) << beam;
      EXPECT_EQ(n->GetComponent<engine::Image>()->size.y, 0) << beam;
    }
  }
}

// Using the item again is not blocked by its used flag or by a beam still fading, and the same
// ball may fire it twice. Each of the three uses takes one life from the target, 5 - 3 = 2, and
// puts the beam back to full size instead of adding to what is left.
TEST(ItemLaserTest, ReenteringFiresAgainAndRestoresTheFadingBeam) {
  ItemField f;
  BlockScript* target = f.Block(BlockType::Square, 4, 1, 5);
  ItemScript* laser = f.Item(ItemType::LaserH, -2, 1);
  f.Place();
  BallScript* first = f.Ball();
  BallScript* second = f.Ball();
  laser->UseItem(first);
  f.Frames(6);  // 0.1 s of fading: 10 units thinner
  EXPECT_NEAR(Thickness(laser->laserHImg), 5, 0.01f);
  laser->UseItem(second);
  EXPECT_EQ(Thickness(laser->laserHImg), ItemScript::LASER_MAX_SIZE);
  laser->UseItem(first);
  EXPECT_EQ(target->GetCurLife(), 2);
  // The beam spans the field's width, whatever the item's column.
  EXPECT_NEAR(laser->laserHImg->size.x, 715, 0.01f);
  // The item stands at x = -130, yet the beam is centred on x = 0 so that its 715 units cover all
  // 11 columns of 65.
  EXPECT_NEAR(laser->laserH->ScenePosition().x, 0, 0.01f);
}

// While an item slides to its new row, UseItem does nothing at all: no damage, no beam, no sound
// and no used flag. No frame is run after MoveItems, because the slide has to be still going when
// the ball touches the item.
TEST(ItemLaserTest, SlidingItemIsInert) {
  ItemField f;
  BlockScript* target = f.Block(BlockType::Square, 4, 1, 5);
  ItemScript* laser = f.Item(ItemType::LaserH, -2, 2);
  f.Place();
  f.items->MoveItems(0, -1, false);
  ASSERT_TRUE(laser->GetIsMove());
  CountPlayed("Laser");
  laser->UseItem(f.Ball());
  EXPECT_EQ(target->GetCurLife(), 5);
  EXPECT_FALSE(laser->GetIsUsed());
  EXPECT_FALSE(laser->laserH->ActiveSelf());
  EXPECT_EQ(CountPlayed("Laser"), 0);
}

// Entrance 2 finds the exit with its own code, at column -2 and row 4, so the ball lands on (-130,
// 260). Entrance 1 has no exit with code 1 and falls back to the exit created last, out5 at (130,
// 260). The exit found is kept in wormholeOut, whether it came by code or by fallback.
TEST(WormholeTest, EntranceUsesTheExitOfItsCodeElseTheLastExit) {
  ItemField f;
  ItemScript* in1 = f.Item(ItemType::WormholeIn, -3, 0, 1);
  ItemScript* in2 = f.Item(ItemType::WormholeIn, 3, 0, 2);
  ItemScript* out2 = f.Item(ItemType::WormholeOut, -2, 4, 2);
  ItemScript* out5 = f.Item(ItemType::WormholeOut, 2, 4, 5);
  f.Place();
  BallScript* a = f.Ball({195, 0});
  in2->UseItem(a);
  EXPECT_EQ(a->GetPos(), (engine::Vec2{-130, 260}));
  EXPECT_EQ(in2->wormholeOut.Get(), out2);
  BallScript* b = f.Ball({-195, 0});
  in1->UseItem(b);
  EXPECT_EQ(b->GetPos(), (engine::Vec2{130, 260}));
  EXPECT_EQ(in1->wormholeOut.Get(), out5);
  EXPECT_TRUE(in1->GetIsUsed());
  EXPECT_FALSE(out5->GetIsUsed()) << "an exit never counts as spent";
  auto colour = [](ItemScript* it) {
    return it->useParticle->GetComponent<engine::ParticleSystem>()->startColor;
  };
  EXPECT_EQ(colour(in1), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(colour(out5), (engine::Color{0, 1, 1, 1}));
}

// The ball remembers the last wormhole it entered, and that one refuses it. Going through another
// replaces the memory, so only the latest entrance is closed to it.
TEST(WormholeTest, BallNeverGoesBackIntoTheWormholeItCameThrough) {
  ItemField f;
  ItemScript* a = f.Item(ItemType::WormholeIn, -3, 0, 1);
  ItemScript* b = f.Item(ItemType::WormholeIn, 3, 0, 2);
  f.Item(ItemType::WormholeOut, -2, 4, 1);
  f.Item(ItemType::WormholeOut, 2, 4, 2);
  f.Place();
  BallScript* ball = f.Ball({-195, 0});
  a->UseItem(ball);
  ASSERT_EQ(ball->GetPos(), (engine::Vec2{-130, 260}));
  // Puts the ball back on entrance A by hand; without the memory, the next use would send it to
  // (-130, 260) again.
  ball->GetNode()->SetLocalPosition(-195, 0);
  a->UseItem(ball);
  EXPECT_EQ(ball->GetPos(), (engine::Vec2{-195, 0})) << "not through A again";
  EXPECT_EQ(ball->GetLastWormhole(), a);
  b->UseItem(ball);
  EXPECT_EQ(ball->GetPos(), (engine::Vec2{130, 260})) << "B still takes it";
  EXPECT_EQ(ball->GetLastWormhole(), b);
}

TEST(WormholeTest, MissingOrRemovedExits) {
  ItemField f;
  ItemScript* in = f.Item(ItemType::WormholeIn, 0, 0, 1);
  f.Place();
  BallScript* ball = f.Ball({0, 0});
  in->UseItem(ball);
  EXPECT_EQ(ball->GetPos(), (engine::Vec2{0, 0})) << "no exit: the ball stays";
  EXPECT_TRUE(in->GetIsUsed());

  // A cached exit that was removed is looked for again.
  ItemScript* first = f.Item(ItemType::WormholeOut, 4, 4, 1);
  ItemScript* second = f.Item(ItemType::WormholeOut, -4, 4, 3);
  in->SetWormholeOut(first);
  first->GetNode()->Destroy();
  // Runs the frame that clears away the destroyed exit, so the entrance has to notice that its
  // kept exit is gone.
  f.Frame();
  // A new ball, so that the rule against going back into the same wormhole cannot be what decides
  // the result. The only exit left has code 3 and not 1, so it is taken as the fallback.
  BallScript* other = f.Ball({0, 0});
  in->UseItem(other);
  EXPECT_EQ(other->GetPos(), (engine::Vec2{-260, 260}));
  EXPECT_EQ(in->wormholeOut.Get(), second);
}

// The exit is drawn at random, so 20 seeds are tried. It must stand on rows 1 to 5, on a cell
// without a block or an item, and more than 2 steps from the entrance, counting columns plus rows:
// from (2, 1), the cell (4, 1) is 2 away and too near, while (4, 2) is 3 away and allowed.
TEST(WormholeTest, GeneratedExitStandsOnAFreeCellAwayFromTheEntrance) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    ItemField f;
    f.world.Rng().Seed(seed);
    ItemScript* in = f.Item(ItemType::WormholeIn, 2, 1);
    for (int x = -5; x <= 5; ++x) f.Block(BlockType::Square, x, 3);
    f.Item(ItemType::Ball1, -5, 1);
    in->MakeWormholeOut();
    ItemScript* out = in->wormholeOut.Get();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetItemType(), ItemType::WormholeOut);
    EXPECT_EQ(out->GetBindCode(), -1);
    EXPECT_GT(std::abs(out->xPos - 2) + std::abs(out->yPos - 1), 2);
    EXPECT_GE(out->yPos, 1);
    EXPECT_LE(out->yPos, 5);
    EXPECT_NE(out->yPos, 3) << "row 3 is full of blocks";
    EXPECT_FALSE(out->xPos == -5 && out->yPos == 1);
  }
}

// The ball's new direction in degrees.
float Heading(const BallScript* ball) {
  engine::Vec2 d = ball->GetSpd();
  // atan2 gives -180 to 180 degrees; the spring ranges lie between 5 and 175, so they can be
  // compared without any wrapping.
  return std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
}

// Angles are in degrees, with 0 to the right and 90 straight up. A block on the tested cell moves
// the throw away from it: the upward spring loses its middle, 45 to 135, and keeps the two edges,
// while the side springs turn to the steeper range next to their usual one.
TEST(SpringTest, ThrowsWithinItsRangesAndAvoidsABlockNextToIt) {
  struct Case {
    ItemType type;
    engine::Vec2 neighbour;  ///< offset of the tested cell
    bool blocked;
    std::vector<std::pair<float, float>> ranges;
  } cases[] = {
      {ItemType::SpringU, {0, 1}, false, {{30, 150}}},
      {ItemType::SpringU, {0, 1}, true, {{30, 45}, {135, 150}}},
      {ItemType::SpringL, {-1, 0}, false, {{135, 175}}},
      {ItemType::SpringL, {-1, 0}, true, {{90, 135}}},
      {ItemType::SpringR, {1, 0}, false, {{5, 45}}},
      {ItemType::SpringR, {1, 0}, true, {{45, 90}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ItemTypeName(c.type)) + (c.blocked ? " blocked" : ""));
    ItemField f;
    ItemScript* spring = f.Item(c.type, 0, -2);
    // A block elsewhere never matters; on the tested cell it does.
    f.Block(BlockType::Square, 3, 3);
    if (c.blocked)
      f.Block(BlockType::Square, static_cast<int>(c.neighbour.x),
              -2 + static_cast<int>(c.neighbour.y));
    f.Place();
    std::vector<int> seen(c.ranges.size(), 0);
    for (int i = 0; i < 400; ++i) {
      // A new ball for each throw, so the heading read below can only come from this use of the
      // spring.
      BallScript* ball = f.Ball();
      spring->UseItem(ball);
      float h = Heading(ball);
      bool inside = false;
      for (size_t r = 0; r < c.ranges.size(); ++r)
        if (h >= c.ranges[r].first - 1e-3f && h <= c.ranges[r].second + 1e-3f) {
          inside = true;
          ++seen[r];
        }
      ASSERT_TRUE(inside) << h;
    }
    // With two ranges, 400 throws should give about 200 each, so a floor of 100 leaves room for
    // chance but still catches a range that is hardly drawn.
    for (int n : seen) EXPECT_GT(n, 100) << "every range is drawn from";
    EXPECT_TRUE(spring->GetIsUsed());
    EXPECT_EQ(spring->useParticle->GetComponent<engine::ParticleSystem>()->startColor,
              (engine::Color{0, 1, 1, 1}));
  }
}

// An item that would land on row 6 or pass it goes one row further. From 7, a step of -1 would
// give 6 and ends on 5, and a step of -2 would give 5 and ends on 4. From 8 to 7 nothing is
// crossed, and the item stays hidden above the field. The row changes at once, before the slide,
// so no frame is needed.
TEST(ItemMoveTest, CrossingRowSixSkipsIt) {
  struct Case {
    int from, step, to;
    bool shown;
  } cases[] = {
      {7, -1, 5, true},
      {7, -2, 4, true},
      {8, -1, 7, false},
  };
  for (const Case& c : cases) {
    ItemField f;
    ItemScript* it = f.Item(ItemType::Ball2, 1, c.from);
    f.items->MoveItems(0, c.step, false);
    EXPECT_EQ(it->yPos, c.to) << c.from << " by " << c.step;
    EXPECT_EQ(it->typeImage->Enabled(), c.shown || c.from <= 6) << c.from << " by " << c.step;
  }
}

// The skill lifts an item by one row. From row 5 there is no row to go to, so the item is removed,
// and a ball item pays out its balls as it goes while a laser gives nothing. An item already above
// the field, on row 7, is left where it is.
TEST(ItemMoveTest, MoveUpSkill) {
  struct Case {
    ItemType type;
    int row;
    int rowAfter;
    bool removed;
    int balls;  ///< extra balls collected
  } cases[] = {
      {ItemType::LaserV, 3, 4, false, 0},  {ItemType::Ball3, 5, 5, true, 3},
      {ItemType::LaserV, 5, 5, true, 0},   {ItemType::SpringU, 7, 7, false, 0},
      {ItemType::Ball1, -8, -7, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ItemTypeName(c.type)) + " on row " + std::to_string(c.row));
    ItemField f;
    ItemScript* it = f.Item(c.type, 0, c.row);
    f.Place();
    it->Skill_MoveUp();
    EXPECT_EQ(it->yPos, c.rowAfter);
    EXPECT_EQ(it->GetNode()->IsDestroyed(), c.removed);
    EXPECT_EQ(f.balls->GetTmpBall(), c.balls);
    // The new row counts at once, but the node only slides there over the next frames; row 4, for
    // example, ends at y = 260.
    if (!c.removed && c.rowAfter != c.row) {
      EXPECT_TRUE(it->GetIsMove());
      f.Frames(120);
      EXPECT_EQ(it->GetNode()->LocalPosition().y, 65.0f * c.rowAfter);
    }
  }
}

TEST(BallItemTest, AddsBallsAndItsBurstOutlivesIt) {
  ItemField f;
  ItemScript* it = f.Item(ItemType::Ball2, 2, -3);
  f.Place();
  CountPlayed("GetItem");
  it->UseItem(f.Ball());
  EXPECT_EQ(f.balls->GetTmpBall(), 2);
  EXPECT_EQ(CountPlayed("GetItem"), 1);
  EXPECT_TRUE(it->GetNode()->IsDestroyed());
  // The burst is taken from the item before a frame runs, while the destroyed item can still be
  // read. The handle then follows the burst on its own and turns false when it removes itself.
  engine::Handle<engine::Node> burst = it->useParticle.Get();
  ASSERT_TRUE(burst);
  EXPECT_EQ(burst->Parent(), f.effects->GetNode()) << "handed to the field effect layer";
  // Changing the parent must not move the burst: it stays at the item's place, column 2 and row -3
  // times 65.
  EXPECT_EQ(burst->ScenePosition(), (engine::Vec3{130, -195, 0}));
  EXPECT_EQ(burst->GetComponent<engine::ParticleSystem>()->startColor, (engine::Color{0, 1, 0, 1}));
  f.Frame();
  EXPECT_EQ(f.items->ChildCount(), 0);
  EXPECT_TRUE(burst) << "the burst plays on after the item has gone";
  EXPECT_TRUE(f.RunUntil([&] { return !burst; }, 120)) << "and then removes itself";
}

}  // namespace
}  // namespace game
