// A scroll view: a viewport that shows a window of a larger content node (its child named
// "Content"), moved as on a phone. A press inside the viewport that moves further than a
// few pixels becomes a drag: the content follows the finger and the press no longer clicks
// the button it started on; on release the content glides on with the finger's speed and
// slows down (it keeps `decelerationRate` of its speed per second) until it stops or meets
// the end of its range. The mouse wheel gives the content a push of about one step a notch.
// It runs in real time, so it scrolls while the game's time is stopped.
#pragma once

#include <functional>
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
  /// Where the content node sits at scroll position 0 (local to the viewport).
  Vec2 contentRest{0, 0};
  float decelerationRate = 0.135f;  ///< share of the glide speed kept after one second
  float wheelStep = 150;            ///< content units one wheel notch glides
  float dragThreshold = 12;         ///< screen pixels a press moves before it is a drag
  /// Runs each time the content has moved (lists that show only what is near the view).
  std::function<void()> onMoved;

  /// The content's scrolled distance: y > 0 has moved it up (the view shows lower rows),
  /// x < 0 has moved it left.
  Vec2 ContentPosition() const { return contentPosition_; }
  /// Moves the content there (kept within range) and stops any glide.
  void SetContentPosition(Vec2 p);
  /// Keeps the content within its scroll range.
  Vec2 Clamp(Vec2 p) const;
  /// The glide speed in units per second (0 when still or dragged).
  Vec2 Velocity() const { return velocity_; }
  bool Dragging() const { return dragging_; }
  void StopMovement() { velocity_ = {}; }

  void OnEnable() override;
  void Update() override;

 private:
  void Place();
  bool Inside(Vec2 scene) const;

  Vec2 contentPosition_{};
  Vec2 velocity_{};
  bool pressed_ = false;
  bool dragging_ = false;
  Vec2 pressStart_{};
  Vec2 lastTouch_{};
};

}  // namespace engine
