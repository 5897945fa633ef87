// The broad phase: a uniform grid of cells over a bounded area. A collider is filed under every
// cell its bounds cover; a query visits the cells its bounds cover and sees each collider once
// (in the first cell the two ranges share), so it needs no scratch memory. Colliders that are
// too big for the grid or reach outside it (the long thin walls) are kept apart by the caller.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/physics/Aabb.h"

namespace engine {

/// Where the grid lies and how fine it is.
struct GridConfig {
  Vec2 origin{-552.5f, -812.5f};  ///< lower-left corner; the default has block cells as cells
  float cellSize = 65;            ///< side of a square cell, > 0
  int columns = 17;               ///< cells across, at most 32767 (0 disables the grid)
  int rows = 25;                  ///< cells up, at most 32767 (0 disables the grid)
  int maxCellsPerCollider = 16;   ///< bigger colliders are left out of the grid
};

/// An inclusive rectangle of cells.
struct CellRange {
  int16_t column0 = 0;  ///< first column
  int16_t row0 = 0;     ///< first row
  int16_t column1 = 0;  ///< last column
  int16_t row1 = 0;     ///< last row
  constexpr bool operator==(const CellRange&) const = default;
};

/// Uniform grid of item indices.
class UniformGrid {
 public:
  explicit UniformGrid(const GridConfig& config);

  /// The cells to file a collider with these bounds under; empty when it must stay out of the
  /// grid (too big, reaching outside, or not finite).
  std::optional<CellRange> CellsFor(const Aabb& bounds) const;
  /// Files item under every cell of range.
  void Insert(uint32_t item, const CellRange& range);
  /// Takes item out of every cell of range (where Insert filed it).
  void Erase(uint32_t item, const CellRange& range);

  /// Calls visit(item) once for every item filed under a cell that box touches.
  template <class Visit>
  void ForEachNear(const Aabb& box, Visit&& visit) const;

  /// How many times item is filed under this cell (for invariant checks).
  int CountIn(uint32_t item, int column, int row) const;
  /// Total number of filings, over all cells (for invariant checks).
  size_t FilingCount() const;

 private:
  struct Entry {
    uint32_t item;
    int16_t column0;  // first cell of the item's range, to visit each item only once
    int16_t row0;
  };

  // Cells a query box touches, padded so that bounds that only touch are still found.
  std::optional<CellRange> QueryCells(const Aabb& box) const;
  int ClampColumn(float x) const;
  int ClampRow(float y) const;

  GridConfig config_;
  float inverseCell_;
  std::vector<std::vector<Entry>> cells_;  // row-major
};

template <class Visit>
void UniformGrid::ForEachNear(const Aabb& box, Visit&& visit) const {
  const std::optional<CellRange> q = QueryCells(box);
  if (!q) return;
  for (int row = q->row0; row <= q->row1; ++row) {
    for (int column = q->column0; column <= q->column1; ++column) {
      for (const Entry& e : cells_[static_cast<size_t>(row) * config_.columns + column]) {
        // An item spanning several of the visited cells is seen in the first one only.
        const int firstColumn = e.column0 > q->column0 ? e.column0 : q->column0;
        const int firstRow = e.row0 > q->row0 ? e.row0 : q->row0;
        if (firstColumn == column && firstRow == row) visit(e.item);
      }
    }
  }
}

}  // namespace engine
