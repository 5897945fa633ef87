/*
 * Turns scripted touches and keys into one InputFrame per BeginFrame: calls made between frames
 * only leave pending state, which the next frame consumes.
 */
#include "engine/headless/HeadlessBackend.h"

namespace engine {

bool HeadlessBackend::BeginFrame(InputFrame& input) {
  input = InputFrame{};
  input.touchPosition = position_;
  if (pendingDown_) {
    input.touchDown = true;
    held_ = true;
    pendingDown_ = false;
  }
  input.touchHeld = held_;
  // Handled after touchHeld is filled, so a Press and Release before the same frame report down,
  // held and up together.
  if (pendingUp_) {
    input.touchUp = true;
    held_ = false;
    pendingUp_ = false;
  }
  input.backPressed = back_;
  back_ = false;
  input.keyPressed = key_;
  input.shiftHeld = shift_;
  input.keysHeld = keysHeld_;
  key_ = 0;
  shift_ = false;
  input.wheel = wheel_;
  wheel_ = 0;
  input.quit = quit_;
  return !quit_;
}

void HeadlessBackend::Press(Vec2 screen) {
  position_ = screen;
  pendingDown_ = true;
}

void HeadlessBackend::Move(Vec2 screen) {
  position_ = screen;
}

void HeadlessBackend::Release() {
  if (held_ || pendingDown_) pendingUp_ = true;
}

}  // namespace engine
