// Rectangle layout for interface nodes: a size and an anchored position inside the parent's
// rectangle (or the screen at the top level). The world places such nodes at the end of
// each frame's updates, before drawing; nodes without it keep their plain local position.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

/// Anchored position and size.
class RectLayout : public Cloneable<RectLayout> {
 public:
  Vec2 anchor{0.5f, 0.5f};      ///< point of the parent rectangle (0..1, y up) it hangs from
  Vec2 anchoredPosition{0, 0};  ///< offset from the anchor point
  Vec2 size{100, 100};          ///< the rectangle's size

  /// Local position for a parent rectangle of the given size centred on the parent node.
  Vec2 PositionIn(Vec2 parentSize) const {
    return {(anchor.x - 0.5f) * parentSize.x + anchoredPosition.x,
            (anchor.y - 0.5f) * parentSize.y + anchoredPosition.y};
  }

  bool WantsUpdate() const override { return false; }
  bool IsRectLayout() const override { return true; }
};

}  // namespace engine
