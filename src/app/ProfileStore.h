// Opening the player's profile file at start-up. A damaged file is never replaced silently:
// it has been moved aside by the store, and the player is told on screen where it went.
#pragma once

#include <memory>
#include <string>

namespace engine {
class PreferenceStore;
class World;
}  // namespace engine

namespace app {

/// The opened profile store and what the player must be told, if anything.
struct OpenedProfile {
  std::unique_ptr<engine::PreferenceStore> store;  ///< always set (in memory if the file failed)
  std::string notice;                              ///< empty unless something went wrong
};

/// Opens "profile.db" in the data folder (the given one, else the user's data folder).
OpenedProfile OpenProfile(const std::string& dataDir);

/// Shows a notice over every scene for a few seconds (a persistent text).
void ShowProfileNotice(engine::World& world, const std::string& notice);

}  // namespace app
