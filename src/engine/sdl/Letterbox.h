// Fitting the logical screen (720 × 1280) into a window of any size: the largest uniform
// scale that fits, centred, with bars on the two spare sides. The same fit maps window
// points (mouse, touch) back to logical pixels.
#pragma once

#include <algorithm>

#include "engine/math/Vec.h"

namespace engine {

/// Where the logical screen sits inside a window.
struct Letterbox {
  float scale = 1;  ///< window pixels per logical pixel
  Vec2 offset{};    ///< window position of the logical screen's top-left corner
  Vec2 size{};      ///< size of the logical screen in window pixels

  /// The fit of a logical screen into a window; a degenerate window gives scale 1.
  static Letterbox Fit(Vec2 window, Vec2 logical) {
    Letterbox box;
    if (window.x <= 0 || window.y <= 0 || logical.x <= 0 || logical.y <= 0) return box;
    box.scale = std::min(window.x / logical.x, window.y / logical.y);
    box.size = logical * box.scale;
    box.offset = (window - box.size) * 0.5f;
    return box;
  }

  /// A window point in logical pixels (points in the bars fall outside 0..logical).
  Vec2 ToLogical(Vec2 window) const { return (window - offset) / scale; }
};

}  // namespace engine
