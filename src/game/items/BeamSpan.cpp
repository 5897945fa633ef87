// Clipping a beam's line to the field bounds.
#include "game/items/BeamSpan.h"

#include <algorithm>
#include <cmath>

namespace game {

BeamSpan FieldSpan(engine::Vec2 origin, float angleDegrees) {
  const float r = angleDegrees * 3.14159265f / 180.0f;
  const float d[2] = {std::cos(r), std::sin(r)};
  const float o[2] = {origin.x, origin.y};
  const float lo[2] = {FieldBounds::LEFT, FieldBounds::BOTTOM};
  const float hi[2] = {FieldBounds::RIGHT, FieldBounds::TOP};
  float t0 = -1e9f, t1 = 1e9f;
  for (int axis = 0; axis < 2; ++axis) {
    if (std::fabs(d[axis]) < 1e-6f) {
      // Parallel to this slab: inside it everywhere or nowhere.
      if (o[axis] < lo[axis] || o[axis] > hi[axis]) return {};
      continue;
    }
    float a = (lo[axis] - o[axis]) / d[axis], b = (hi[axis] - o[axis]) / d[axis];
    t0 = std::max(t0, std::min(a, b));
    t1 = std::min(t1, std::max(a, b));
  }
  if (t1 <= t0) return {};
  return {(t0 + t1) * 0.5f, t1 - t0};
}

}  // namespace game
