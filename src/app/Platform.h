// The platform services the game talks to (ads, analytics, remote configuration, push,
// leaderboard, native bridge, HTTP, localization). The program installs the desktop set;
// tests, tools and the simulator install fakes. With nothing installed a fake set is used,
// so game code never meets a missing service.
#pragma once

namespace engine {
struct Services;
class World;
}  // namespace engine

namespace app {

/// Access to the installed services.
class Platform {
 public:
  /// Installs a set (not owned) and has the world deliver its callbacks every frame.
  static void Install(engine::Services* services, engine::World& world);
  /// Removes the installed set (the fakes take over).
  static void Uninstall();
  /// Puts back a set found installed earlier (a nested session ends).
  static void Restore(engine::Services* previous);
  static engine::Services& Get();
  /// The installed set, or nullptr when the fakes stand in.
  static engine::Services* Installed();
};

}  // namespace app
