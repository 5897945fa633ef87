// The headless backend: no window, a fixed frame time (1/60 s unless told otherwise) and
// touches and keys scripted by tests, tools and the simulator. Touch positions are logical screen
// pixels; TouchScene takes scene coordinates through the world's camera.
#pragma once

#include <deque>

#include "engine/core/Camera.h"
#include "engine/platform/Backend.h"

namespace engine {

/// A backend without a window for tests, the simulator and benchmarks.
class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(double frameSeconds = 1.0 / 60) : frameSeconds_(frameSeconds) {}

  bool BeginFrame(InputFrame& input) override;
  double FrameSeconds() override { return frameSeconds_; }
  void Present(World&) override {}
  void SetFrameSeconds(double s) { frameSeconds_ = s; }

  /// The primary touch goes down at a screen point on the next frame.
  void Press(Vec2 screen);
  /// The held touch moves (takes effect on the next frame).
  void Move(Vec2 screen);
  /// The touch goes up on the next frame, where it is.
  void Release();
  /// The back key is pressed on the next frame.
  void Back() { back_ = true; }
  /// A key is pressed on the next frame (keys:: codes), with Shift down or not; a turning
  /// key (an arrow, A, D) stays held until ReleaseKeys.
  void Key(int code, bool shift = false) {
    key_ = code;
    shift_ = shift;
    keysHeld_ |= keys::HeldBit(code);
  }
  /// The turning keys go up on the next frame.
  void ReleaseKeys() { keysHeld_ = 0; }
  /// The mouse wheel turns this many notches on the next frame (positive: away from the user).
  void Wheel(float notches) { wheel_ += notches; }
  /// Closes the "window": the loop stops.
  void Quit() { quit_ = true; }
  bool Held() const { return held_; }

 private:
  double frameSeconds_;
  Vec2 position_{};
  bool held_ = false;
  bool pendingDown_ = false;
  bool pendingUp_ = false;
  bool back_ = false;
  bool quit_ = false;
  float wheel_ = 0;
  int key_ = 0;
  bool shift_ = false;
  unsigned keysHeld_ = 0;
};

}  // namespace engine
