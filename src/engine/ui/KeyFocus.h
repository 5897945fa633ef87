// The keyboard's focus: Tab and Shift+Tab move a visible focus between the buttons a touch
// could press now (those of the top screen or popup), and Enter or Space on the focused
// button taps it, through the same path as a finger: the touch goes down on the button's
// centre in one frame and up in the next, so the button sees a tap and whatever listens to
// touches sees one too. The focus shows only after Tab; a turning key (an arrow, A, D) or a
// touch hides it, so Enter and Space go back to the game (firing the aim). Tabbing from a
// button into the popup it opened, the focus comes back to that button once the popup has
// gone.
//
// The order is reading order on the screen: rows from the top (buttons whose centres are
// within a row's height of the first in the row), each from the left. In a scrolling list
// (buttons under a ScrollView's content) Tab past its last shown button scrolls the list on
// to the buttons after it, and Shift+Tab past its first scrolls back, until its end: only
// then does the focus leave the list.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Vec.h"

namespace engine {

class Button;

/// The world's keyboard focus.
class KeyFocus : public WorldExtension {
 public:
  /// Centres closer than this (logical pixels, up and down) are one row.
  static constexpr float kRowPixels = 24;

  explicit KeyFocus(World& world) : world_(world) {}

  /// Takes the keys it uses out of a frame's input before the buttons see it: moves the
  /// focus on Tab, taps the focused button on Enter or Space (its touch goes up on the next
  /// frame's input), hides the focus on a turning key or a touch.
  void Apply(InputFrame& input);

  /// The buttons the focus goes through now, in order: active, interactable, doing
  /// something when clicked, on the screen and the one a touch on their centre would press.
  std::vector<Button*> Order() const;
  /// The focused button while it can still be pressed, else nullptr.
  Button* Focused() const;
  /// Moves the focus to the next button (or the previous), wrapping round; from none to the
  /// first (or the last). At the end of what a scrolling list shows, the list scrolls on.
  void Move(bool backwards);
  /// Hides the focus (and forgets the buttons popups were opened from).
  void Clear();
  /// Whether a tap made from the keyboard is under way (its touch is down).
  bool Tapping() const { return tapUpDue_; }

 private:
  bool Pressable(Button& b) const;
  /// Scrolls the list the focused button is in, to bring the button after it (before it,
  /// backwards) into view; that button, or nullptr when the list is at its end.
  Button* ScrollOn(Button& focused, bool backwards);
  Vec2 ScreenCentre(const Button& b) const;
  /// A focus on a button gone or covered goes back to the last button left for a popup
  /// that shows again.
  void Restore();

  World& world_;
  Handle<Button> focused_;
  std::vector<Handle<Button>> behind_;  // buttons left for the popups over them, oldest first
  bool tapUpDue_ = false;
  Vec2 tapAt_{};
};

}  // namespace engine
