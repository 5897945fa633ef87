// The main loop: frames run until the backend stops or a frame budget is used up. With a
// fixed step the game advances in steps of exactly that many seconds however fast the
// display runs (at most a few steps per drawn frame), so play is the same in the window as
// headless and a replay recorded in the window plays back exactly.
#pragma once

#include <cstdint>

namespace engine {

class World;
class Backend;

/// Runs frames; maxFrames 0 means until the backend says stop (or the game asks to quit); fixedStep
/// 0 takes the backend's frame time as it comes. Returns the frames drawn.
uint64_t RunLoop(World& world, Backend& backend, uint64_t maxFrames = 0, double fixedStep = 0);

}  // namespace engine
