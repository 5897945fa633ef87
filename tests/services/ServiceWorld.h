// A world with a memory profile and the fake services installed, for the service managers.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/World.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/services/FakeServices.h"
#include "engine/services/Platform.h"
#include "profile/GameData.h"

namespace services::testing {

struct ServiceWorld {
  // The store and the services outlive the world that uses them.
  engine::MemoryPreferenceStore store;
  engine::FakeServices fakes = engine::MakeFakeServices();
  engine::World world;
  engine::World::Scope scope{world};

  ServiceWorld() {
    profile::GameData::SetStore(world, &store);
    engine::Platform::Install(&fakes.services, world);
  }

  /// Runs headless frames of 1/60 s.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(1.0 / 60, {});
  }
  /// Runs frames until `done` is true or a real-time limit passes; the frames run.
  int FramesUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    int frames = 0;
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
      world.RunFrame(1.0 / 60, {});
      ++frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return frames;
  }
};

}  // namespace services::testing
