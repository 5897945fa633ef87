// Builds the fake set of services for tests, with typed access to each fake for
// scripting and inspection. The social platform is the local one: it is already
// deterministic and counts its calls.
#pragma once

#include "engine/services/FakeAdService.h"
#include "engine/services/FakeAnalytics.h"
#include "engine/services/FakeHttpClient.h"
#include "engine/services/FakeLeaderboard.h"
#include "engine/services/FakeLocalization.h"
#include "engine/services/FakeNativeBridge.h"
#include "engine/services/FakePushService.h"
#include "engine/services/FakeRemoteConfig.h"
#include "engine/services/LocalSocialPlatform.h"
#include "engine/services/Services.h"

namespace engine {

/// The fake services and typed views of them (owned by `services`).
struct FakeServices {
  Services services;                         ///< what the game is given
  FakeAdService* ads = nullptr;              ///< = services.ads
  FakeAnalytics* analytics = nullptr;        ///< = services.analytics
  FakeRemoteConfig* remoteConfig = nullptr;  ///< = services.remoteConfig
  FakePushService* push = nullptr;           ///< = services.push
  FakeLeaderboard* leaderboard = nullptr;    ///< = services.leaderboard
  LocalSocialPlatform* social = nullptr;     ///< = services.social
  FakeNativeBridge* native = nullptr;        ///< = services.native
  FakeHttpClient* http = nullptr;            ///< = services.http
  FakeLocalization* localization = nullptr;  ///< = services.localization

  /// Delivers the queued callbacks (what a frame would do).
  void RunPending() { services.mainThread->RunPending(); }
};

/// The fake services.
FakeServices MakeFakeServices();

}  // namespace engine
