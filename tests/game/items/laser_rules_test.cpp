// Which blocks a beam or blast reaches, by offset from its cell, and where beams are drawn.
#include "game/items/LaserRules.h"

#include <gtest/gtest.h>

#include "game/items/BeamSpan.h"
#include "game/items/LaserScript.h"

namespace game {
namespace {

// An ordinary block must lie on the line itself, or within one cell of a bomb. Dynamite is also
// hit one cell further out: LaserH reaches it at dy 1 but not at dy 2, and Bomb at (2, -2) but not
// at (3, 0). For LaserX the distance is the difference between |dx| and |dy|, so (4, 3) hits and
// (4, 2) misses. Types that are not lasers or bombs hit nothing, even at offset (0, 0).
TEST(LaserRulesTest, ItemLasersReachTheirLinesAndDynamiteBesideThem) {
  struct Case {
    ItemType type;
    int dx, dy;
    bool dynamite, hit;
  } cases[] = {
      {ItemType::LaserH, 5, 0, false, true},     {ItemType::LaserH, 0, 1, false, false},
      {ItemType::LaserH, 3, 1, true, true},      {ItemType::LaserH, 0, 2, true, false},
      {ItemType::LaserV, 0, -7, false, true},    {ItemType::LaserV, 1, 0, false, false},
      {ItemType::LaserV, -1, 4, true, true},     {ItemType::LaserV, 2, 0, true, false},
      {ItemType::LaserVH, 4, 0, false, true},    {ItemType::LaserVH, 0, -3, false, true},
      {ItemType::LaserVH, 1, 1, false, false},   {ItemType::LaserVH, 1, 5, true, true},
      {ItemType::LaserX, 3, -3, false, true},    {ItemType::LaserX, -2, 2, false, true},
      {ItemType::LaserX, 2, 1, false, false},    {ItemType::LaserX, 4, 3, true, true},
      {ItemType::LaserX, 4, 2, true, false},     {ItemType::Bomb, 1, -1, false, true},
      {ItemType::Bomb, 2, 0, false, false},      {ItemType::Bomb, 2, -2, true, true},
      {ItemType::Bomb, 3, 0, true, false},       {ItemType::SpringU, 0, 0, false, false},
      {ItemType::WormholeIn, 0, 0, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ItemLaserHits(c.type, c.dx, c.dy, c.dynamite), c.hit)
        << ItemTypeName(c.type) << " at " << c.dx << "," << c.dy << (c.dynamite ? " dynamite" : "");
}

// Big blocks beside a line fare differently by beam: H chips them one row away, V destroys them
// one column away, and X chips them where |dx| and |dy| differ by one, as at (1, 2). XC and B give
// None even at offset (0, 0).
TEST(LaserRulesTest, BlockBeamsDestroyTheirLinesAndTreatBigBlocksApart) {
  struct Case {
    LaserType type;
    int dx, dy;
    bool big;
    BeamHit hit;
  } cases[] = {
      {LaserType::H, 5, 0, false, BeamHit::Destroy}, {LaserType::H, 0, 1, false, BeamHit::None},
      {LaserType::H, 2, 1, true, BeamHit::Chip},     {LaserType::H, 2, 0, true, BeamHit::Destroy},
      {LaserType::H, 0, -2, true, BeamHit::None},    {LaserType::V, 0, 9, false, BeamHit::Destroy},
      {LaserType::V, 1, 0, false, BeamHit::None},    {LaserType::V, -1, 3, true, BeamHit::Destroy},
      {LaserType::V, 2, 0, true, BeamHit::None},     {LaserType::X, -3, 3, false, BeamHit::Destroy},
      {LaserType::X, 1, 2, false, BeamHit::None},    {LaserType::X, 1, 2, true, BeamHit::Chip},
      {LaserType::X, 1, 1, true, BeamHit::Destroy},  {LaserType::X, 0, 2, true, BeamHit::None},
      {LaserType::XC, 0, 0, false, BeamHit::None},   {LaserType::B, 0, 0, true, BeamHit::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LaserBeamHit(c.type, c.dx, c.dy, c.big), c.hit)
        << static_cast<int>(c.type) << " at " << c.dx << "," << c.dy << (c.big ? " big" : "");
}

TEST(LaserRulesTest, BlastDestroysNineCellsAndChipsBigBlocksAround) {
  EXPECT_EQ(BombBlastHit(1, -1, false), BeamHit::Destroy);
  EXPECT_EQ(BombBlastHit(-1, 1, true), BeamHit::Destroy);
  EXPECT_EQ(BombBlastHit(2, 0, false), BeamHit::None);
  // For a big block the ring two cells out still counts, but only as a chip; the nine inner cells
  // destroy it like any other.
  EXPECT_EQ(BombBlastHit(2, -2, true), BeamHit::Chip);
  EXPECT_EQ(BombBlastHit(3, 0, true), BeamHit::None);
}

TEST(BeamSpanTest, BeamsCoverTheFieldOnly) {
  struct Case {
    // The field's sides are at x = -357.5 and 357.5, five and a half cells of 65 each way, so an
    // origin at x 130 has 487.5 units behind it and 227.5 ahead.
    engine::Vec2 origin;
    float angle;
    float from, to;  ///< expected stretch, as distances along the direction
  } cases[] = {
      {{0, 195}, 0, -357.5f, 357.5f},
      {{130, 195}, 0, -487.5f, 227.5f},
      {{130, 0}, 90, -552.5f, 357.5f},
      {{0, 0}, 45, -357.5f * 1.41421356f, 357.5f * 1.41421356f},
      {{0, 455}, 0, 0, 0},  // above the ceiling: nothing to draw
  };
  for (const Case& c : cases) {
    // The span comes back as a midpoint and a length, so its ends are mid minus and plus half the
    // length. From (130, 195) at angle 0 that means mid -130 and length 715.
    BeamSpan s = FieldSpan(c.origin, c.angle);
    EXPECT_NEAR(s.mid - s.length / 2, c.from, 0.05f) << c.angle;
    EXPECT_NEAR(s.mid + s.length / 2, c.to, 0.05f) << c.angle;
  }
}

}  // namespace
}  // namespace game
