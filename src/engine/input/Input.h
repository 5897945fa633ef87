// Input of one frame: the primary touch (or the mouse's left button, mapped onto it), the
// back key and the keyboard. Backends fill an InputFrame before each frame; the world's key
// focus (engine/ui/KeyFocus.h) turns Tab and Enter into focus moves and taps; game code
// reads the rest.
#pragma once

#include "engine/math/Vec.h"

namespace engine {

/// What the player did during one frame.
struct InputFrame {
  bool touchDown = false;    ///< the primary touch went down this frame
  bool touchHeld = false;    ///< the primary touch is down (also on the frame it went down)
  bool touchUp = false;      ///< the primary touch went up this frame
  Vec2 touchPosition{};      ///< screen position in logical pixels, origin top-left, y down
  bool backPressed = false;  ///< Escape or the Android back key was pressed this frame
  bool quit = false;         ///< the window was closed
  bool paused = false;       ///< the game was put away this frame (minimised, hidden, left)
  int keyPressed = 0;        ///< a printable/special key code pressed this frame, 0 if none
  bool shiftHeld = false;    ///< a Shift key is down (Shift+Tab goes backwards)
  unsigned keysHeld = 0;     ///< the turning keys held down (keys::kHeldLeft, kHeldRight)
  float wheel = 0;  ///< mouse-wheel notches turned this frame (positive: away from the user)
};

/// Key codes of InputFrame::keyPressed for the keys the game uses (SDL's numbering).
namespace keys {
constexpr int kF5 = 0x40000000 | 62;  ///< saves a replay of the stage being played
constexpr int kTab = '\t';
constexpr int kReturn = '\r';
constexpr int kSpace = ' ';
constexpr int kEscape = 0x1B;
constexpr int kA = 'a';
constexpr int kD = 'd';
constexpr int kRight = 0x40000000 | 79;
constexpr int kLeft = 0x40000000 | 80;
constexpr int kDown = 0x40000000 | 81;
constexpr int kUp = 0x40000000 | 82;
constexpr int kKeypadEnter = 0x40000000 | 88;

/// Bits of InputFrame::keysHeld.
constexpr unsigned kHeldLeft = 1;   ///< Left arrow or A
constexpr unsigned kHeldRight = 2;  ///< Right arrow or D

/// Enter (either) or Space: presses the focused button, or fires the aim.
constexpr bool IsConfirm(int key) {
  return key == kReturn || key == kKeypadEnter || key == kSpace;
}
/// The held-key bit a key turns on, 0 for none.
constexpr unsigned HeldBit(int key) {
  if (key == kLeft || key == kA) return kHeldLeft;
  if (key == kRight || key == kD) return kHeldRight;
  return 0;
}
}  // namespace keys

}  // namespace engine
