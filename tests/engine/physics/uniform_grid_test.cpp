// The broad-phase grid: which cells a collider is filed under, colliders left to the caller,
// queries seeing each nearby item exactly once, including items that only touch, and filings
// kept in order through many changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/math/Random.h"
#include "engine/physics/UniformGrid.h"

namespace engine {
namespace {

// The default grid has the block cells as its cells: cell (8, 12) is the field's centre cell.
Aabb Cell(int column, int row, int width = 1, int height = 1) {
  const float x = column * 65.0f - 32.5f, y = row * 65.0f - 32.5f;
  return {{x, y}, {x + 65.0f * width, y + 65.0f * height}};
}

TEST(UniformGrid, FilesCollidersUnderTheCellsTheyCover) {
  const UniformGrid grid(GridConfig{});
  struct Case {
    const char* name;
    Aabb bounds;
    std::optional<CellRange> cells;
  };
  const Case cases[] = {
      {"BlockOnItsCell", Cell(0, 0), CellRange{8, 12, 8, 12}},
      {"BottomLeftBlock", Cell(-5, -8), CellRange{3, 4, 3, 4}},
      {"BigBlockThreeByThree", Cell(-1, -1, 3, 3), CellRange{7, 11, 9, 13}},
      {"HalfwaySlide", Aabb{{-32.5f, -62.5f}, {32.5f, 2.5f}}, CellRange{8, 11, 8, 12}},
      {"WallTooBig", Aabb{{-377.5f, -700}, {-357.5f, 700}}, std::nullopt},
      {"ReachesOutside", Aabb{{540, 0}, {560, 20}}, std::nullopt},
      {"NotFinite", Aabb{{NAN, 0}, {1, 1}}, std::nullopt},
      {"Point", Aabb{{0, 0}, {0, 0}}, CellRange{8, 12, 8, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(grid.CellsFor(c.bounds), c.cells);
  }
}

TEST(UniformGrid, QueryVisitsEachNearbyItemOnce) {
  UniformGrid grid(GridConfig{});
  const Aabb big = Cell(-1, -1, 3, 3);
  grid.Insert(1, *grid.CellsFor(big));
  grid.Insert(2, *grid.CellsFor(Cell(4, 4)));
  grid.Insert(3, *grid.CellsFor(Cell(0, 0)));
  std::map<uint32_t, int> seen;
  grid.ForEachNear(Cell(-2, -2, 5, 5), [&](uint32_t item) { ++seen[item]; });
  EXPECT_EQ(seen, (std::map<uint32_t, int>{{1, 1}, {3, 1}}));
  grid.Erase(3, *grid.CellsFor(Cell(0, 0)));
  seen.clear();
  grid.ForEachNear(Cell(0, 0), [&](uint32_t item) { ++seen[item]; });
  EXPECT_EQ(seen, (std::map<uint32_t, int>{{1, 1}}));
  EXPECT_EQ(grid.FilingCount(), 10u);
}

TEST(UniformGrid, ItemsThatOnlyTouchTheQueryAreSeen) {
  // A collider whose edge lies a hair either side of a cell line, and a query box that
  // touches it from the other side: the filing and the query must still meet.
  for (const float offset : {-0.009f, -0.004f, -0.0005f, 0.0f, 0.0005f, 0.004f, 0.009f}) {
    SCOPED_TRACE(offset);
    UniformGrid grid(GridConfig{});
    const float line = 32.5f;  // between the centre cell and the one right of it
    const Aabb collider{{line + offset, -20}, {line + offset + 65, 20}};
    grid.Insert(7, *grid.CellsFor(collider));
    const Aabb query{{line + offset - 24, -5}, {line + offset, 5}};
    int seen = 0;
    grid.ForEachNear(query, [&](uint32_t) { ++seen; });
    EXPECT_EQ(seen, 1);
  }
}

TEST(UniformGrid, RandomFilingsMatchAModel) {
  // Items filed and taken out at random (rows keep their runs in column order as they change):
  // a query over whole cells must see exactly the items whose cells it shares, once each.
  UniformGrid grid(GridConfig{});
  Random rng(5);
  std::map<uint32_t, CellRange> filed;
  const auto randomRange = [&] {
    const int column = rng.Range(0, 17), row = rng.Range(0, 25);
    const int width = rng.Range(0, 4) == 0 ? rng.Range(1, 4) : 1;
    const int height = rng.Range(0, 4) == 0 ? rng.Range(1, 4) : 1;
    return *grid.CellsFor(
        Cell(std::min(column, 17 - width) - 8, std::min(row, 25 - height) - 12, width, height));
  };
  for (int round = 0; round < 200; ++round) {
    for (int k = 0; k < 10; ++k) {
      const uint32_t item = static_cast<uint32_t>(rng.Range(0, 60));
      if (const auto it = filed.find(item); it != filed.end()) {
        grid.Erase(item, it->second);
        filed.erase(it);
      } else {
        filed[item] = randomRange();
        grid.Insert(item, filed[item]);
      }
    }
    size_t filings = 0;
    for (const auto& [item, r] : filed) {
      filings += static_cast<size_t>((r.column1 - r.column0 + 1) * (r.row1 - r.row0 + 1));
      EXPECT_EQ(grid.CountIn(item, r.column0, r.row0), 1);
      EXPECT_EQ(grid.CountIn(item, r.column1, r.row1), 1);
    }
    ASSERT_EQ(grid.FilingCount(), filings);
    for (int k = 0; k < 20; ++k) {
      const int width = rng.Range(1, 5), height = rng.Range(1, 5);
      const int column = rng.Range(0, 18 - width), row = rng.Range(0, 26 - height);
      // Well inside the cells' edges, so that exactly these cells are visited.
      const Aabb box = Inflated(Cell(column - 8, row - 12, width, height), -1);
      std::map<uint32_t, int> expected, seen;
      for (const auto& [item, r] : filed) {
        if (r.column0 < column + width && column <= r.column1 && r.row0 < row + height &&
            row <= r.row1) {
          expected[item] = 1;
        }
      }
      grid.ForEachNear(box, [&](uint32_t item) { ++seen[item]; });
      ASSERT_EQ(seen, expected) << "round " << round;
    }
  }
}

TEST(UniformGrid, DisabledGridFilesNothing) {
  const UniformGrid grid(GridConfig{.columns = 0, .rows = 0});
  EXPECT_EQ(grid.CellsFor(Cell(0, 0)), std::nullopt);
  int seen = 0;
  grid.ForEachNear(Cell(0, 0), [&](uint32_t) { ++seen; });
  EXPECT_EQ(seen, 0);
}

}  // namespace
}  // namespace engine
