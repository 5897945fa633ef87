// Turns SDL events into one frame of input. The left mouse button and every finger feed
// one primary touch: the first to go down owns it until it goes up; others are ignored.
// SDL copies each touch into a synthetic mouse event (which == SDL_TOUCH_MOUSEID) and may
// copy mouse clicks into synthetic touches (touchId == SDL_MOUSE_TOUCHID): both copies are
// dropped so a press counts once. Positions are converted to logical pixels through the
// window's letterbox (fingers arrive normalised to the window).
//
// Keys: the key pressed (with Shift) and the turning keys held down (arrows, A and D).
// A frame holds at most one press-release cycle and one key: a press after a release, or a
// second key, ends the frame and waits for the next one, so a quick double tap is two taps.
#pragma once

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/sdl/Letterbox.h"

namespace engine {

/// Collects the events of one frame into an InputFrame.
class SdlInput {
 public:
  /// Starts a frame for a window of this size (in window coordinates) and its letterbox.
  void BeginFrame(Vec2 windowSize, const Letterbox& box);
  /// Takes one event; false when it belongs to the next frame (it was not consumed).
  bool Feed(const SDL_Event& event);
  /// The input of the frame.
  InputFrame EndFrame();

  bool Held() const { return held_; }

 private:
  enum class Source { None, Mouse, Finger };
  bool Press(Source source, SDL_FingerID finger, Vec2 window);
  void Release(Source source, SDL_FingerID finger, Vec2 window);
  void Move(Source source, SDL_FingerID finger, Vec2 window);
  bool Owns(Source source, SDL_FingerID finger) const {
    return held_ && owner_ == source && (source != Source::Finger || finger_ == finger);
  }

  Vec2 window_{};
  Letterbox box_{};
  InputFrame frame_{};
  bool heldAtStart_ = false;
  bool held_ = false;
  Source owner_ = Source::None;
  SDL_FingerID finger_ = 0;
  Vec2 position_{};
  unsigned keysHeld_ = 0;  // keys::kHeld… bits of the turning keys down
};

}  // namespace engine
