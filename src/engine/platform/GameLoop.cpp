/*
 * Polls the backend, advances the world and presents, once per drawn frame. Without a fixed step
 * each frame's input goes straight into one world frame; with one, input and time accumulate until
 * a step is due, so a drawn frame may run several steps or none.
 */
#include "engine/platform/GameLoop.h"

#include "engine/core/World.h"
#include "engine/platform/Backend.h"

namespace engine {
namespace {

// Input that arrived while no step was due waits for the next step.
void Merge(InputFrame& pending, const InputFrame& in) {
  pending.touchDown |= in.touchDown;
  pending.touchUp |= in.touchUp;
  pending.touchHeld = in.touchHeld;
  pending.touchPosition = in.touchPosition;
  pending.backPressed |= in.backPressed;
  pending.quit |= in.quit;
  pending.paused |= in.paused;
  // Shift stays paired with the waiting key press; a later frame without a press must not change
  // it.
  if (in.keyPressed || !pending.keyPressed) {
    if (in.keyPressed) pending.keyPressed = in.keyPressed;
    pending.shiftHeld = in.shiftHeld;
  }
  pending.keysHeld = in.keysHeld;
  pending.wheel += in.wheel;
}

constexpr int kMaxStepsPerFrame = 4;

}  // namespace

uint64_t RunLoop(World& world, Backend& backend, uint64_t maxFrames, double fixedStep) {
  uint64_t frames = 0;
  double carried = 0;
  InputFrame pending;
  while (maxFrames == 0 || frames < maxFrames) {
    InputFrame input;
    if (!backend.BeginFrame(input)) break;
    double dt = backend.FrameSeconds();
    if (fixedStep <= 0) {
      world.RunFrame(dt, input);
    } else {
      Merge(pending, input);
      carried += dt;
      int steps = 0;
      // The small allowance keeps rounding in the running sum from delaying a due step.
      while (carried + 1e-9 >= fixedStep && steps < kMaxStepsPerFrame) {
        world.RunFrame(fixedStep, pending);
        if (world.QuitRequested()) break;
        // Only the first step sees the presses; later ones keep the touch held.
        InputFrame held;
        held.touchHeld = pending.touchHeld;
        held.touchPosition = pending.touchPosition;
        held.keysHeld = pending.keysHeld;
        held.shiftHeld = pending.shiftHeld;
        pending = held;
        carried -= fixedStep;
        ++steps;
      }
      // With a 0.02 s step, a 0.2 s frame runs four steps and drops the remaining 0.12 s.
      if (steps == kMaxStepsPerFrame && carried > fixedStep) carried = 0;  // too slow: drop time
    }
    backend.Present(world);
    ++frames;
    if (input.quit || world.QuitRequested()) break;
  }
  return frames;
}

}  // namespace engine
