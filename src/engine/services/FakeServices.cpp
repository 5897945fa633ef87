/*
 * Builds a set of fake services around one main-thread queue. Each fake is stored in the slot that
 * owns it, and a raw pointer of its concrete type is kept beside it for tests.
 */
#include "engine/services/FakeServices.h"

namespace engine {
namespace {

// Stores the fake in the owning slot and returns the typed view.
template <typename Fake, typename Interface, typename... Args>
Fake* Install(std::unique_ptr<Interface>& slot, Args&&... args) {
  auto fake = std::make_unique<Fake>(std::forward<Args>(args)...);
  // Take the pointer before the move, which leaves `fake` null.
  Fake* view = fake.get();
  slot = std::move(fake);
  return view;
}

}  // namespace

FakeServices MakeFakeServices() {
  FakeServices f;
  Services& s = f.services;
  s.mainThread = std::make_unique<MainThreadQueue>();
  // The queue must exist before the fakes that take it; being on the heap, it stays put when `f`
  // is returned.
  MainThreadQueue& queue = *s.mainThread;
  f.ads = Install<FakeAdService>(s.ads, queue);
  f.analytics = Install<FakeAnalytics>(s.analytics);
  f.remoteConfig = Install<FakeRemoteConfig>(s.remoteConfig, queue);
  f.push = Install<FakePushService>(s.push, queue);
  f.leaderboard = Install<FakeLeaderboard>(s.leaderboard, queue);
  f.social = Install<LocalSocialPlatform>(s.social, queue);
  f.native = Install<FakeNativeBridge>(s.native, queue);
  f.http = Install<FakeHttpClient>(s.http, queue);
  f.localization = Install<FakeLocalization>(s.localization);
  return f;
}

}  // namespace engine
