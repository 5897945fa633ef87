// The collision world: handles and their lifetime, filtering by layer and enabled flag, moving
// colliders, the point and circle overlaps, hit ordering, the broad phase (walls included) giving
// the same answers as testing every collider, and sweep results pinned bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "engine/math/Random.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/physics/Tolerance.h"

namespace engine {

// Breaks one property of a world, as a fault in the broad phase would.
struct CollisionWorldTamper {
  static void DropFromFreeList(CollisionWorld& w) { w.freeSlots_.clear(); }
  static void ClearMask(CollisionWorld& w, uint32_t index) { w.candidates_[index].mask = 0; }
  static void MiscountLive(CollisionWorld& w) { ++w.count_; }
  static void ShrinkBounds(CollisionWorld& w, uint32_t index) {
    w.candidates_[index].bounds.max.x -= 10;
  }
};

namespace {

constexpr uint32_t kObject = 1;
constexpr uint32_t kOther = 2;

BoxShape Block(int column, int row) {
  return {{column * 65.0f, row * 65.0f}, {32.5f, 32.5f}};
}

SweepQuery Ball(Vec2 origin, Vec2 direction, float distance, uint32_t mask = kObject) {
  return {origin, 12, direction, distance, mask};
}

std::vector<ColliderId> HitIds(const CollisionWorld& world, const SweepQuery& q) {
  std::vector<SweepHit> hits;
  world.SweepAll(q, hits);
  std::vector<ColliderId> ids;
  for (const SweepHit& h : hits) ids.push_back(h.collider);
  return ids;
}

TEST(CollisionWorld, HandlesGoStaleOnRemoveEvenWhenTheSlotIsReused) {
  CollisionWorld world;
  EXPECT_FALSE(world.Contains(ColliderId{}));
  const ColliderId a = world.Add(Block(0, 0), kObject);
  EXPECT_TRUE(a.IsSet());
  EXPECT_TRUE(world.Contains(a));
  ASSERT_NE(world.GetShape(a), nullptr);
  EXPECT_TRUE(std::holds_alternative<BoxShape>(*world.GetShape(a)));
  EXPECT_EQ(world.Count(), 1u);

  EXPECT_TRUE(world.Remove(a));
  EXPECT_FALSE(world.Remove(a));
  EXPECT_FALSE(world.Contains(a));
  EXPECT_EQ(world.GetShape(a), nullptr);
  EXPECT_FALSE(world.SetShape(a, Block(1, 1)));
  EXPECT_FALSE(world.SetEnabled(a, true));
  EXPECT_FALSE(world.SetLayer(a, kOther));
  EXPECT_EQ(world.Count(), 0u);

  const ColliderId b = world.Add(CircleShape{{0, 0}, 10}, kObject);
  EXPECT_EQ(b.index, a.index);  // slot reused...
  EXPECT_NE(b, a);              // ...under a new generation
  EXPECT_FALSE(world.Contains(a));
  EXPECT_FALSE(world.Remove(a));
  EXPECT_TRUE(world.Contains(b));
  // The stale handle's slot now holds b; queries name b, never a.
  EXPECT_EQ(HitIds(world, Ball({0, -60}, {0, 1}, 60)), std::vector<ColliderId>{b});
  EXPECT_FALSE(world.Contains(ColliderId{b.index + 7, b.generation}));
  EXPECT_TRUE(world.Validate());
}

TEST(CollisionWorld, LayerMasksAndEnabledFlagFilterEveryQuery) {
  CollisionWorld world;
  const ColliderId object = world.Add(Block(0, 0), kObject);
  const ColliderId other = world.Add(Block(0, 0), kOther);
  const ColliderId off = world.Add(Block(0, 0), kObject, /*enabled=*/false);
  const SweepQuery q = Ball({0, -100}, {0, 1}, 60);

  struct MaskCase {
    uint32_t mask;
    std::vector<ColliderId> expected;
  };
  for (const MaskCase& c : {MaskCase{kObject, {object}}, MaskCase{kOther, {other}},
                            MaskCase{kObject | kOther, {object, other}}, MaskCase{0, {}}}) {
    SCOPED_TRACE(c.mask);
    SweepQuery masked = q;
    masked.layerMask = c.mask;
    EXPECT_EQ(HitIds(world, masked), c.expected);
    EXPECT_EQ(world.SweepNearest(masked).has_value(), !c.expected.empty());
    std::vector<ColliderId> points;
    world.OverlapPoint({0, 0}, c.mask, points);
    EXPECT_EQ(points, c.expected);
    std::vector<ColliderId> circles;
    world.OverlapCircle({0, 40}, 12, c.mask, circles);
    EXPECT_EQ(circles, c.expected);
  }

  EXPECT_FALSE(world.IsEnabled(off));
  EXPECT_TRUE(world.SetEnabled(off, true));
  EXPECT_TRUE(world.IsEnabled(off));
  EXPECT_EQ(HitIds(world, q), (std::vector<ColliderId>{object, off}));
  EXPECT_TRUE(world.SetEnabled(object, false));
  EXPECT_TRUE(world.SetLayer(other, kObject | kOther));
  EXPECT_EQ(world.GetLayer(other), kObject | kOther);
  EXPECT_EQ(HitIds(world, q), (std::vector<ColliderId>{other, off}));
}

TEST(CollisionWorld, SlidingColliderIsFoundWhereItIsNow) {
  CollisionWorld world;
  const ColliderId block = world.Add(Block(2, 3), kObject);
  // Slide down one row in small steps, crossing a cell boundary on the way.
  for (int step = 0; step <= 13; ++step) {
    const float y = 3 * 65.0f - step * 5.0f;
    ASSERT_TRUE(world.SetShape(block, BoxShape{{130, y}, {32.5f, 32.5f}}));
    ASSERT_TRUE(world.Validate());
    const std::optional<SweepHit> hit = world.SweepNearest(Ball({130, y - 100}, {0, 1}, 90));
    ASSERT_TRUE(hit.has_value()) << "step " << step;
    EXPECT_EQ(hit->collider, block);
    EXPECT_NEAR(hit->centroid.y, y - 32.5f - 12, 1e-3);
  }
  // Nothing is left where it started.
  EXPECT_TRUE(HitIds(world, Ball({130, 250}, {0, -1}, 30)).empty());
  // Shapes may change kind.
  ASSERT_TRUE(world.SetShape(block, CircleShape{{0, 0}, 20}));
  EXPECT_TRUE(std::holds_alternative<CircleShape>(*world.GetShape(block)));
  EXPECT_EQ(HitIds(world, Ball({0, -100}, {0, 1}, 90)), std::vector<ColliderId>{block});
  EXPECT_TRUE(world.Validate());
}

// The field: left and right walls with inner faces at x = +-357.5, a ceiling and a floor, all
// far longer than a cell, so they live outside the grid.
struct Walls {
  ColliderId left, right, ceiling, floor;
};
Walls AddWalls(CollisionWorld& world) {
  return {world.Add(BoxShape{{-367.5f, 0}, {10, 1000}}, kObject),
          world.Add(BoxShape{{367.5f, 0}, {10, 1000}}, kObject),
          world.Add(BoxShape{{0, 432.5f}, {400, 10}}, kObject),
          world.Add(BoxShape{{0, -560}, {400, 10}}, kObject)};
}

TEST(CollisionWorld, WallsAndBlocksMeetInOneSweep) {
  CollisionWorld world;
  const Walls walls = AddWalls(world);
  const ColliderId corner = world.Add(Block(-5, 5), kObject);
  ASSERT_TRUE(world.Validate());
  // Heading up-left into the corner block, the left wall just behind it.
  const SweepQuery q = Ball({-310, 250}, {-1, 1}, 90);
  std::vector<SweepHit> hits;
  world.SweepAll(q, hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider, corner);  // sorted by distance
  EXPECT_EQ(hits[1].collider, walls.left);
  EXPECT_LT(hits[0].distance, hits[1].distance);
  EXPECT_EQ(world.SweepNearest(q)->collider, corner);
  // Along the left wall at a ball's radius: touching, so a hit at once.
  const std::optional<SweepHit> along = world.SweepNearest(Ball({-345.5f, 0}, {0, 1}, 30));
  ASSERT_TRUE(along.has_value());
  EXPECT_EQ(along->collider, walls.left);
  EXPECT_EQ(along->distance, 0);
  EXPECT_EQ(world.SweepNearest(Ball({0, 400}, {0, 1}, 30))->collider, walls.ceiling);
}

TEST(CollisionWorld, BallBetweenTwoBlocksTouchesBoth) {
  CollisionWorld world;
  const ColliderId a = world.Add(Block(0, 0), kObject);
  const ColliderId b = world.Add(Block(1, 0), kObject);
  // Straight down onto the seam between two side-by-side blocks: both tops at once; the
  // nearest tie goes to the one added first.
  const SweepQuery q = Ball({32.5f, 100}, {0, -1}, 60);
  std::vector<SweepHit> hits;
  world.SweepAll(q, hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].distance, hits[1].distance);
  EXPECT_EQ(hits[0].collider, a);
  EXPECT_EQ(hits[1].collider, b);
  EXPECT_EQ(world.SweepNearest(q)->collider, a);
}

TEST(CollisionWorld, TiesGoToTheColliderAddedFirstWhicheverSlotItTook) {
  // The same field, once in a fresh world and once in a world that held other colliders
  // before: slots differ (a freed slot is reused), answers must not.
  CollisionWorld fresh;
  const ColliderId freshA = fresh.Add(Block(0, 0), kObject);
  const ColliderId freshB = fresh.Add(Block(1, 0), kObject);
  CollisionWorld used;
  std::vector<ColliderId> before;
  for (int i = 0; i < 3; ++i) before.push_back(used.Add(Block(-3, i), kObject));
  const ColliderId usedA = used.Add(Block(0, 0), kObject);
  for (ColliderId id : before) ASSERT_TRUE(used.Remove(id));
  const ColliderId usedB = used.Add(Block(1, 0), kObject);  // takes a freed, lower slot
  ASSERT_LT(usedB.index, usedA.index);

  // Straight down onto the seam: both tops at once.
  const SweepQuery q = Ball({32.5f, 100}, {0, -1}, 60);
  EXPECT_EQ(HitIds(fresh, q), (std::vector<ColliderId>{freshA, freshB}));
  EXPECT_EQ(HitIds(used, q), (std::vector<ColliderId>{usedA, usedB}));
  EXPECT_EQ(used.SweepNearest(q)->collider, usedA);
  // On the seam both hold the point, listed in the order they were added.
  std::vector<ColliderId> points;
  used.OverlapPoint({32.5f, 0}, kObject, points);
  EXPECT_EQ(points, (std::vector<ColliderId>{usedA, usedB}));
  points.clear();
  used.OverlapCircle({32.5f, 0}, 5, kObject, points);
  EXPECT_EQ(points, (std::vector<ColliderId>{usedA, usedB}));
}

TEST(CollisionWorld, OverlapPointIncludesBoundaries) {
  CollisionWorld world;
  const ColliderId box = world.Add(Block(0, 0), kObject);
  const ColliderId tri =
      world.Add(RightTriangleShape{{65, 0}, {32.5f, 32.5f}, TriangleCorner::DownRight}, kObject);
  const ColliderId disc = world.Add(CircleShape{{0, 100}, 10}, kObject);
  struct PointCase {
    Vec2 point;
    std::vector<ColliderId> expected;
  };
  const PointCase cases[] = {
      {{0, 0}, {box}},
      {{32.5f, 10}, {box}},  // the triangle touches the box's right face only at its corner
      {{32.5f, -32.5f}, {box, tri}},
      {{32.6f, 10}, {}},  // above the DownRight hypotenuse
      {{80, -10}, {tri}},
      {{65, 0}, {tri}},    // on the hypotenuse
      {{0, 110}, {disc}},  // on the rim
      {{0, 110.001f}, {}},
      {{-32.5f - kContactTolerance, 0}, {box}},
      {{-32.51f, 0}, {}},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    std::vector<ColliderId> out;
    world.OverlapPoint(c.point, kObject, out);
    EXPECT_EQ(out, c.expected);
  }
}

// Random worlds: blocks, triangles and discs on and off the grid, big and thin colliders,
// colliders partly or wholly outside the grid, moved and removed at random. A world whose grid
// is disabled tests every collider on every query, so both must give the same hits.
TEST(CollisionWorld, BroadPhaseGivesTheSameHitsAsTestingEverything) {
  Random rng(4242);
  CollisionWorld grid;
  CollisionWorld flat(GridConfig{.columns = 0, .rows = 0});
  std::vector<std::pair<ColliderId, ColliderId>> ids;
  const auto randomShape = [&]() -> Shape {
    const Vec2 c{rng.Range(-700.f, 700.f), rng.Range(-900.f, 900.f)};
    const float big = rng.Range(0, 10) == 0 ? 300.f : 40.f;
    const Vec2 half{rng.Range(0.f, big), rng.Range(0.f, big)};
    switch (rng.Range(0, 3)) {
      case 0:
        return BoxShape{c, half};
      case 1:
        return RightTriangleShape{c, half, static_cast<TriangleCorner>(rng.Range(0, 4))};
      default:
        return CircleShape{c, half.x};
    }
  };
  for (int i = 0; i < 300; ++i) {
    const Shape s = randomShape();
    const uint32_t mask = rng.Range(0, 4) == 0 ? kOther : kObject;
    ids.emplace_back(grid.Add(s, mask), flat.Add(s, mask));
  }
  std::vector<SweepHit> gridHits, flatHits;
  for (int round = 0; round < 20; ++round) {
    for (int k = 0; k < 40; ++k) {
      auto& [g, f] = ids[rng.Range(0, static_cast<int>(ids.size()))];
      const int op = rng.Range(0, 4);
      if (op == 0) {
        grid.Remove(g);
        flat.Remove(f);
        const Shape s = randomShape();
        g = grid.Add(s, kObject);
        f = flat.Add(s, kObject);
      } else if (op == 1) {
        const bool on = rng.Range(0, 2) == 0;
        grid.SetEnabled(g, on);
        flat.SetEnabled(f, on);
      } else {
        const Shape s = randomShape();
        grid.SetShape(g, s);
        flat.SetShape(f, s);
      }
    }
    ASSERT_TRUE(grid.Validate());
    ASSERT_TRUE(flat.Validate());
    for (int k = 0; k < 500; ++k) {
      const float a = rng.Range(0.f, 6.2831853f);
      const SweepQuery q{{rng.Range(-800.f, 800.f), rng.Range(-1000.f, 1000.f)},
                         rng.Range(0.f, 20.f),
                         {std::cos(a), std::sin(a)},
                         rng.Range(0, 20) == 0 ? 600.f : rng.Range(0.f, 90.f),
                         kObject};
      gridHits.clear();
      flatHits.clear();
      grid.SweepAll(q, gridHits);
      flat.SweepAll(q, flatHits);
      ASSERT_EQ(gridHits.size(), flatHits.size()) << "round " << round << " sweep " << k;
      for (size_t h = 0; h < gridHits.size(); ++h) {
        // Both worlds issued the same slots in the same order.
        ASSERT_EQ(gridHits[h].collider, flatHits[h].collider);
        ASSERT_EQ(gridHits[h].distance, flatHits[h].distance);
        ASSERT_EQ(gridHits[h].centroid, flatHits[h].centroid);
      }
      std::vector<ColliderId> gridPoints, flatPoints;
      grid.OverlapPoint(q.origin, kObject, gridPoints);
      flat.OverlapPoint(q.origin, kObject, flatPoints);
      ASSERT_EQ(gridPoints, flatPoints);
    }
  }
}

TEST(CollisionWorld, NearestIsTheFirstOfAllHits) {
  Random rng(99);
  CollisionWorld world;
  AddWalls(world);
  for (int column = -5; column <= 5; ++column) {
    for (int row = -8; row <= 5; ++row) {
      if (rng.Range(0, 3) == 0) continue;
      if (rng.Range(0, 2) == 0) {
        world.Add(Block(column, row), kObject);
      } else {
        world.Add(RightTriangleShape{{column * 65.0f, row * 65.0f},
                                     {32.5f, 32.5f},
                                     static_cast<TriangleCorner>(rng.Range(0, 4))},
                  kObject);
      }
    }
  }
  std::vector<SweepHit> hits;
  int withHits = 0;
  for (int k = 0; k < 3000; ++k) {
    const float a = rng.Range(0.f, 6.2831853f);
    const SweepQuery q = Ball({rng.Range(-357.f, 357.f), rng.Range(-541.f, 400.f)},
                              {std::cos(a), std::sin(a)}, rng.Range(0.f, 90.f));
    hits.clear();
    world.SweepAll(q, hits);
    const std::optional<SweepHit> nearest = world.SweepNearest(q);
    ASSERT_EQ(nearest.has_value(), !hits.empty());
    if (hits.empty()) continue;
    ++withHits;
    const auto byDistanceThenIndex = [](const SweepHit& x, const SweepHit& y) {
      // Nothing was removed: colliders were added in slot order.
      return x.distance != y.distance ? x.distance < y.distance
                                      : x.collider.index < y.collider.index;
    };
    ASSERT_TRUE(std::is_sorted(hits.begin(), hits.end(), byDistanceThenIndex));
    const SweepHit& best = *std::min_element(hits.begin(), hits.end(), byDistanceThenIndex);
    ASSERT_EQ(nearest->collider, best.collider);
    ASSERT_EQ(nearest->distance, best.distance);
    ASSERT_EQ(nearest->centroid, best.centroid);
    ASSERT_EQ(nearest->normal, best.normal);
  }
  EXPECT_GT(withHits, 1000);
}

TEST(CollisionWorld, SweepAllAppendsToWhatTheCallerHas) {
  CollisionWorld world;
  world.Add(Block(0, 0), kObject);
  std::vector<SweepHit> hits(1);
  hits[0].distance = 99;
  world.SweepAll(Ball({0, -100}, {0, 1}, 60), hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].distance, 99);  // untouched, and not sorted into the new hits
}

// Walls one cell thick are filed in the grid all along their length; thicker or outside ones
// stay in the list every query tests. Either way every sweep must meet them exactly as a world
// without a grid does, from both sides, along them and across their ends, and after they move.
TEST(CollisionWorld, WallsAreFoundWhereverTheyAreFiled) {
  struct WallCase {
    const char* name;
    BoxShape wall;
  };
  const WallCase cases[] = {
      {"LeftWallAsInTheGame", {{-377.5f, -131.25f}, {20, 588.75f}}},
      {"LongFloorOneCellThick", {{0, -600}, {540, 15}}},
      {"StraddlesACellLine", {{-357.5f, 0}, {20, 500}}},
      {"ReachesOutsideTheGrid", {{367.5f, 0}, {10, 1000}}},
      {"ThinButShort", {{100, 100}, {3, 60}}},
      {"TooBigEitherWay", {{0, 0}, {300, 300}}},
  };
  Random rng(31);
  for (const WallCase& c : cases) {
    SCOPED_TRACE(c.name);
    CollisionWorld grid;
    CollisionWorld flat(GridConfig{.columns = 0, .rows = 0});
    const ColliderId g = grid.Add(c.wall, kObject);
    const ColliderId f = flat.Add(c.wall, kObject);
    ASSERT_TRUE(grid.Validate());
    std::vector<SweepHit> gridHits, flatHits;
    int met = 0;
    for (int round = 0; round < 3; ++round) {
      const Vec2 at = c.wall.center;
      const Vec2 half = c.wall.halfExtents;
      for (int k = 0; k < 400; ++k) {
        // Starts near the wall's faces and ends, heading anywhere.
        const Vec2 origin{at.x + rng.Range(-1.2f, 1.2f) * (half.x + 40),
                          at.y + rng.Range(-1.2f, 1.2f) * (half.y + 40)};
        const float a = rng.Range(0.f, 6.2831853f);
        const SweepQuery q = Ball(origin, {std::cos(a), std::sin(a)}, rng.Range(0.f, 120.f));
        gridHits.clear();
        flatHits.clear();
        grid.SweepAll(q, gridHits);
        flat.SweepAll(q, flatHits);
        ASSERT_EQ(gridHits.size(), flatHits.size()) << "round " << round << " sweep " << k;
        for (size_t h = 0; h < gridHits.size(); ++h) {
          ASSERT_EQ(gridHits[h].distance, flatHits[h].distance);
          ASSERT_EQ(gridHits[h].centroid, flatHits[h].centroid);
          ASSERT_EQ(gridHits[h].normal, flatHits[h].normal);
        }
        met += !gridHits.empty();
      }
      // Slide the wall a little (a cell line may be crossed) and look again.
      BoxShape moved = c.wall;
      moved.center.x += rng.Range(-40.f, 40.f);
      moved.center.y += rng.Range(-40.f, 40.f);
      ASSERT_TRUE(grid.SetShape(g, moved));
      ASSERT_TRUE(flat.SetShape(f, moved));
      ASSERT_TRUE(grid.Validate());
    }
    EXPECT_GT(met, 100);
  }
}

// A triangle that slides keeps its edge normals instead of rebuilding them; what it finds must
// be, bit for bit, what a triangle added at the new place finds. Likewise when a slide changes
// its corner, its size, or flattens it.
TEST(CollisionWorld, MovedTriangleSweepsExactlyAsOneAddedThere) {
  Random rng(8);
  for (int corner = 0; corner < 4; ++corner) {
    SCOPED_TRACE(corner);
    const RightTriangleShape start{{0, 0}, {32.5f, 32.5f}, static_cast<TriangleCorner>(corner)};
    const RightTriangleShape changes[] = {
        {{0.37f, -13.1f}, {32.5f, 32.5f}, start.rightAngle},
        {{-64.9f, 20.02f}, {32.5f, 32.5f}, start.rightAngle},
        {{5, 5}, {32.5f, 32.5f}, static_cast<TriangleCorner>((corner + 1) % 4)},
        {{5, 5}, {20, 32.5f}, start.rightAngle},
        {{5, 5}, {32.5f, 0}, start.rightAngle},
        {{-7, 3}, {32.5f, 32.5f}, start.rightAngle},
    };
    CollisionWorld moved;
    const ColliderId id = moved.Add(start, kObject);
    for (const RightTriangleShape& t : changes) {
      ASSERT_TRUE(moved.SetShape(id, t));
      ASSERT_TRUE(moved.Validate());  // the kept form is the one the shape gives
      CollisionWorld fresh;
      fresh.Add(t, kObject);
      for (int k = 0; k < 300; ++k) {
        const float a = rng.Range(0.f, 6.2831853f);
        const SweepQuery q =
            Ball({t.center.x + rng.Range(-80.f, 80.f), t.center.y + rng.Range(-80.f, 80.f)},
                 {std::cos(a), std::sin(a)}, rng.Range(0.f, 90.f));
        const std::optional<SweepHit> a1 = moved.SweepNearest(q);
        const std::optional<SweepHit> b1 = fresh.SweepNearest(q);
        ASSERT_EQ(a1.has_value(), b1.has_value());
        if (!a1) continue;
        ASSERT_EQ(a1->distance, b1->distance);
        ASSERT_EQ(a1->centroid, b1->centroid);
        ASSERT_EQ(a1->normal, b1->normal);
      }
    }
  }
}

// FNV-1a over the bytes of each value, in order.
struct Digest {
  uint64_t value = 1469598103934665603ull;
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
  }
  void Add(uint32_t v) { Add(&v, sizeof v); }
  void Add(float v) { Add(&v, sizeof v); }
  void Add(const SweepHit& h) {
    Add(h.collider.index);
    Add(h.collider.generation);
    Add(h.centroid.x);
    Add(h.centroid.y);
    Add(h.distance);
    Add(h.normal.x);
    Add(h.normal.y);
  }
};

// A packed field of every collider kind (blocks, small blocks, triangles of each corner, flat
// triangles, discs), some disabled or on another layer, walls as the game has them, a backdrop
// too big for the grid; then sweeps of every sort, many starting inside a collider; then again
// after half the colliders slid.
uint64_t DigestOfSweeps() {
  Random rng(20240611);
  CollisionWorld world;
  std::vector<ColliderId> ids;
  std::vector<Shape> shapes;
  for (int column = -5; column <= 5; ++column) {
    for (int row = -8; row <= 5; ++row) {
      const Vec2 c{column * 65.0f, row * 65.0f};
      const int kind = rng.Range(0, 8);
      Shape shape;
      if (kind == 0) continue;
      if (kind <= 2) {
        shape = BoxShape{c, {32.5f, 32.5f}};
      } else if (kind == 3) {
        shape = BoxShape{c, {rng.Range(1.f, 30.f), rng.Range(1.f, 30.f)}};
      } else if (kind <= 5) {
        shape = RightTriangleShape{c, {32.5f, 32.5f}, static_cast<TriangleCorner>(rng.Range(0, 4))};
      } else if (kind == 6) {
        shape = RightTriangleShape{c, {32.5f, 0}, static_cast<TriangleCorner>(rng.Range(0, 4))};
      } else {
        shape = CircleShape{c, rng.Range(5.f, 32.5f)};
      }
      const int flags = rng.Range(0, 10);
      ids.push_back(world.Add(shape, flags == 0 ? 2u : 1u, flags != 1));
      shapes.push_back(shape);
    }
  }
  world.Add(BoxShape{{-377.5f, -131.25f}, {20, 588.75f}}, 1);
  world.Add(BoxShape{{377.5f, -131.25f}, {20, 588.75f}}, 1);
  world.Add(BoxShape{{0, 377.5f}, {397.5f, 20}}, 1);
  world.Add(BoxShape{{0, -131.25f}, {357.5f, 488.75f}}, 3);
  Digest digest;
  std::vector<SweepHit> hits;
  const auto sweepMany = [&](int count) {
    for (int k = 0; k < count; ++k) {
      SweepQuery q;
      q.origin = {rng.Range(-360.f, 360.f), rng.Range(-640.f, 380.f)};
      const int r = rng.Range(0, 4);
      q.radius = r == 0 ? 0.f : r == 1 ? rng.Range(0.f, 30.f) : 12.f;
      const int d = rng.Range(0, 8);
      if (d == 0) {
        q.direction = {rng.Range(0, 2) == 0 ? 1.f : -1.f, 0};
      } else if (d == 1) {
        q.direction = {0, rng.Range(0, 2) == 0 ? 1.f : -1.f};
      } else {
        const float a = rng.Range(0.f, 6.2831853f);
        q.direction = {std::cos(a) * 3, std::sin(a) * 3};
      }
      const int l = rng.Range(0, 10);
      q.distance = l == 0 ? 0.f : l <= 3 ? 30.f : l <= 6 ? 75.f : rng.Range(0.f, 300.f);
      q.layerMask = rng.Range(0, 6) == 0 ? 2u : 1u;
      hits.clear();
      world.SweepAll(q, hits);
      digest.Add(static_cast<uint32_t>(hits.size()));
      for (const SweepHit& h : hits) digest.Add(h);
      const std::optional<SweepHit> nearest = world.SweepNearest(q);
      digest.Add(static_cast<uint32_t>(nearest.has_value()));
      if (nearest) digest.Add(*nearest);
    }
  };
  sweepMany(20000);
  for (size_t i = 0; i < ids.size(); i += 2) {
    Shape s = shapes[i];
    const float dy = rng.Range(0.f, 70.f);
    std::visit([&](auto& shape) { shape.center.y -= dy; }, s);
    world.SetShape(ids[i], s);
  }
  sweepMany(20000);
  return digest.value;
}

// The game's replays and the bot replay volleys exactly, so the sweep must give the same answers,
// bit for bit, whatever is done to make it faster. The digest was taken from the sweep as first
// written (plain IEEE double and float maths, as x86-64 does it without fused multiply-adds).
TEST(CollisionWorld, SweepResultsStayTheSameBitForBit) {
#if (defined(__x86_64__) || defined(_M_X64)) && !defined(__FMA__)
  EXPECT_EQ(DigestOfSweeps(), 0x093076d2a0862ed0ull);
#else
  GTEST_SKIP() << "the digest is pinned for x86-64 without fused multiply-adds";
#endif
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(CollisionWorld, ValidateNamesTheBrokenPropertyAndSlot) {
  struct Case {
    const char* what;
    void (*tamper)(CollisionWorld&);
    const char* expected;
  };
  const Case cases[] = {
      {"free slot lost", [](CollisionWorld& w) { CollisionWorldTamper::DropFromFreeList(w); },
       "free collider slot 1 is on the free list 0 times"},
      {"mask cleared", [](CollisionWorld& w) { CollisionWorldTamper::ClearMask(w, 2); },
       "collider slot 2 has a query mask"},
      {"count off", [](CollisionWorld& w) { CollisionWorldTamper::MiscountLive(w); },
       "2 live slots but a count of 3"},
      {"bounds shrunk", [](CollisionWorld& w) { CollisionWorldTamper::ShrinkBounds(w, 0); },
       "collider slot 0 has bounds"},
  };
  for (const Case& c : cases) {
    CollisionWorld world;
    world.Add(Block(0, 0), kObject);
    const ColliderId gone = world.Add(Block(1, 0), kObject);
    world.Add(CircleShape{{0, 200}, 12}, kObject);
    world.Remove(gone);
    std::string why;
    ASSERT_TRUE(world.Validate(&why)) << why;
    c.tamper(world);
    EXPECT_FALSE(world.Validate(&why)) << c.what;
    EXPECT_NE(why.find(c.expected), std::string::npos) << c.what << ": " << why;
    EXPECT_FALSE(world.Validate()) << c.what;  // no message wanted: still a verdict
  }
}

}  // namespace
}  // namespace engine
