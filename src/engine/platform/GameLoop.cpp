#include "engine/platform/GameLoop.h"

#include "engine/core/World.h"
#include "engine/platform/Backend.h"

namespace engine {

uint64_t RunLoop(World& world, Backend& backend, uint64_t maxFrames) {
  uint64_t frames = 0;
  while (maxFrames == 0 || frames < maxFrames) {
    InputFrame input;
    if (!backend.BeginFrame(input)) break;
    world.RunFrame(backend.FrameSeconds(), input);
    backend.Present(world);
    ++frames;
    if (input.quit) break;
  }
  return frames;
}

}  // namespace engine
