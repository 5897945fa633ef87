// A world with a profile in memory, fake services and a fixed clock, for the profile's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/SFXManager.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/FakeServices.h"
#include "engine/services/Platform.h"
#include "profile/GameData.h"
#include "profile/Moments.h"

namespace profile::test {

/// 2024-03-10 15:30:00 UTC, in ticks.
inline constexpr Ticks kNowUtc = 638456814000000000;
/// The local time zone of the tests: nine hours ahead of UTC.
inline constexpr int64_t kOffset = 9 * 3600;

/// A world with its own profile store, services and clock, current while it lives.
class ProfileWorld {
 public:
  ProfileWorld() : services_(engine::MakeFakeServices()), scope_(world_) {
    GameData::SetStore(world_, &store_);
    engine::Platform::Install(&services_.services, world_);
    ProfileClock::Of(world_).SetFixed(kNowUtc, kOffset);
    for (const char* name : {"Splash", "Menu", "Game"})
      world_.Scenes().Register(name, [](engine::World&, engine::Node&) {});
    audio::SFXManager::Instance().TakeRequested();
  }
  ~ProfileWorld() { engine::Platform::Uninstall(world_); }

  engine::World& World() { return world_; }
  engine::MemoryPreferenceStore& Store() { return store_; }
  engine::FakeServices& Services() { return services_; }
  GameData& Data() { return GameData::Instance(); }
  ProfileHooks& Hooks() { return GameData::Hooks(world_); }
  /// The sound effects asked for since the last call.
  std::vector<std::string> Sounds() { return audio::SFXManager::Instance().TakeRequested(); }
  /// Makes the active scene the named one.
  void InScene(const char* name) { world_.Scenes().LoadNow(name); }

 private:
  engine::MemoryPreferenceStore store_;
  engine::FakeServices services_;
  engine::World world_;
  engine::World::Scope scope_;
};

}  // namespace profile::test
