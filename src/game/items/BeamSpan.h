// Where a beam is drawn: the part of the line through a point, at an angle, that lies inside
// the play field (columns -5..5, rows -8..5). Beams are drawn only over the field, never over
// the score board above it or the launcher below it.
#pragma once

#include "engine/math/Vec.h"
#include "game/field/FieldGrid.h"

namespace game {

/// A stretch of a line, in field units along its direction from the line's origin.
struct BeamSpan {
  float mid = 0;     ///< signed distance from the origin to the stretch's centre
  float length = 0;  ///< 0 when the line misses the field
};

/// The field's drawn area: left, right, bottom and top edges in field units.
struct FieldBounds {
  static constexpr float LEFT = -FieldGrid::WALL_INNER_X;
  static constexpr float RIGHT = FieldGrid::WALL_INNER_X;
  static constexpr float BOTTOM = -552.5f;            ///< lower edge of row -8
  static constexpr float TOP = FieldGrid::CEILING_Y;  ///< upper edge of row 5 (the ceiling)
};

/// The stretch of the line through `origin` at `angleDegrees` (0 = right, 90 = up) that lies
/// inside the field bounds (slab clipping; Ericson 5.3.3).
BeamSpan FieldSpan(engine::Vec2 origin, float angleDegrees);

}  // namespace game
