// Filing colliders in grid cells, and keeping each row's runs in order as they change.
#include "engine/physics/UniformGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Rejects a NaN cell size too, since the test is a negated comparison. A rejected config returns
// before rows_ is sized, and the empty rows_ is what CellsFor and QueryCells check to turn
// everything away.
UniformGrid::UniformGrid(const GridConfig& config)
    : config_(config), inverseCell_(config.cellSize > 0 ? 1 / config.cellSize : 0) {
  // Cell numbers are kept in 16 bits.
  if (!(config.cellSize > 0) || config.columns <= 0 || config.rows <= 0 ||
      config.columns > INT16_MAX || config.rows > INT16_MAX) {
    config_.columns = config_.rows = 0;
    return;
  }
  right_ = config_.origin.x + config_.cellSize * config_.columns;
  top_ = config_.origin.y + config_.cellSize * config_.rows;
  lastColumn_ = static_cast<float>(config_.columns - 1);
  lastRow_ = static_cast<float>(config_.rows - 1);
  rows_.resize(static_cast<size_t>(config_.rows));
  // Each row gets columns + 1 starts, the extra one marking the row's end: the default 17 × 25
  // grid holds 25 × 18 = 450.
  start_.assign(StartIndex(config_.rows, 0), 0);
  rowBegin_.resize(rows_.size());
  for (int row = 0; row < config_.rows; ++row) RefreshRow(row);
}

std::optional<CellRange> UniformGrid::CellsFor(const Aabb& bounds, int maxCells) const {
  if (rows_.empty()) return std::nullopt;
  // Tested in full rather than stopping at the first failure: blocks move by this every frame.
  const bool finite = std::isfinite(bounds.min.x) & std::isfinite(bounds.min.y) &
                      std::isfinite(bounds.max.x) & std::isfinite(bounds.max.y);
  const bool inside = (bounds.min.x >= config_.origin.x) & (bounds.min.y >= config_.origin.y) &
                      (bounds.max.x <= right_) & (bounds.max.y <= top_);
  if (!(finite & inside)) return std::nullopt;
  // Shrink by the margin, but never past the centre of a thin collider.
  const float cx = (bounds.min.x + bounds.max.x) / 2;
  const float cy = (bounds.min.y + bounds.max.y) / 2;
  // With the default grid, a block from x = -552.5 to -487.5 shrinks to -552.49 and -487.51, both
  // in column 0; unshrunk, its right edge would map to column 1.
  const Vec2 lo{std::min(bounds.min.x + kCellMargin, cx), std::min(bounds.min.y + kCellMargin, cy)};
  const Vec2 hi{std::max(bounds.max.x - kCellMargin, cx), std::max(bounds.max.y - kCellMargin, cy)};
  CellRange r;
  r.column0 = static_cast<int16_t>(ClampColumn(lo.x));
  r.row0 = static_cast<int16_t>(ClampRow(lo.y));
  r.column1 = static_cast<int16_t>(ClampColumn(hi.x));
  r.row1 = static_cast<int16_t>(ClampRow(hi.y));
  // Cannot overflow a 32-bit int: 32767 × 32767 is 1,073,676,289.
  const int cellCount = (r.column1 - r.column0 + 1) * (r.row1 - r.row0 + 1);
  if (cellCount > maxCells) return std::nullopt;
  return r;
}

// The range must lie inside the grid, as those from CellsFor do; nothing is checked here. Filing
// an item twice makes ForEachNear visit it twice.
void UniformGrid::Insert(uint32_t item, const CellRange& range) {
  for (int row = range.row0; row <= range.row1; ++row) {
    std::vector<Entry>& entries = rows_[static_cast<size_t>(row)];
    for (int column = range.column0; column <= range.column1; ++column) {
      // At the end of the column's run; the runs after it move up by one.
      const auto at = entries.begin() + start_[StartIndex(row, column + 1)];
      entries.insert(at, Entry{item, static_cast<int16_t>(column), range.column0, range.row0});
      // The row's end moves too. With three columns and starts 0, 2, 2, 3, an entry for column 1
      // goes in at index 2 and the starts become 0, 2, 3, 4.
      for (int c = column + 1; c <= config_.columns; ++c) ++start_[StartIndex(row, c)];
    }
    // Inserting may reallocate the row, which would leave rowBegin_ pointing at freed memory for
    // the next query.
    RefreshRow(row);
  }
}

void UniformGrid::Erase(uint32_t item, const CellRange& range) {
  for (int row = range.row0; row <= range.row1; ++row) {
    std::vector<Entry>& entries = rows_[static_cast<size_t>(row)];
    for (int column = range.column0; column <= range.column1; ++column) {
      const auto first = entries.begin() + start_[StartIndex(row, column)];
      const auto last = entries.begin() + start_[StartIndex(row, column + 1)];
      const auto it = std::find_if(first, last, [item](const Entry& e) { return e.item == item; });
      // An item missing from this cell leaves its starts untouched, so they still match the
      // entries.
      if (it == last) continue;
      entries.erase(it);
      for (int c = column + 1; c <= config_.columns; ++c) --start_[StartIndex(row, c)];
    }
    RefreshRow(row);
  }
}

// Compares the stored column as well as the item, so an entry sitting in another column's run is
// not counted.
int UniformGrid::CountIn(uint32_t item, int column, int row) const {
  if (column < 0 || row < 0 || column >= config_.columns || row >= config_.rows) return 0;
  const std::vector<Entry>& entries = rows_[static_cast<size_t>(row)];
  const auto first = entries.begin() + start_[StartIndex(row, column)];
  const auto last = entries.begin() + start_[StartIndex(row, column + 1)];
  return static_cast<int>(std::count_if(
      first, last, [&](const Entry& e) { return e.item == item && e.column == column; }));
}

// An item covering 2 × 3 cells counts six times.
size_t UniformGrid::FilingCount() const {
  size_t n = 0;
  for (const std::vector<Entry>& entries : rows_) n += entries.size();
  return n;
}

}  // namespace engine
