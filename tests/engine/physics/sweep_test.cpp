// Swept-circle contact against single shapes: a table of analytic cases for every shape
// (faces, rounded corners, hypotenuses, misses, grazes at the tolerance, starts inside, no
// motion), then thousands of random sweeps checked against fine stepping with an exact,
// independently written overlap test.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/math/Random.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/physics/ShapeSweep.h"
#include "engine/physics/Tolerance.h"

namespace engine {
namespace {

constexpr float kEps = kContactTolerance;
const float kS2 = std::sqrt(2.0f);

struct SweepCase {
  const char* name;
  Shape shape;
  Vec2 origin;
  Vec2 direction;
  float distance;
  float radius;
  bool hit;
  float hitDistance = 0;
  Vec2 normal{};
  float tolerance = 1e-3f;  // on distance and normal
};

void PrintTo(const SweepCase& c, std::ostream* os) {
  *os << c.name;
}

class SweepCases : public testing::TestWithParam<SweepCase> {};

TEST_P(SweepCases, FirstContact) {
  const SweepCase& c = GetParam();
  CollisionWorld world;
  const ColliderId id = world.Add(c.shape, 1);
  std::vector<SweepHit> hits;
  const SweepQuery query{c.origin, c.radius, c.direction, c.distance, 1};
  world.SweepAll(query, hits);
  ASSERT_EQ(hits.size(), c.hit ? 1u : 0u);
  if (!c.hit) return;
  const SweepHit& h = hits[0];
  EXPECT_EQ(h.collider, id);
  EXPECT_NEAR(h.distance, c.hitDistance, c.tolerance);
  EXPECT_GE(h.distance, 0);
  EXPECT_LE(h.distance, c.distance);
  EXPECT_NEAR(h.normal.x, c.normal.x, c.tolerance);
  EXPECT_NEAR(h.normal.y, c.normal.y, c.tolerance);
  EXPECT_NEAR(h.normal.Length(), 1, 1e-5);
  if (h.distance == 0) {
    EXPECT_EQ(h.centroid, c.origin);  // untouched, not recomputed
  } else {
    const Vec2 expected = c.origin + c.direction.Normalized() * h.distance;
    EXPECT_NEAR(h.centroid.x, expected.x, 1e-3);
    EXPECT_NEAR(h.centroid.y, expected.y, 1e-3);
  }
}

// A 65-unit block cell at the origin, and the game's ball radius.
const BoxShape kBlock{{0, 0}, {32.5f, 32.5f}};
constexpr float kBall = 12;
constexpr float kReach = kBall + kEps;
RightTriangleShape Tri(TriangleCorner c) {
  return {{0, 0}, {32.5f, 32.5f}, c};
}
const CircleShape kDisc{{0, 0}, 20};

// Where a ray along x at height y first meets the disc of radius kReach around a corner
// (cx, cy), starting from x0 (for rounded-corner cases).
float CornerEntry(float x0, float y, float cx, float cy) {
  const float dy = y - cy;
  return (cx - std::sqrt(kReach * kReach - dy * dy)) - x0;
}

const SweepCase kBoxCases[] = {
    {"FaceHeadOn", kBlock, {-80, 0}, {1, 0}, 50, kBall, true, 35.5f - kEps, {-1, 0}},
    {"FaceDirectionNotUnit", kBlock, {10, 100}, {0, -5}, 60, kBall, true, 55.5f - kEps, {0, 1}},
    {"FaceOblique",
     kBlock,
     {-80, -20},
     {1, 0.5f},
     60,
     kBall,
     true,
     (35.5f - kEps) * std::sqrt(1.25f),
     {-1, 0}},
    {"CornerAlongDiagonal",
     kBlock,
     {-80, 80},
     {1, -1},
     80,
     kBall,
     true,
     47.5f * kS2 - kReach,
     {-1 / kS2, 1 / kS2}},
    {"CornerIsRounded",
     kBlock,
     {-80, 40},
     {1, 0},
     80,
     kBall,
     true,
     CornerEntry(-80, 40, -32.5f, 32.5f),
     Vec2{-std::sqrt(87.75f), 7.5f} / 12},
    // Crosses the grown box's square corner but stays 14.8 units from the block's corner.
    {"PastCornerMissesSquareCorner", kBlock, {-73, 13}, {1, 1}, 80, kBall, false},
    {"MissJustOutsideFace", kBlock, {-80, 44.501f}, {1, 0}, 200, kBall, false},
    {"ShortOfTheFace", kBlock, {-80, 0}, {1, 0}, 35.49f, kBall, false},
    {"HitExactlyAtEndCounts",
     kBlock,
     {-80, 0},
     {1, 0},
     35.5f - kEps,
     kBall,
     true,
     35.5f - kEps,
     {-1, 0}},
    // Parallel to the top face: the gap is exactly the tolerance (exact in float), which
    // counts; the first touching point is where the rounded corner begins.
    {"GrazeAtToleranceCounts",
     kBlock,
     {-80, 44.5f + kEps},
     {1, 0},
     200,
     kBall,
     true,
     47.5f,
     {0, 1}},
    {"GrazeBeyondToleranceMisses", kBlock, {-80, 44.5f + 2 * kEps}, {1, 0}, 200, kBall, false},
    {"TangentToFaceHits",
     kBlock,
     {-80, 44.5f},
     {1, 0},
     200,
     kBall,
     true,
     CornerEntry(-80, 44.5f, -32.5f, 32.5f),
     {0, 1},
     0.01f},
    {"CornerGrazeWithinTolerance",
     kBlock,
     Vec2{-32.5f, 32.5f} + Vec2{-1, 1} / kS2*(kBall + kEps / 2) - Vec2{1, 1} / kS2 * 40,
     {1, 1},
     80,
     kBall,
     true,
     40,
     {-1 / kS2, 1 / kS2},
     0.05f},
    {"CornerGrazeOutsideTolerance",
     kBlock,
     Vec2{-32.5f, 32.5f} + Vec2{-1, 1} / kS2*(kBall + 8 * kEps) - Vec2{1, 1} / kS2 * 40,
     {1, 1},
     80,
     kBall,
     false},
    {"StartInsideIsHitAtZero", kBlock, {-30, 5}, {1, 0}, 30, kBall, true, 0, {-1, 0}},
    {"StartTouchingMovingAwayIsHitAtZero",
     kBlock,
     {-44.5f, 0},
     {-1, 0},
     30,
     kBall,
     true,
     0,
     {-1, 0}},
    {"StartWithinToleranceIsHitAtZero",
     kBlock,
     {-44.5f - kEps / 2, 3},
     {0, 1},
     30,
     kBall,
     true,
     0,
     {-1, 0}},
    {"StartJustClearMovingAwayMisses", kBlock, {-44.51f, 0}, {-1, 0}, 30, kBall, false},
    {"ZeroDirectionOverlapping", kBlock, {40, 0}, {0, 0}, 30, kBall, true, 0, {1, 0}},
    {"ZeroDirectionClearSweepsNothing", kBlock, {-60, 0}, {0, 0}, 1000, kBall, false},
    {"ZeroDistanceSweepsNothing", kBlock, {-60, 0}, {1, 0}, 0, kBall, false},
    {"RadiusZeroIsARayCast", kBlock, {-80, 10}, {1, 0}, 100, 0, true, 47.5f - kEps, {-1, 0}},
    {"MovingAwayMisses", kBlock, {-80, 0}, {-1, 0}, 100, kBall, false},
    {"NonFiniteOriginFindsNothing", kBlock, {NAN, 0}, {1, 0}, 100, kBall, false},
    {"NegativeRadiusFindsNothing", kBlock, {-30, 0}, {1, 0}, 100, -1, false},
};

// Triangles: the hypotenuse goes through the centre, so a sweep toward the centre along the
// hypotenuse's inward normal meets it at 80 - reach.
SweepCase HypotenuseCase(const char* name, TriangleCorner corner, Vec2 normal) {
  const Vec2 n = normal.Normalized();
  return {name, Tri(corner), n * 80, -n, 100, kBall, true, 80 - kReach, n};
}

const SweepCase kTriangleCases[] = {
    HypotenuseCase("HypotenuseUpLeft", TriangleCorner::UpLeft, {1, -1}),
    HypotenuseCase("HypotenuseUpRight", TriangleCorner::UpRight, {-1, -1}),
    HypotenuseCase("HypotenuseDownLeft", TriangleCorner::DownLeft, {1, 1}),
    HypotenuseCase("HypotenuseDownRight", TriangleCorner::DownRight, {-1, 1}),
    {"FlatTopFace",
     Tri(TriangleCorner::UpLeft),
     {-10, 100},
     {0, -1},
     100,
     kBall,
     true,
     55.5f - kEps,
     {0, 1}},
    {"FlatRightFace",
     Tri(TriangleCorner::DownRight),
     {100, 10},
     {-1, 0},
     100,
     kBall,
     true,
     55.5f - kEps,
     {1, 0}},
    // From below, an UpLeft triangle has no bottom face: the ball rises past the box's bottom
    // and meets the hypotenuse (y = x) where the perpendicular gap is the reach.
    {"NoFaceWhereTheBoxWouldHaveOne",
     Tri(TriangleCorner::UpLeft),
     {-20, -100},
     {0, 1},
     100,
     kBall,
     true,
     100 - 20 - kReach* kS2,
     {1 / kS2, -1 / kS2}},
    {"MissesTheEmptyHalf", Tri(TriangleCorner::UpLeft), {60, -60}, {-1, 1}, 40, kBall, false},
    // Straight at the acute up-right corner of an UpLeft triangle along the bisector of its
    // outside angle (22.5 degrees above +x).
    {"AcuteCornerTip",
     Tri(TriangleCorner::UpLeft),
     Vec2{32.5f, 32.5f} + Vec2{std::cos(0.3926991f), std::sin(0.3926991f)} * 50,
     {-std::cos(0.3926991f), -std::sin(0.3926991f)},
     60,
     kBall,
     true,
     50 - kReach,
     {std::cos(0.3926991f), std::sin(0.3926991f)}},
    {"ParallelToHypotenuseWithinTolerance",
     Tri(TriangleCorner::UpLeft),
     Vec2{1, -1} / kS2*(kBall + kEps / 2) - Vec2{1, 1} / kS2 * 100,
     {1, 1},
     200,
     kBall,
     true,
     100 - 32.5f * kS2,
     {1 / kS2, -1 / kS2},
     0.1f},
    {"ParallelToHypotenuseJustOutside",
     Tri(TriangleCorner::UpLeft),
     Vec2{1, -1} / kS2*(kBall + 0.001f) - Vec2{1, 1} / kS2 * 100,
     {1, 1},
     200,
     kBall,
     false},
    {"StartOverlappingFromHypotenuseSide",
     Tri(TriangleCorner::UpRight),
     {-5, -5},
     {1, 0},
     10,
     kBall,
     true,
     0,
     {-1 / kS2, -1 / kS2}},
};

const SweepCase kCircleCases[] = {
    {"CircleHeadOn", kDisc, {-100, 0}, {1, 0}, 100, kBall, true, 68 - kEps, {-1, 0}},
    {"CircleOffCentre",
     kDisc,
     {-100, 16},
     {1, 0},
     100,
     kBall,
     true,
     100 - std::sqrt(32.f * 32 - 16 * 16),
     Vec2{-std::sqrt(32.f * 32 - 16 * 16), 16} / 32},
    {"CircleTangentHits", kDisc, {-100, 32}, {1, 0}, 200, kBall, true, 100, {0, 1}, 0.1f},
    {"CircleJustOutsideMisses", kDisc, {-100, 32.001f}, {1, 0}, 200, kBall, false},
    {"CircleStartInside", kDisc, {5, 5}, {1, 0}, 10, kBall, true, 0, {1 / kS2, 1 / kS2}},
    {"CircleConcentricNormalIsUp", kDisc, {0, 0}, {0, 0}, 10, kBall, true, 0, {0, 1}},
    {"CircleShortOf", kDisc, {-100, 0}, {1, 0}, 67.99f, kBall, false},
};

const auto kCaseName = [](const testing::TestParamInfo<SweepCase>& info) {
  return std::string(info.param.name);
};
INSTANTIATE_TEST_SUITE_P(Box, SweepCases, testing::ValuesIn(kBoxCases), kCaseName);
INSTANTIATE_TEST_SUITE_P(Triangle, SweepCases, testing::ValuesIn(kTriangleCases), kCaseName);
INSTANTIATE_TEST_SUITE_P(Circle, SweepCases, testing::ValuesIn(kCircleCases), kCaseName);

// ---- Randomised comparison with fine stepping ----------------------------------------------

// Exact distance from p to a shape (0 inside), written from the shapes' definitions without
// the library's code, in double precision.
struct P {
  double x, y;
};
P Sub(P a, P b) {
  return {a.x - b.x, a.y - b.y};
}
double DotP(P a, P b) {
  return a.x * b.x + a.y * b.y;
}
double CrossP(P a, P b) {
  return a.x * b.y - a.y * b.x;
}

P ClosestOnSegment(P p, P a, P b) {
  const P ab = Sub(b, a);
  const double len2 = DotP(ab, ab);
  const double t = len2 > 0 ? std::clamp(DotP(Sub(p, a), ab) / len2, 0.0, 1.0) : 0.0;
  return {a.x + ab.x * t, a.y + ab.y * t};
}

std::array<P, 3> TriangleCorners(const RightTriangleShape& t) {
  const double cx = t.center.x, cy = t.center.y, hx = t.halfExtents.x, hy = t.halfExtents.y;
  const P ul{cx - hx, cy + hy}, ur{cx + hx, cy + hy}, dl{cx - hx, cy - hy}, dr{cx + hx, cy - hy};
  switch (t.rightAngle) {
    case TriangleCorner::UpLeft:
      return {ul, ur, dl};
    case TriangleCorner::UpRight:
      return {ur, ul, dr};
    case TriangleCorner::DownLeft:
      return {dl, dr, ul};
    default:
      return {dr, dl, ur};
  }
}

// Closest point of the shape to p (p itself when inside).
P Closest(const Shape& shape, P p) {
  if (const auto* b = std::get_if<BoxShape>(&shape)) {
    return {std::clamp(p.x, double(b->center.x) - b->halfExtents.x,
                       double(b->center.x) + b->halfExtents.x),
            std::clamp(p.y, double(b->center.y) - b->halfExtents.y,
                       double(b->center.y) + b->halfExtents.y)};
  }
  if (const auto* c = std::get_if<CircleShape>(&shape)) {
    const P d = Sub(p, {c->center.x, c->center.y});
    const double len = std::sqrt(DotP(d, d));
    if (len <= c->radius) return p;
    return {c->center.x + d.x / len * c->radius, c->center.y + d.y / len * c->radius};
  }
  const auto v = TriangleCorners(std::get<RightTriangleShape>(shape));
  const double s0 = CrossP(Sub(v[1], v[0]), Sub(p, v[0]));
  const double s1 = CrossP(Sub(v[2], v[1]), Sub(p, v[1]));
  const double s2 = CrossP(Sub(v[0], v[2]), Sub(p, v[2]));
  if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return p;
  P best = v[0];
  double bestD = 1e300;
  for (int i = 0; i < 3; ++i) {
    const P q = ClosestOnSegment(p, v[i], v[(i + 1) % 3]);
    const P d = Sub(p, q);
    if (DotP(d, d) < bestD) {
      bestD = DotP(d, d);
      best = q;
    }
  }
  return best;
}

double Gap(const Shape& shape, P centre, double radius) {
  const P d = Sub(centre, Closest(shape, centre));
  return std::sqrt(DotP(d, d)) - radius;
}

Shape RandomShape(Random& rng) {
  const Vec2 c{rng.Range(-10.f, 10.f), rng.Range(-10.f, 10.f)};
  switch (rng.Range(0, 3)) {
    case 0:
      return BoxShape{c, {rng.Range(0.f, 40.f), rng.Range(0.f, 40.f)}};
    case 1:
      return RightTriangleShape{c,
                                {rng.Range(1.f, 40.f), rng.Range(1.f, 40.f)},
                                static_cast<TriangleCorner>(rng.Range(0, 4))};
    default:
      return CircleShape{c, rng.Range(0.f, 30.f)};
  }
}

// A sweep aimed to pass the shape tangentially, with its closest approach a few tolerances
// either side of touching: a point on the surface, pushed out along the normal.
SweepQuery GrazingSweep(const Shape& shape, Random& rng) {
  const float radius = rng.Range(0.f, 20.f);
  const double angle = rng.Range(0.f, 6.2831853f);
  const P far{std::cos(angle) * 200, std::sin(angle) * 200};
  const P surface = Closest(shape, far);
  P n = Sub(far, surface);
  const double len = std::sqrt(DotP(n, n));
  n = {n.x / len, n.y / len};
  const double offset = radius + kEps * rng.Range(-3.f, 3.f);
  const P tangent{-n.y, n.x};
  const double lead = rng.Range(5.f, 30.f);
  const P start{surface.x + n.x * offset - tangent.x * lead,
                surface.y + n.y * offset - tangent.y * lead};
  return {{float(start.x), float(start.y)},
          radius,
          {float(tangent.x), float(tangent.y)},
          float(lead * 2),
          ~0u};
}

// A sweep from anywhere around the shape, mostly aimed at somewhere near it, with a
// direction of any length.
SweepQuery RandomSweep(Random& rng) {
  const Vec2 origin{rng.Range(-90.f, 90.f), rng.Range(-90.f, 90.f)};
  Vec2 direction;
  if (rng.Range(0, 10) < 7) {
    direction = Vec2{rng.Range(-40.f, 40.f), rng.Range(-40.f, 40.f)} - origin;
  } else {
    const double angle = rng.Range(0.f, 6.2831853f);
    direction = {float(std::cos(angle)), float(std::sin(angle))};
  }
  return {origin, rng.Range(0.f, 20.f), direction * rng.Range(0.1f, 3.f), rng.Range(0.f, 150.f),
          ~0u};
}

struct Tally {
  int hits = 0, misses = 0, atZero = 0, grazes = 0;
};

// Steps the circle finely along the sweep and checks the analytic answer against it:
// - a miss: no step touches (gap <= tolerance);
// - a hit at t: the circle at the centroid touches (gap in [0, tolerance], or <= tolerance at
//   t = 0), no step before t touches, and if any step touches, the first does so within one
//   step after t. Only a graze whose touching stretch falls between two steps may show no
//   touching step; then the closest step is still within one step of touching.
void CheckAgainstStepping(const Shape& shape, const SweepQuery& q, Tally& tally) {
  constexpr int kSteps = 2000;
  constexpr double kSlack = 1e-5;  // float centroid and direction rounding
  const std::optional<ShapeContact> hit = SweepShape(shape, q);
  // The world, with its broad phase and quick rejections, must give the same answer.
  CollisionWorld world;
  world.Add(shape, 1);
  const std::optional<SweepHit> worldHit = world.SweepNearest(q);
  ASSERT_EQ(worldHit.has_value(), hit.has_value());
  if (hit) {
    ASSERT_EQ(worldHit->distance, hit->distance);
    ASSERT_EQ(worldHit->centroid, hit->centroid);
  }
  const double len = std::hypot(double(q.direction.x), double(q.direction.y));
  const double travel = len > 0 ? std::max(0.0, double(q.distance)) : 0.0;
  const P u = len > 0 ? P{q.direction.x / len, q.direction.y / len} : P{0, 0};
  const double step = travel / kSteps;
  int firstTouch = -1;
  double closest = 1e300;
  for (int i = 0; i <= kSteps; ++i) {
    const double t = step * i;
    const double g = Gap(shape, {q.origin.x + u.x * t, q.origin.y + u.y * t}, q.radius);
    closest = std::min(closest, g);
    if (firstTouch < 0 && g <= kEps) firstTouch = i;
    if (hit && t < hit->distance - kSlack) {
      ASSERT_GT(g, kEps - kSlack) << "touches before the reported contact at t=" << t;
    }
  }
  if (!hit) {
    ++tally.misses;
    ASSERT_GT(closest, kEps - kSlack) << "missed, but a step touches";
    return;
  }
  ++tally.hits;
  ASSERT_GE(hit->distance, 0);
  ASSERT_LE(hit->distance, q.distance);
  const double g = Gap(shape, {hit->centroid.x, hit->centroid.y}, q.radius);
  ASSERT_LE(g, kEps + kSlack);
  if (hit->distance == 0) {
    ++tally.atZero;
    ASSERT_EQ(hit->centroid, q.origin);
  } else {
    ASSERT_NEAR(g, kEps, 5e-5) << "contact is not on the touching boundary";
    // The normal points from the nearest surface point to the centroid.
    const P c{hit->centroid.x, hit->centroid.y};
    const P d = Sub(c, Closest(shape, c));
    const double dl = std::sqrt(DotP(d, d));
    if (dl > 0.1) {
      ASSERT_NEAR(hit->normal.x, d.x / dl, 1e-3);
      ASSERT_NEAR(hit->normal.y, d.y / dl, 1e-3);
    }
  }
  if (firstTouch >= 0) {
    ASSERT_LE(step * firstTouch, hit->distance + step + kSlack);
  } else {
    ++tally.grazes;
    ASSERT_LE(closest, kEps + step + kSlack);
  }
}

TEST(SweepSampling, RandomSweepsAgreeWithFineStepping) {
  Random rng(20240611);
  Tally tally;
  for (int i = 0; i < 4000; ++i) {
    const Shape shape = RandomShape(rng);
    const SweepQuery q = RandomSweep(rng);
    SCOPED_TRACE(testing::Message() << "sweep " << i);
    CheckAgainstStepping(shape, q, tally);
    if (HasFatalFailure()) return;
  }
  // The draw must exercise both outcomes and starts inside; grazes are rare.
  EXPECT_GT(tally.hits, 1200);
  EXPECT_GT(tally.misses, 1200);
  EXPECT_GT(tally.atZero, 150);
  EXPECT_LT(tally.grazes, 40);
}

TEST(SweepSampling, GrazingSweepsAgreeWithFineStepping) {
  Random rng(77);
  Tally tally;
  for (int i = 0; i < 3000; ++i) {
    const Shape shape = RandomShape(rng);
    const SweepQuery q = GrazingSweep(shape, rng);
    SCOPED_TRACE(testing::Message() << "graze " << i);
    CheckAgainstStepping(shape, q, tally);
    if (HasFatalFailure()) return;
  }
  // Two in three pass within the tolerance.
  EXPECT_GT(tally.hits, 1700);
  EXPECT_GT(tally.misses, 700);
}

}  // namespace
}  // namespace engine
