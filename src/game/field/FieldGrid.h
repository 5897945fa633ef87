// The field's grid: cells of BLOCK_SIZE units, columns -5..5 between the side walls, the
// bottom row, the buffer row and the waiting area above it. Every position of the field is
// written in these terms.
#pragma once

#include <algorithm>

#include "game/field/Define.h"

namespace game {

/// Cell geometry of the field.
struct FieldGrid {
  static constexpr int BLOCK_SIZE = 65;         ///< cell size in field units
  static constexpr int BLOCK_BORDER_LINE = -8;  ///< bottom row
  static constexpr int BLOCK_PROTECT_ZONE = 6;  ///< buffer row below the waiting area
  static constexpr int BLOCK_MOVE_BOOST = 2;    ///< row the lowest block is brought down to
  static constexpr int MIN_COLUMN = -5;
  static constexpr int MAX_COLUMN = 5;
  static constexpr int WALL_COLUMN = 6;  ///< columns -6 and 6 are the walls'
  static constexpr float HALF_CELL = BLOCK_SIZE * 0.5f;
  /// Inner faces of the side walls: the outer edges of the outer columns.
  static constexpr float WALL_INNER_X = MAX_COLUMN * BLOCK_SIZE + HALF_CELL;
  /// The ceiling's inner face: the top of the last row of the play area.
  static constexpr float CEILING_Y = (BLOCK_PROTECT_ZONE - 1) * BLOCK_SIZE + HALF_CELL;
  /// Farthest a ball's centre gets from the middle: resting against a side wall. The launch
  /// point always lies within it.
  static constexpr float LAUNCH_X_LIMIT = WALL_INNER_X - Define::BALL_SIZE;

  /// Centre of a column or row in field units.
  static constexpr float CellCentre(int index) { return static_cast<float>(index * BLOCK_SIZE); }

  /// A block's move between rows a and b passes from the play area into the waiting area or
  /// back (it travels one row further, past the buffer row).
  static constexpr bool CrossesBuffer(int a, int b) {
    return std::min(a, b) <= BLOCK_PROTECT_ZONE && std::max(a, b) > BLOCK_PROTECT_ZONE;
  }
  /// An item's move between rows a and b touches the buffer row.
  static constexpr bool TouchesBuffer(int a, int b) {
    return std::min(a, b) <= BLOCK_PROTECT_ZONE && BLOCK_PROTECT_ZONE <= std::max(a, b);
  }
};

static_assert(FieldGrid::WALL_INNER_X == 357.5f && FieldGrid::CEILING_Y == 357.5f);

}  // namespace game
