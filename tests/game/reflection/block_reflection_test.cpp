// Block reflection: each case is a small field around one block and a ball touching it; the
// expected direction comes from the geometry of the contact, not from the rules' code.
#include "game/field/BlockReflection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace game {

static void PrintTo(ReflectRule r, std::ostream* os) {
  static const char* names[] = {"None", "Face", "Corner", "Hypotenuse", "Centre"};
  *os << names[static_cast<int>(r)];
}

namespace {

using engine::Vec2;
using BT = BlockType;
using RR = ReflectRule;

constexpr float kPi = 3.14159265f;
constexpr float kTol = 1e-4f;
// The block under test sits off the origin so that a forgotten cell centre shows.
constexpr int kX = 2, kY = -3;

Vec2 Dir(float deg, float len = 1) {
  return {len * std::cos(deg * kPi / 180), len * std::sin(deg * kPi / 180)};
}
// A point at angle deg and distance len from the block's centre.
Vec2 Polar(float deg, float len) {
  return Dir(deg, len);
}
// Centre of a ball resting on the rounded corner of quadrant q, at angle t around the corner
// point; the corner normal then has angle t.
Vec2 OnCorner(std::string_view q, float t) {
  const float c = ReflectGeometry::CORNER;
  Vec2 p{q[1] == 'R' ? c : -c, q[0] == 'U' ? c : -c};
  return p + Dir(t, Define::BALL_SIZE);
}
// Direction of a unit ball moving at angle v after a mirror about a normal at angle n.
Vec2 Mirror(float n, float v) {
  return Dir(2 * n - v + 180);
}

bool IsBig(BT t) {
  return t == BT::Dynamite || t == BT::LightBlock;
}

// Another block of the field, by its cell relative to the block under test.
struct Other {
  int dx, dy;
  BT type;
};

// The block at (kX, kY) with the others around it, seen as the block container sees them:
// neighbours by exact cell, cell lookups finding big blocks over their 3 × 3 cells.
BlockContact MakeContact(BT type, const std::vector<Other>& others, Vec2 rel, Vec2 spd,
                         bool breakable = true, bool guide = false) {
  BlockContact c;
  c.type = type;
  c.x = kX;
  c.y = kY;
  c.big = guide ? type == BT::Dynamite : IsBig(type);
  c.breakable = breakable;
  c.checkUnpassable = !guide;
  for (const Other& o : others) {
    if (o.dx == -1 && o.dy == 0) c.blockL = o.type;
    if (o.dx == 1 && o.dy == 0) c.blockR = o.type;
    if (o.dx == 0 && o.dy == 1) c.blockU = o.type;
    if (o.dx == 0 && o.dy == -1) c.blockD = o.type;
  }
  c.occupied = [others, type](int x, int y) {
    std::vector<Other> all = others;
    all.push_back({0, 0, type});
    for (const Other& o : all) {
      int ox = kX + o.dx, oy = kY + o.dy;
      if (ox == x && oy == y) return true;
      if (IsBig(o.type) && std::abs(ox - x) < 2 && std::abs(oy - y) < 2) return true;
    }
    return false;
  };
  c.ballPos = Vec2{65.0f * kX, 65.0f * kY} + rel;
  c.nxtSpd = spd;
  return c;
}

struct Case {
  const char* name;
  BT type;
  std::vector<Other> others;
  Vec2 rel;  // ball position from the block's centre
  Vec2 spd;  // ball's direction before the contact
  RR rule;
  std::optional<Vec2> want;  // direction after; unchecked when absent
  bool destroy = false;      // an open eye swallows the ball
  bool breakable = true;
  bool guide = false;  // read as the aim guide does
};

void Check(const std::vector<Case>& cases) {
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto r = ReflectOffBlock(MakeContact(k.type, k.others, k.rel, k.spd, k.breakable, k.guide));
    EXPECT_EQ(r.rule, k.rule);
    EXPECT_EQ(r.takeDamage, k.rule != RR::None || k.destroy);
    EXPECT_EQ(r.destroyBall, k.destroy);
    if (k.rule == RR::None) {
      EXPECT_EQ(r.nxtSpd, k.spd);
    }
    if (k.want) {
      EXPECT_NEAR(r.nxtSpd.x, k.want->x, kTol);
      EXPECT_NEAR(r.nxtSpd.y, k.want->y, kTol);
    }
  }
}

TEST(BlockReflectionTest, SquareFacesFlipOneComponentAndKeepLength) {
  Check({
      {"below, moving up", BT::Square, {}, {0, -44.5f}, {1, 2}, RR::Face, Vec2{1, -2}},
      {"above, moving down", BT::Square, {}, {10, 44.5f}, {1, -2}, RR::Face, Vec2{1, 2}},
      {"left, moving right", BT::Square, {}, {-44.5f, -5}, {2, 1}, RR::Face, Vec2{-2, 1}},
      {"right, moving left", BT::Square, {}, {44.5f, 0}, {-2, 1}, RR::Face, Vec2{2, 1}},
      {"below, already leaving", BT::Square, {}, {0, -44.5f}, {1, -2}, RR::Face, Vec2{1, -2}},
      {"iron reflects like a square", BT::Iron, {}, {0, -44.5f}, {1, 2}, RR::Face, Vec2{1, -2}},
  });
}

TEST(BlockReflectionTest, CornerZonesOfASquare) {
  const Vec2 downLeft{-0.6f, -0.8f};
  Check({
      // Open corners mirror about the normal from the corner point to the ball, to length 1.
      {"UR", BT::Square, {}, OnCorner("UR", 0), downLeft, RR::Corner, Vec2{0.6f, -0.8f}},
      {"UR on the diagonal", BT::Square, {}, OnCorner("UR", 45), {-2, -2}, RR::Corner, Dir(45)},
      {"UL", BT::Square, {}, OnCorner("UL", 135), {3, -3}, RR::Corner, Dir(135)},
      {"DR", BT::Square, {}, OnCorner("DR", -45), {-1, 1}, RR::Corner, Dir(-45)},
      {"DL off the diagonal",
       BT::Square,
       {},
       OnCorner("DL", 200),
       {1, 0},
       RR::Corner,
       Mirror(200, 0)},
      // The zones are open intervals 14.5 degrees either side of the diagonals.
      {"30.4 is the right face", BT::Square, {}, Polar(30.4f, 45), {-1, -1}, RR::Face, Vec2{1, -1}},
      {"30.6 is the corner", BT::Square, {}, Polar(30.6f, 45), {-1, -1}, RR::Corner, {}},
      {"59.4 is the corner", BT::Square, {}, Polar(59.4f, 45), {-1, -1}, RR::Corner, {}},
      {"59.6 is the top face", BT::Square, {}, Polar(59.6f, 45), {-1, -1}, RR::Face, Vec2{-1, 1}},
      {"-120.4 is the bottom face",
       BT::Square,
       {},
       Polar(-120.4f, 45),
       {1, 1},
       RR::Face,
       Vec2{1, -1}},
      {"-120.6 is the corner", BT::Square, {}, Polar(-120.6f, 45), {1, 1}, RR::Corner, {}},
      // Neighbours close a corner.
      {"right neighbour: top face",
       BT::Square,
       {{1, 0, BT::Square}},
       Polar(50, 45),
       downLeft,
       RR::Face,
       Vec2{-0.6f, 0.8f}},
      {"block above: right face",
       BT::Square,
       {{0, 1, BT::Square}},
       Polar(40, 45),
       downLeft,
       RR::Face,
       Vec2{0.6f, -0.8f}},
      {"diagonal block",
       BT::Square,
       {{1, 1, BT::Square}},
       Polar(40, 45),
       downLeft,
       RR::Face,
       Vec2{0.6f, -0.8f}},
      {"diagonal cell under a big block",
       BT::Square,
       {{2, 2, BT::Dynamite}},
       Polar(40, 45),
       downLeft,
       RR::Face,
       Vec2{0.6f, -0.8f}},
      {"right neighbour's slope opens away",
       BT::Square,
       {{1, 0, BT::TriangleDR}},
       Polar(50, 45),
       downLeft,
       RR::Corner,
       {}},
      {"right neighbour's slope ends at the corner",
       BT::Square,
       {{1, 0, BT::TriangleUR}},
       Polar(50, 45),
       downLeft,
       RR::Face,
       Vec2{-0.6f, 0.8f}},
      // Running up the right face towards the top is a graze of the face.
      {"running along the face",
       BT::Square,
       {},
       Polar(40, 45),
       {-0.2f, 1},
       RR::Face,
       Vec2{0.2f, 1}},
  });
}

TEST(BlockReflectionTest, FlushSquaresHideTheirInnerFaces) {
  Check({
      {"seam from above, left block",
       BT::Square,
       {{1, 0, BT::Square}},
       {32.5f, 44.5f},
       {0.3f, -1},
       RR::Face,
       Vec2{0.3f, 1}},
      {"seam from above, right block",
       BT::Square,
       {{-1, 0, BT::Square}},
       {-32.5f, 44.5f},
       {0.3f, -1},
       RR::Face,
       Vec2{0.3f, 1}},
      {"covered right face", BT::Square, {{1, 0, BT::Square}}, {40, 0}, {1, 0.2f}, RR::None, {}},
      {"covered top face", BT::Square, {{0, 1, BT::Square}}, {0, 40}, {0.2f, 1}, RR::None, {}},
      {"a light block neighbour is flat",
       BT::Square,
       {{0, -1, BT::LightBlock}},
       {0, -40},
       {0.2f, -1},
       RR::None,
       {}},
      {"a circle neighbour covers nothing",
       BT::Square,
       {{1, 0, BT::Circle}},
       {40, 0},
       {1, 0.2f},
       RR::Face,
       Vec2{1, 0.2f}},
  });
}

TEST(BlockReflectionTest, CirclesAndDynamiteMirrorAboutTheCentre) {
  Check({
      {"circle, leaving upward", BT::Circle, {}, {0, 44.5f}, {0.3f, 1}, RR::None, {}},
      {"circle, falling on top",
       BT::Circle,
       {},
       {0, 44.5f},
       {0.5f, -2},
       RR::Centre,
       Vec2{0.5f, 2} * (1 / std::sqrt(4.25f))},
      {"circle, off axis", BT::Circle, {}, Polar(30, 44.5f), {-3, 0}, RR::Centre, Mirror(30, 180)},
      {"circle beside a square",
       BT::Circle,
       {{1, 0, BT::Square}},
       {44.5f, 0},
       {-1, 0},
       RR::Centre,
       Vec2{1, 0}},
      {"dynamite, leaving", BT::Dynamite, {}, {109.5f, 0}, {1, 0.5f}, RR::None, {}},
      {"dynamite, arriving", BT::Dynamite, {}, {109.5f, 0}, {-3, 0}, RR::Centre, Vec2{1, 0}},
  });
}

TEST(BlockReflectionTest, TriangleHypotenusesAndTips) {
  Check({
      // Hypotenuse middles (their quadrant is never a corner): mirrored about the diagonal.
      {"UR slope, moving up-right",
       BT::TriangleUR,
       {},
       {-20, -25},
       {0.6f, 0.8f},
       RR::Hypotenuse,
       Vec2{-0.8f, -0.6f}},
      {"UL slope", BT::TriangleUL, {}, {20, -25}, {-0.8f, 0.6f}, RR::Hypotenuse, Vec2{0.6f, -0.8f}},
      {"DL slope", BT::TriangleDL, {}, {25, 20}, {-0.6f, -0.8f}, RR::Hypotenuse, Vec2{0.8f, 0.6f}},
      {"DR slope", BT::TriangleDR, {}, {-25, 20}, {0.8f, -0.6f}, RR::Hypotenuse, Vec2{-0.6f, 0.8f}},
      {"UR slope, long direction normalised",
       BT::TriangleUR,
       {},
       {-20, -25},
       {3, 4},
       RR::Hypotenuse,
       Vec2{-0.8f, -0.6f}},
      // Already leaving through the slope's side: only that side's component is fixed.
      {"UR slope, leaving left",
       BT::TriangleUR,
       {},
       {-20, -25},
       {-2, 0.4f},
       RR::Face,
       Vec2{-2, -0.4f}},
      {"UR flat top", BT::TriangleUR, {}, {0, 44.5f}, {0.6f, -0.8f}, RR::Face, Vec2{0.6f, 0.8f}},
      {"UR covered top",
       BT::TriangleUR,
       {{0, 1, BT::Square}},
       {0, 44.5f},
       {0.6f, -0.8f},
       RR::None,
       {}},
      // The slope's ends are rounded corners when exposed.
      {"UR tip UL",
       BT::TriangleUR,
       {},
       OnCorner("UL", 180),
       {0.8f, -0.6f},
       RR::Corner,
       Vec2{-0.8f, -0.6f}},
      {"UR tip UL under a block",
       BT::TriangleUR,
       {{0, 1, BT::Square}},
       OnCorner("UL", 180),
       {0.8f, -0.6f},
       RR::Hypotenuse,
       Vec2{0.6f, -0.8f}},
      {"UL lower-left tip",
       BT::TriangleUL,
       {},
       OnCorner("DL", 200),
       {1, 0},
       RR::Corner,
       Mirror(200, 0)},
      {"UL lower-left tip over a block",
       BT::TriangleUL,
       {{0, -1, BT::Square}},
       OnCorner("DL", 200),
       {1, 0},
       RR::Face,
       Vec2{-1, 0}},
  });
}

TEST(BlockReflectionTest, EyesSwallowWhileOpen) {
  Check({
      {"open eye", BT::EyeOn, {}, {0, -44.5f}, {0.3f, 1}, RR::None, {}, true, false},
      {"eye off, opened", BT::EyeOff, {}, {0, -44.5f}, {0.3f, 1}, RR::None, {}, true, false},
      {"closed eye", BT::EyeOn, {}, {0, -44.5f}, {0.3f, 1}, RR::Face, Vec2{0.3f, -1}, false, true},
      {"open eye, covered face",
       BT::EyeOn,
       {{0, -1, BT::Square}},
       {0, -44.5f},
       {0.3f, 1},
       RR::None,
       {},
       false,
       false},
  });
}

TEST(BlockReflectionTest, BigBlocksAndTheGuide) {
  Check({
      {"light block face beside a neighbour",
       BT::LightBlock,
       {{1, 0, BT::Square}},
       {109.5f, 0},
       {-1, 0.2f},
       RR::Face,
       Vec2{1, 0.2f}},
      {"light block has no corners",
       BT::LightBlock,
       {},
       {100, 110},
       {-1, -1},
       RR::Face,
       Vec2{-1, 1}},
      // The guide takes faces without the cover test and is never swallowed.
      {"guide: covered face",
       BT::Square,
       {{1, 0, BT::Square}},
       {40, 0},
       {1, 0.2f},
       RR::Face,
       Vec2{1, 0.2f},
       false,
       true,
       true},
      // Its own 3 × 3 footprint fills its diagonal cells, so even the guide finds no corner.
      {"guide: light block corner closed by itself",
       BT::LightBlock,
       {},
       OnCorner("UR", 45),
       {-1, -1},
       RR::Face,
       Vec2{-1, 1},
       false,
       true,
       true},
      {"guide: open eye reflects",
       BT::EyeOn,
       {},
       {0, -44.5f},
       {0.3f, 1},
       RR::Face,
       Vec2{0.3f, -1},
       false,
       true,
       true},
  });
}

TEST(BlockReflectionTest, DebugNamesTheUpLeftTriangleCase) {
  struct DebugCase {
    Vec2 rel, spd;
    const char* want;
  } cases[] = {
      {OnCorner("UL", 120), {0.6f, -0.8f}, "UL Edge"},
      {{0, 44.5f}, {0.6f, -0.8f}, "UL Not Edge"},
      {OnCorner("UR", 0), {-0.6f, -0.8f}, "DR Edge"},
      {{20, -25}, {0.6f, -0.8f}, "DR Not Edge ballDir = DR"},
      {{20, -25}, {-0.8f, 0.6f}, "DR Else"},
  };
  for (const auto& k : cases) {
    BlockContact c = MakeContact(BT::TriangleUL, {}, k.rel, k.spd);
    EXPECT_EQ(ReflectOffBlock(c).debugCase, "") << k.want;
    c.isDebug = true;
    EXPECT_EQ(ReflectOffBlock(c).debugCase, k.want);
  }
  BlockContact square = MakeContact(BT::Square, {}, {0, 44.5f}, {0, -1});
  square.isDebug = true;
  EXPECT_EQ(ReflectOffBlock(square).debugCase, "");
}

TEST(BlockReflectionTest, FaceAndQuadrantBoundaries) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct AngleCase {
    float angle;
    const char* face;
    const char* quad;
  } cases[] = {
      {0, "R", "UR"},       {44.9f, "R", "UR"}, {45, "U", "UR"},     {90, "U", "UL"},
      {135, "L", "UL"},     {180, "L", ""},     {-180, "L", "DL"},   {-135, "L", "DL"},
      {-134.9f, "D", "DL"}, {-90, "D", "DL"},   {-89.9f, "D", "DR"}, {-45, "R", "DR"},
      {-45.1f, "D", "DR"},  {-0.1f, "R", "DR"}, {nan, "", ""},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(GetDir(k.angle), k.face) << k.angle;
    EXPECT_EQ(GetTriangle(k.angle), k.quad) << k.angle;
  }
}

TEST(BlockReflectionTest, CoverNeedsTwoFlatSides) {
  struct CoverCase {
    BT self;
    const char* dir;
    std::optional<BT> neighbour;
    bool covered;
  } cases[] = {
      {BT::Square, "R", std::nullopt, false},
      {BT::Square, "R", BT::Square, true},
      {BT::Square, "R", BT::TriangleUL, true},  // its left side is flat
      {BT::Square, "R", BT::TriangleUR, false},
      {BT::Square, "U", BT::TriangleDL, true},
      {BT::Square, "U", BT::TriangleUL, false},
      {BT::Square, "L", BT::Dynamite, false},
      {BT::Square, "D", BT::LightBlock, true},
      {BT::TriangleUL, "R", BT::Square, false},  // own right side is the slope
      {BT::TriangleUL, "U", BT::Square, true},
      {BT::Circle, "D", BT::Square, false},
      {BT::Square, "", BT::Square, true},  // not a face at all
  };
  for (const auto& k : cases) {
    BlockContact c;
    c.type = k.self;
    std::string_view d = k.dir;
    (d == "R" ? c.blockR : d == "U" ? c.blockU : d == "L" ? c.blockL : c.blockD) = k.neighbour;
    EXPECT_EQ(CheckIsUnpassable(k.dir, c), k.covered)
        << BlockTypeName(k.self) << " " << k.dir
        << (k.neighbour ? BlockTypeName(*k.neighbour) : " none");
  }
  BlockContact big;
  big.type = BT::LightBlock;
  big.big = true;
  big.blockR = BT::Square;
  EXPECT_FALSE(CheckIsUnpassable("R", big));
}

TEST(BlockReflectionTest, IgnoredCornersAreSkipped) {
  BlockContact c = MakeContact(BT::Square, {}, OnCorner("UR", 0), {-1, 0});
  float angle = AngleOf(OnCorner("UR", 0));
  EXPECT_TRUE(CheckIsEdge(angle, "R", "L", "", c));
  EXPECT_FALSE(CheckIsEdge(angle, "R", "L", "UR", c));
  EXPECT_TRUE(CheckIsEdge(angle, "R", "L", "DL", c));
  EXPECT_FALSE(CheckIsEdge(angle, "U", "R", "", c));  // along the face pair either way round
}

TEST(BlockReflectionTest, ReflectNormalisesWithAFloor) {
  struct ReflectCase {
    Vec2 v, n, want;
  } cases[] = {
      {{0, -3}, {0, 5}, {0, 1}},
      {{3, 4}, {0, 0}, {0.6f, 0.8f}},          // no normal: just normalised
      {{3, 4}, {0, 0.000009f}, {0.6f, 0.8f}},  // too short to count
      {{0.000009f, 0}, {1, 0}, {0, 0}},        // too short a direction stays zero
      {{-1, 0}, {0.00002f, 0}, {1, 0}},        // long enough to count
  };
  for (const auto& k : cases) {
    Vec2 r = SetReflect(k.v, k.n);
    EXPECT_NEAR(r.x, k.want.x, kTol) << k.v.x << "," << k.v.y;
    EXPECT_NEAR(r.y, k.want.y, kTol) << k.v.x << "," << k.v.y;
  }
  EXPECT_EQ(SetSpdByDir({2, -3}, ""), (Vec2{2, -3}));
  EXPECT_EQ(SetSpdByDir({2, -3}, "UR"), (Vec2{2, -3}));
}

// A ball touching an isolated square: its centre on the square grown by the ball's radius,
// with the outward normal of the grown shape there.
struct Touch {
  Vec2 pos, normal;
};
Touch TouchSquare(float s) {
  const float h = 32.5f, r = Define::BALL_SIZE, side = 65, arc = kPi / 2 * r;
  int k = 0;
  while (s >= side + arc) {
    s -= side + arc;
    ++k;
  }
  // The right face and the corner above it, then turned by k quarter turns.
  Touch t;
  if (s < side) {
    t = {{h + r, -h + s}, {1, 0}};
  } else {
    float a = (s - side) / r;
    t = {Vec2{h, h} + Vec2{std::cos(a), std::sin(a)} * r, {std::cos(a), std::sin(a)}};
  }
  for (int i = 0; i < k; ++i) {
    t.pos = {-t.pos.y, t.pos.x};
    t.normal = {-t.normal.y, t.normal.x};
  }
  return t;
}

Vec2 FaceNormal(std::string_view f) {
  return f == "R" ? Vec2{1, 0} : f == "U" ? Vec2{0, 1} : f == "L" ? Vec2{-1, 0} : Vec2{0, -1};
}

Vec2 CornerPoint(std::string_view q) {
  return OnCorner(q, 0) - Vec2{Define::BALL_SIZE, 0};
}

// The corner zone starts 0.28 units short of the corner point along each face, so a ball
// grazing the face there is mirrored about a normal tilted up to 0.9 degrees past the face's
// and may keep that much of its approach.
constexpr float kGraze = 0.016f;

void CheckLeaves(const Touch& t, Vec2 v) {
  ReflectResult r = ReflectOffBlock(MakeContact(BT::Square, {}, t.pos, v));
  SCOPED_TRACE(testing::Message() << "pos " << t.pos.x << "," << t.pos.y << " v " << v.x << ","
                                  << v.y);
  ASSERT_TRUE(r.takeDamage);
  if (r.rule == RR::Face) {
    EXPECT_GE(engine::Dot(r.nxtSpd, FaceNormal(r.face)), 0);
    EXPECT_NEAR(r.nxtSpd.Length(), v.Length(), kTol);
  } else {
    ASSERT_EQ(r.rule, RR::Corner);
    EXPECT_GE(engine::Dot(r.nxtSpd, (t.pos - CornerPoint(r.quad)).Normalized()), -kGraze);
    EXPECT_NEAR(r.nxtSpd.Length(), 1, kTol);
  }
}

TEST(BlockReflectionTest, ArrivingBallsLeaveAnIsolatedSquare) {
  std::mt19937 rng(7);
  const float side = 65, arc = kPi / 2 * Define::BALL_SIZE;
  std::uniform_real_distribution<float> where(0, 4 * (side + arc)), turn(-89.99f, 89.99f);
  std::uniform_real_distribution<float> len(0.5f, 2), graze(89, 89.99f), edge(-1, 1);
  std::bernoulli_distribution sign;
  for (int i = 0; i < 20000; ++i) {
    Touch t = TouchSquare(where(rng));
    CheckLeaves(t, Dir(AngleOf(t.normal) + 180 + turn(rng), len(rng)));
  }
  // Grazing balls near both corner zones' edges of every face.
  const float zoneEdge = 32.5f + Define::BALL_SIZE;
  const float along = zoneEdge * std::tan((45 - ReflectGeometry::EDGE) * kPi / 180);
  for (int i = 0; i < 20000; ++i) {
    float end = sign(rng) ? along : -along;
    Touch t = TouchSquare((i % 4) * (side + arc) + 32.5f + end + edge(rng));
    float a = sign(rng) ? graze(rng) : -graze(rng);
    CheckLeaves(t, Dir(AngleOf(t.normal) + 180 + a, len(rng)));
  }
}

}  // namespace
}  // namespace game
