// Filing colliders in grid cells. Collider bounds are shrunk and query bounds padded by the
// same small margin: a block exactly one cell wide is filed under one cell, not four, and
// bounds that merely touch are still seen by the query.
#include "engine/physics/UniformGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kCellMargin = 0.01f;

}  // namespace

UniformGrid::UniformGrid(const GridConfig& config)
    : config_(config),
      inverseCell_(config.cellSize > 0 ? 1 / config.cellSize : 0),
      cells_(config.cellSize > 0 && config.columns > 0 && config.rows > 0
                 ? static_cast<size_t>(config.columns) * config.rows
                 : 0) {
  // Cell numbers are kept in 16 bits.
  if (cells_.empty() || config.columns > INT16_MAX || config.rows > INT16_MAX) {
    cells_.clear();
    config_.columns = config_.rows = 0;
  }
}

// Clamped first, so truncation is the floor (callers have ruled out NaN).
int UniformGrid::ClampColumn(float x) const {
  const float c = (x - config_.origin.x) * inverseCell_;
  return static_cast<int>(std::clamp(c, 0.0f, static_cast<float>(config_.columns - 1)));
}

int UniformGrid::ClampRow(float y) const {
  const float r = (y - config_.origin.y) * inverseCell_;
  return static_cast<int>(std::clamp(r, 0.0f, static_cast<float>(config_.rows - 1)));
}

std::optional<CellRange> UniformGrid::CellsFor(const Aabb& bounds) const {
  if (cells_.empty()) return std::nullopt;
  if (!(std::isfinite(bounds.min.x) && std::isfinite(bounds.min.y) && std::isfinite(bounds.max.x) &&
        std::isfinite(bounds.max.y))) {
    return std::nullopt;
  }
  const float right = config_.origin.x + config_.cellSize * config_.columns;
  const float top = config_.origin.y + config_.cellSize * config_.rows;
  if (bounds.min.x < config_.origin.x || bounds.min.y < config_.origin.y || bounds.max.x > right ||
      bounds.max.y > top) {
    return std::nullopt;
  }
  // Shrink by the margin, but never past the centre of a thin collider.
  const float cx = (bounds.min.x + bounds.max.x) / 2;
  const float cy = (bounds.min.y + bounds.max.y) / 2;
  const Vec2 lo{std::min(bounds.min.x + kCellMargin, cx), std::min(bounds.min.y + kCellMargin, cy)};
  const Vec2 hi{std::max(bounds.max.x - kCellMargin, cx), std::max(bounds.max.y - kCellMargin, cy)};
  CellRange r;
  r.column0 = static_cast<int16_t>(ClampColumn(lo.x));
  r.row0 = static_cast<int16_t>(ClampRow(lo.y));
  r.column1 = static_cast<int16_t>(ClampColumn(hi.x));
  r.row1 = static_cast<int16_t>(ClampRow(hi.y));
  const int cellCount = (r.column1 - r.column0 + 1) * (r.row1 - r.row0 + 1);
  if (cellCount > config_.maxCellsPerCollider) return std::nullopt;
  return r;
}

std::optional<CellRange> UniformGrid::QueryCells(const Aabb& box) const {
  if (cells_.empty()) return std::nullopt;
  const Aabb padded = Inflated(box, kCellMargin);
  const float right = config_.origin.x + config_.cellSize * config_.columns;
  const float top = config_.origin.y + config_.cellSize * config_.rows;
  // Written so that NaN bounds read as outside.
  if (!(padded.max.x >= config_.origin.x && padded.max.y >= config_.origin.y &&
        padded.min.x <= right && padded.min.y <= top)) {
    return std::nullopt;
  }
  CellRange r;
  r.column0 = static_cast<int16_t>(ClampColumn(padded.min.x));
  r.row0 = static_cast<int16_t>(ClampRow(padded.min.y));
  r.column1 = static_cast<int16_t>(ClampColumn(padded.max.x));
  r.row1 = static_cast<int16_t>(ClampRow(padded.max.y));
  return r;
}

void UniformGrid::Insert(uint32_t item, const CellRange& range) {
  for (int row = range.row0; row <= range.row1; ++row) {
    for (int column = range.column0; column <= range.column1; ++column) {
      cells_[static_cast<size_t>(row) * config_.columns + column].push_back(
          {item, range.column0, range.row0});
    }
  }
}

void UniformGrid::Erase(uint32_t item, const CellRange& range) {
  for (int row = range.row0; row <= range.row1; ++row) {
    for (int column = range.column0; column <= range.column1; ++column) {
      auto& cell = cells_[static_cast<size_t>(row) * config_.columns + column];
      const auto it =
          std::find_if(cell.begin(), cell.end(), [item](const Entry& e) { return e.item == item; });
      if (it != cell.end()) {
        *it = cell.back();  // order within a cell does not matter
        cell.pop_back();
      }
    }
  }
}

int UniformGrid::CountIn(uint32_t item, int column, int row) const {
  if (column < 0 || row < 0 || column >= config_.columns || row >= config_.rows) return 0;
  const auto& cell = cells_[static_cast<size_t>(row) * config_.columns + column];
  return static_cast<int>(
      std::count_if(cell.begin(), cell.end(), [item](const Entry& e) { return e.item == item; }));
}

size_t UniformGrid::FilingCount() const {
  size_t n = 0;
  for (const auto& cell : cells_) n += cell.size();
  return n;
}

}  // namespace engine
