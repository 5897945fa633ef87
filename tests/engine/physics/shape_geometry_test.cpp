// Point-to-shape geometry: which half of its box each triangle fills, signed distances,
// surface normals, bounds and the tolerance of the touching tests.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/ShapeGeometry.h"
#include "engine/physics/Tolerance.h"

namespace engine {
namespace {

constexpr float kEps = kContactTolerance;

RightTriangleShape Tri(TriangleCorner corner) {
  return {{0, 0}, {32.5f, 32.5f}, corner};
}

// A triangle holds the point near its right-angle corner but not the one near the opposite
// corner, and its hypotenuse runs through the centre facing the given way.
struct OrientationCase {
  const char* name;
  TriangleCorner corner;
  Vec2 inside;   // near the right angle
  Vec2 outside;  // near the opposite corner
  Vec2 hypotenuseNormal;
};

void PrintTo(const OrientationCase& c, std::ostream* os) {
  *os << c.name;
}

class TriangleOrientation : public testing::TestWithParam<OrientationCase> {};

TEST_P(TriangleOrientation, FillsTheRightAngleHalf) {
  const OrientationCase& c = GetParam();
  const Shape tri = Tri(c.corner);
  EXPECT_TRUE(ContainsPoint(tri, c.inside));
  EXPECT_FALSE(ContainsPoint(tri, c.outside));
  EXPECT_TRUE(ContainsPoint(tri, {0, 0}));  // the hypotenuse runs through the centre
  // Just beyond the centre, on the hypotenuse's outer side, is outside.
  const Vec2 n = c.hypotenuseNormal.Normalized();
  EXPECT_FALSE(ContainsPoint(tri, n * 0.01f));
  EXPECT_TRUE(ContainsPoint(tri, n * -0.01f));
  const Vec2d normal = SurfaceNormal(tri, Vec2d(n * 5.0f));
  EXPECT_NEAR(normal.x, n.x, 1e-6);
  EXPECT_NEAR(normal.y, n.y, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Corners, TriangleOrientation,
    testing::Values(
        OrientationCase{"UpLeft", TriangleCorner::UpLeft, {-20, 20}, {20, -20}, {1, -1}},
        OrientationCase{"UpRight", TriangleCorner::UpRight, {20, 20}, {-20, -20}, {-1, -1}},
        OrientationCase{"DownLeft", TriangleCorner::DownLeft, {-20, -20}, {20, 20}, {1, 1}},
        OrientationCase{"DownRight", TriangleCorner::DownRight, {20, -20}, {-20, 20}, {-1, 1}}),
    [](const testing::TestParamInfo<OrientationCase>& info) { return info.param.name; });

struct DistanceCase {
  const char* name;
  Shape shape;
  Vec2 point;
  double distance;
  Vec2 normal;
};

void PrintTo(const DistanceCase& c, std::ostream* os) {
  *os << c.name;
}

class SignedDistanceCases : public testing::TestWithParam<DistanceCase> {};

TEST_P(SignedDistanceCases, DistanceAndNormal) {
  const DistanceCase& c = GetParam();
  EXPECT_NEAR(SignedDistance(c.shape, Vec2d(c.point)), c.distance, 1e-5);
  const Vec2d n = SurfaceNormal(c.shape, Vec2d(c.point));
  EXPECT_NEAR(n.x, c.normal.x, 1e-5);
  EXPECT_NEAR(n.y, c.normal.y, 1e-5);
}

const BoxShape kBox{{100, -50}, {20, 10}};
const float kInvSqrt2 = 1 / std::sqrt(2.0f);

INSTANTIATE_TEST_SUITE_P(
    Shapes, SignedDistanceCases,
    testing::Values(
        DistanceCase{"BoxRightFace", kBox, {125, -48}, 5, {1, 0}},
        DistanceCase{"BoxBottomFace", kBox, {90, -63}, 3, {0, -1}},
        DistanceCase{"BoxCornerIsRound", kBox, {123, -36}, 5, {0.6f, 0.8f}},
        DistanceCase{"BoxInsideNearLeftFace", kBox, {82, -50}, -2, {-1, 0}},
        DistanceCase{"BoxOnTopFace", kBox, {100, -40}, 0, {0, 1}},
        DistanceCase{"TriangleHypotenuse",
                     Tri(TriangleCorner::UpLeft),
                     {3, -3},
                     3 * std::sqrt(2.0),
                     {kInvSqrt2, -kInvSqrt2}},
        // Below an UpLeft triangle's middle there is no bottom face: the nearest point is on
        // the hypotenuse, not on the bounding box.
        DistanceCase{"TriangleHasNoBoxFace",
                     Tri(TriangleCorner::UpLeft),
                     {10, -34},
                     44 * kInvSqrt2,
                     {kInvSqrt2, -kInvSqrt2}},
        DistanceCase{
            "TriangleAcuteCorner", Tri(TriangleCorner::UpLeft), {-32.5f, -40.5f}, 8, {0, -1}},
        DistanceCase{
            "TriangleInsideNearTop", Tri(TriangleCorner::DownRight), {30, 25}, -2.5, {1, 0}},
        DistanceCase{"CircleOutside", CircleShape{{10, 10}, 5}, {10, 25}, 10, {0, 1}},
        DistanceCase{"CircleInside", CircleShape{{10, 10}, 5}, {7, 10}, -2, {-1, 0}},
        DistanceCase{"CircleCentreNormalIsUp", CircleShape{{10, 10}, 5}, {10, 10}, -5, {0, 1}}),
    [](const testing::TestParamInfo<DistanceCase>& info) { return info.param.name; });

TEST(ShapeGeometry, TouchingTestsIncludeTheTolerance) {
  const Shape box = BoxShape{{0, 0}, {10, 10}};
  EXPECT_TRUE(ContainsPoint(box, {10, 0}));         // on the boundary
  EXPECT_TRUE(ContainsPoint(box, {10 + kEps, 0}));  // exactly the tolerance away
  EXPECT_FALSE(ContainsPoint(box, {10 + 2 * kEps, 0}));
  EXPECT_TRUE(OverlapsCircle(box, {22 + kEps, 0}, 12));
  EXPECT_FALSE(OverlapsCircle(box, {22 + 2 * kEps, 0}, 12));
  // Diagonally off a corner the circle must clear the rounded corner, not the square one.
  EXPECT_FALSE(OverlapsCircle(box, {18.6f, 18.6f}, 12));
  EXPECT_TRUE(OverlapsCircle(box, {18.4f, 18.4f}, 12));
}

TEST(ShapeGeometry, BoundsOfEachShape) {
  EXPECT_EQ(Bounds(BoxShape{{1, 2}, {3, 4}}), (Aabb{{-2, -2}, {4, 6}}));
  EXPECT_EQ(Bounds(RightTriangleShape{{1, 2}, {3, 4}, TriangleCorner::DownRight}),
            (Aabb{{-2, -2}, {4, 6}}));
  EXPECT_EQ(Bounds(CircleShape{{1, 2}, 5}), (Aabb{{-4, -3}, {6, 7}}));
}

TEST(ShapeGeometry, FlatTriangleIsASegment) {
  // With no width an UpLeft triangle is its left face.
  const Shape flat = RightTriangleShape{{0, 0}, {0, 10}, TriangleCorner::UpLeft};
  EXPECT_NEAR(SignedDistance(flat, Vec2d{3, 0}), 3, 1e-9);
  EXPECT_NEAR(SignedDistance(flat, Vec2d{0, 14}), 4, 1e-9);
  EXPECT_TRUE(ContainsPoint(flat, {0, -10}));
}

}  // namespace
}  // namespace engine
