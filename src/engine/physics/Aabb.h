// Axis-aligned bounding boxes: the broad phase files colliders and queries by them.
#pragma once

#include <algorithm>

#include "engine/math/Vec.h"

namespace engine {

/// An axis-aligned box given by its lower-left and upper-right corners (inclusive).
struct Aabb {
  Vec2 min;  ///< lower-left corner
  Vec2 max;  ///< upper-right corner
  constexpr bool operator==(const Aabb&) const = default;
};

/// True when the boxes overlap or touch.
constexpr bool Overlaps(const Aabb& a, const Aabb& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

/// The box grown by margin on every side.
constexpr Aabb Inflated(const Aabb& a, float margin) {
  return {{a.min.x - margin, a.min.y - margin}, {a.max.x + margin, a.max.y + margin}};
}

/// The smallest box holding both points.
constexpr Aabb BoundsOf(Vec2 a, Vec2 b) {
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

}  // namespace engine
