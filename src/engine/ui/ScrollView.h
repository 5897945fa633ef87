// A scroll view: a viewport that shows a window of a larger content node, moved by dragging
// or by code through the content position.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

/// Vertical or horizontal scrolling of a child named "Content".
class ScrollView : public Cloneable<ScrollView> {
 public:
  Vec2 viewportSize{720, 1000};
  Vec2 contentSize{720, 1000};
  bool vertical = true;
  bool horizontal = false;

  /// Offset of the content from its rest position (scrolled distance).
  Vec2 ContentPosition() const { return contentPosition_; }
  void SetContentPosition(Vec2 p);
  /// Keeps the content within its scroll range.
  Vec2 Clamp(Vec2 p) const;

  void Update() override;

 private:
  Vec2 contentPosition_{};
  bool dragging_ = false;
  Vec2 lastTouch_{};
};

}  // namespace engine
