// The volley program's body, independent of the backend it runs on: sets up the log, assets,
// random draws and scenes, opens the first scene and runs the frame loop.
#pragma once

#include <string>

#include "program/AppOptions.h"

namespace engine {
class Backend;
class World;
}  // namespace engine

namespace profile {
class GameData;
}

namespace app {

/// One line on what the profile holds: coins, skills, stages with stars, stages won.
std::string ProfileSummary(profile::GameData& gd);

/// Prepares a world for the game: assets, seed, scenes. Returns false on a fatal problem.
bool PrepareWorld(engine::World& world, const AppOptions& options, const char* programPath);

/// Runs the game on a backend until it stops or the frame budget is used; returns the exit code.
int RunApp(engine::World& world, engine::Backend& backend, const AppOptions& options);

}  // namespace app
