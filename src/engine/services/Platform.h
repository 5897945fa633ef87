// The platform services a world talks to (ads, analytics, remote configuration, push,
// leaderboard, native bridge, HTTP, localization), installed per world. The program installs
// the desktop set; tests, tools and the simulator install fakes. A world with nothing
// installed gets a fake set of its own, so game code never meets a missing service.
#pragma once

#include <memory>

namespace engine {

struct Services;
class World;

/// Access to the services installed in a world.
class Platform {
 public:
  /// Installs a set (not owned; it must outlive the world or be uninstalled first) and has
  /// the world deliver its callbacks every frame.
  static void Install(Services* services, World& world);
  /// Installs a set the world keeps until it ends.
  static void Install(std::unique_ptr<Services> services, World& world);
  /// Removes the world's installed set (its fakes take over).
  static void Uninstall(World& world);
  /// The services of the current world.
  static Services& Get();
  /// The services of a world.
  static Services& Of(World& world);
  /// The set installed in a world, or nullptr when its fakes stand in.
  static Services* Installed(World& world);
};

}  // namespace engine
