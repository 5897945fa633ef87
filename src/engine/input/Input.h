// Input of one frame: the primary touch (or the mouse's left button, mapped onto it) and the
// back key. Backends fill an InputFrame before each frame; game code reads it.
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
  int keyPressed = 0;        ///< a printable/special key code pressed this frame (tools), 0 if none
  float wheel = 0;  ///< mouse-wheel notches turned this frame (positive: away from the user)
};

/// Key codes of InputFrame::keyPressed for the keys the game uses (SDL's numbering).
namespace keys {
constexpr int kF5 = 0x40000000 | 62;  ///< saves a replay of the stage being played
}

}  // namespace engine
