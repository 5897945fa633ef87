// The volley program's body, independent of the backend it runs on: sets up the log, assets,
// random draws and scenes, opens the first scene and runs the frame loop.
#pragma once

#include "program/AppOptions.h"

namespace engine {
class Backend;
class World;
}  // namespace engine

namespace app {

/// Prepares a world for the game: assets, seed, scenes. Returns false on a fatal problem.
bool PrepareWorld(engine::World& world, const AppOptions& options, const char* programPath);

/// Runs the game on a backend until it stops or the frame budget is used; returns the exit code.
int RunApp(engine::World& world, engine::Backend& backend, const AppOptions& options);

}  // namespace app
