// The broad phase: a uniform grid of cells over a bounded area. A collider is filed under every
// cell its bounds cover; a query visits the cells its bounds cover and sees each collider once
// (in the first cell the two ranges share), so it needs no scratch memory. Colliders that are
// too big for the grid or reach outside it are kept apart by the caller, which may still file
// long thin ones (walls) with a higher cell limit.
//
// Each row keeps its filings in one array ordered by column, so a query reads one contiguous
// run per row instead of one list per cell.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/physics/Aabb.h"

namespace engine {

/// Collider bounds are shrunk, and query bounds padded, by this much before they are mapped to
/// cells: a block exactly one cell wide is filed under one cell, not four, and bounds that
/// merely touch are still seen by the query.
inline constexpr float kCellMargin = 0.01f;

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
  std::optional<CellRange> CellsFor(const Aabb& bounds) const {
    return CellsFor(bounds, config_.maxCellsPerCollider);
  }
  /// The same with another limit than the config's on the number of cells.
  std::optional<CellRange> CellsFor(const Aabb& bounds, int maxCells) const;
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
    int16_t column;   // the cell's column
    int16_t column0;  // first cell of the item's range, to visit each item only once
    int16_t row0;
  };

  // Cells a query box touches, padded so that bounds that only touch are still found; false
  // when it touches none. Inline: it heads every query.
  bool QueryCells(const Aabb& box, CellRange& range) const;
  int ClampColumn(float x) const;
  int ClampRow(float y) const;
  // Where column's run in row begins: the runs of a row follow each other, by column.
  size_t StartIndex(int row, int column) const {
    return static_cast<size_t>(row) * (static_cast<size_t>(config_.columns) + 1) +
           static_cast<size_t>(column);
  }
  void RefreshRow(int row) { rowBegin_[static_cast<size_t>(row)] = rows_[row].data(); }

  GridConfig config_;
  float inverseCell_;
  float right_ = 0;  // the grid's far edges
  float top_ = 0;
  float lastColumn_ = 0;  // the last column and row, as floats for clamping
  float lastRow_ = 0;
  std::vector<std::vector<Entry>> rows_;  // each row's filings, by column
  // Flat, so that a query finds a row's runs without first loading the row: start_[StartIndex(
  // row, c)] is the first entry of column c (c = columns: the row's end), rowBegin_[row] the
  // row's first entry.
  std::vector<uint32_t> start_;
  std::vector<const Entry*> rowBegin_;
};

inline int UniformGrid::ClampColumn(float x) const {
  // Clamped first, so truncation is the floor (callers have ruled out NaN).
  return static_cast<int>(std::clamp((x - config_.origin.x) * inverseCell_, 0.0f, lastColumn_));
}

inline int UniformGrid::ClampRow(float y) const {
  return static_cast<int>(std::clamp((y - config_.origin.y) * inverseCell_, 0.0f, lastRow_));
}

inline bool UniformGrid::QueryCells(const Aabb& box, CellRange& range) const {
  if (rows_.empty()) return false;
  const Aabb padded = Inflated(box, kCellMargin);
  // Written so that NaN bounds read as outside.
  if (!(padded.max.x >= config_.origin.x && padded.max.y >= config_.origin.y &&
        padded.min.x <= right_ && padded.min.y <= top_)) {
    return false;
  }
  range.column0 = static_cast<int16_t>(ClampColumn(padded.min.x));
  range.row0 = static_cast<int16_t>(ClampRow(padded.min.y));
  range.column1 = static_cast<int16_t>(ClampColumn(padded.max.x));
  range.row1 = static_cast<int16_t>(ClampRow(padded.max.y));
  return true;
}

template <class Visit>
void UniformGrid::ForEachNear(const Aabb& box, Visit&& visit) const {
  CellRange q;
  if (!QueryCells(box, q)) return;
  for (int row = q.row0; row <= q.row1; ++row) {
    const Entry* const begin = rowBegin_[static_cast<size_t>(row)];
    const Entry* e = begin + start_[StartIndex(row, q.column0)];
    const Entry* const end = begin + start_[StartIndex(row, q.column1 + 1)];
    for (; e != end; ++e) {
      // An item spanning several of the visited cells is seen in the first one only.
      const int firstColumn = e->column0 > q.column0 ? e->column0 : q.column0;
      const int firstRow = e->row0 > q.row0 ? e->row0 : q.row0;
      if (firstColumn == e->column && firstRow == row) visit(e->item);
    }
  }
}

}  // namespace engine
