// The main loop: frames run until the backend stops or a frame budget is used up.
#pragma once

#include <cstdint>

namespace engine {

class World;
class Backend;

/// Runs frames; maxFrames 0 means until the backend says stop. Returns frames run.
uint64_t RunLoop(World& world, Backend& backend, uint64_t maxFrames = 0);

}  // namespace engine
