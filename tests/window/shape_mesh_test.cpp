// Shape triangles: the area each shape and fill covers, and which side a fill keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/sdl/ShapeMesh.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;

// Builds the triangles in a fresh vector on each call, so one case's area can't include triangles
// left from another. The defaults describe a full horizontal fill, so a test need only name the
// shape and size.
std::vector<Vec2> Mesh(ImageShape shape, Vec2 size, float fill = 1,
                       FillMethod method = FillMethod::Horizontal, float corner = 8) {
  ShapeMeshInput in;
  in.shape = shape;
  in.size = size;
  in.fillAmount = fill;
  in.fillMethod = method;
  in.cornerRadius = corner;
  // A circle drawn as an inscribed polygon of 128 sides covers about 0.04% less than the true
  // circle, well inside the 0.5% the area test allows.
  in.segments = 128;
  std::vector<Vec2> tris;
  BuildShapeMesh(in, tris);
  return tris;
}

TEST(ShapeMeshTest, AreaOfEachShapeAndFill) {
  struct Case {
    const char* name;
    ImageShape shape;
    Vec2 size;
    float fill;
    FillMethod method;
    float area;
  };
  // The circle cases are 100 wide, hence a radius of 50 and an area of about 7854.
  const float circle = kPi * 50 * 50;
  // Fills are fractions of the whole area: the 1/8 pie of a 100 × 100 square is a triangle with
  // legs of 50 and 50, or 1250. A fill of 1.5 must count as 1, giving 10000 and not 15000.
  const Case cases[] = {
      {"rect", ImageShape::Rect, {200, 100}, 1, FillMethod::Horizontal, 20000},
      {"rect left 30%", ImageShape::Rect, {200, 100}, 0.3f, FillMethod::Horizontal, 6000},
      {"rect bottom 75%", ImageShape::Rect, {200, 100}, 0.75f, FillMethod::Vertical, 15000},
      {"rect half pie", ImageShape::Rect, {200, 100}, 0.5f, FillMethod::Radial360, 10000},
      {"rect 1/8 pie", ImageShape::Rect, {100, 100}, 0.125f, FillMethod::Radial360, 1250},
      {"circle", ImageShape::Circle, {100, 100}, 1, FillMethod::Horizontal, circle},
      {"circle quarter pie",
       ImageShape::Circle,
       {100, 100},
       0.25f,
       FillMethod::Radial360,
       circle / 4},
      {"circle 60% pie",
       ImageShape::Circle,
       {100, 100},
       0.6f,
       FillMethod::Radial360,
       circle * 0.6f},
      {"circle left half",
       ImageShape::Circle,
       {100, 100},
       0.5f,
       FillMethod::Horizontal,
       circle / 2},
      {"triangle", ImageShape::TriangleDR, {100, 60}, 1, FillMethod::Horizontal, 3000},
      {"rounded rect",
       ImageShape::RoundedRect,
       {100, 100},
       1,
       FillMethod::Horizontal,
       10000 - (4 - kPi) * 100},
      {"empty fill", ImageShape::Rect, {100, 100}, 0, FillMethod::Radial360, 0},
      {"overfull fill", ImageShape::Rect, {100, 100}, 1.5f, FillMethod::Vertical, 10000},
      {"negative size is unsigned", ImageShape::Rect, {-100, 50}, 1, FillMethod::Horizontal, 5000},
  };
  for (const Case& c : cases) {
    float area = TriangleArea(Mesh(c.shape, c.size, c.fill, c.method));
    // The tolerance scales with the expected area, and the fixed 0.01 leaves some room when that
    // area is 0, as for the empty fill.
    EXPECT_NEAR(area, c.area, c.area * 0.005f + 0.01f) << c.name;
  }
}

TEST(ShapeMeshTest, FillsKeepTheirSide) {
  // Horizontal keeps the left part, vertical the bottom part, a quarter pie (clockwise from
  // the bottom) the lower-left quadrant.
  auto horizontal = Mesh(ImageShape::Rect, {200, 100}, 0.3f, FillMethod::Horizontal);
  // Shapes are centred on the origin, so x runs from -100 to 100 and 30% of 200 ends at -100 + 60
  // = -40.
  for (Vec2 p : horizontal) EXPECT_LE(p.x, -40 + 1e-3f);
  auto vertical = Mesh(ImageShape::Rect, {200, 100}, 0.25f, FillMethod::Vertical);
  // Y points up: the bottom edge is at -50, and a quarter of 100 reaches -25.
  for (Vec2 p : vertical) EXPECT_LE(p.y, -25 + 1e-3f);
  auto pie = Mesh(ImageShape::Circle, {100, 100}, 0.25f, FillMethod::Radial360);
  // Without this an empty mesh would pass, since the loop below would check nothing.
  ASSERT_FALSE(pie.empty());
  for (Vec2 p : pie) {
    EXPECT_LE(p.x, 1e-3f);
    EXPECT_LE(p.y, 1e-3f);
  }
}

TEST(ShapeMeshTest, TrianglesHaveTheirRightAngleAtTheNamedCorner) {
  struct Case {
    ImageShape shape;
    Vec2 rightAngle;  // the corner named; the opposite one is left out
  };
  const Case cases[] = {{ImageShape::TriangleUL, {-50, 50}},
                        {ImageShape::TriangleUR, {50, 50}},
                        {ImageShape::TriangleDL, {-50, -50}},
                        {ImageShape::TriangleDR, {50, -50}}};
  for (const Case& c : cases) {
    ShapeMeshInput in;
    in.shape = c.shape;
    in.size = {100, 100};
    auto outline = ShapeOutline(in);
    ASSERT_EQ(outline.size(), 3u);
    auto has = [&](Vec2 q) {
      return std::any_of(outline.begin(), outline.end(),
                         [&](Vec2 p) { return Distance(p, q) < 1e-3f; });
    };
    EXPECT_TRUE(has(c.rightAngle)) << static_cast<int>(c.shape);
    // Negating a corner gives the one diagonally across, so {-50, 50} must come without {50, -50}.
    EXPECT_FALSE(has(-1.0f * c.rightAngle)) << static_cast<int>(c.shape);
  }
}

}  // namespace
}  // namespace engine
