// Opening the player's profile file at start-up. A damaged file is never replaced silently:
// it has been moved aside by the store, and the player is told on screen where it went. A
// profile that cannot be taken (another copy of the game has it) is played on a copy: the
// game keeps trying to take it, shows a small notice while progress is not being saved, and
// saves from the moment it has it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/prefs/RetryingPreferenceStore.h"

namespace engine {
class World;
}  // namespace engine

namespace app {

/// The opened profile store and what the player must be told, if anything.
struct OpenedProfile {
  std::unique_ptr<engine::RetryingPreferenceStore> store;  ///< always set
  std::string notice;                                      ///< empty unless something went wrong
};

/// Opens "profile.db" in the data folder (the given one, else the user's data folder).
OpenedProfile OpenProfile(const std::string& dataDir);

/// What the player is told about an attempt to take the profile (empty: nothing to say).
std::string ProfileNotice(const engine::RetryingPreferenceStore::TakeReport& report,
                          bool firstAttempt);

/// Shows a notice over every scene for a few seconds (a persistent text).
void ShowProfileNotice(engine::World& world, const std::string& notice);

/// While the profile is not being saved: tries to take it at every scene change and every
/// few seconds of real time, and keeps a small "not saved" notice on screen (node
/// "Notice_NotSaved") until it has it.
class ProfileKeeper : public engine::Cloneable<ProfileKeeper, engine::Behaviour> {
 public:
  static constexpr float kRetrySeconds = 5;

  engine::RetryingPreferenceStore* store = nullptr;  ///< not owned

  void Update() override;
  /// Tries to take the profile now (when it is not held yet); true when it is held.
  bool TryNow();

 private:
  void ShowNotSaved(bool shown);

  float sinceTry_ = 0;
  uint64_t loadsSeen_ = 0;
};

/// Tells the profile's store of the quiet moments at which it folds its log (a scene has been
/// loaded, the game was put away), so that no write of the game waits for the disk.
class ProfileUpkeep : public engine::Cloneable<ProfileUpkeep, engine::Behaviour> {
 public:
  engine::PreferenceStore* store = nullptr;  ///< not owned

  void Update() override;
  /// Folds now (the program calls it when it ends).
  void Now();

 private:
  uint64_t loadsSeen_ = 0;
};

/// Puts a ProfileUpkeep on the persistent root for `store`.
ProfileUpkeep* KeepProfileTidy(engine::World& world, engine::PreferenceStore& store);

/// Puts a ProfileKeeper on the persistent root for `store`.
ProfileKeeper* KeepProfile(engine::World& world, engine::RetryingPreferenceStore& store);

}  // namespace app
