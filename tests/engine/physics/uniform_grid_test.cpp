// The broad-phase grid: which cells a collider is filed under, colliders left to the caller,
// and queries seeing each nearby item exactly once, including items that only touch.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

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

TEST(UniformGrid, DisabledGridFilesNothing) {
  const UniformGrid grid(GridConfig{.columns = 0, .rows = 0});
  EXPECT_EQ(grid.CellsFor(Cell(0, 0)), std::nullopt);
  int seen = 0;
  grid.ForEachNear(Cell(0, 0), [&](uint32_t) { ++seen; });
  EXPECT_EQ(seen, 0);
}

}  // namespace
}  // namespace engine
