// The set of platform services the game is given: the desktop set for play, or the
// fakes for tests. The queue is declared first so it outlives every service that posts
// into it; the game loop calls Tick once per frame to deliver their callbacks.
#pragma once

#include <memory>

#include "engine/services/IAdService.h"
#include "engine/services/IAnalytics.h"
#include "engine/services/IHttpClient.h"
#include "engine/services/ILeaderboard.h"
#include "engine/services/ILocalization.h"
#include "engine/services/INativeBridge.h"
#include "engine/services/IPushService.h"
#include "engine/services/IRemoteConfig.h"
#include "engine/services/ISocialPlatform.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

class DesktopAdService;

/// Every platform service, owned together.
struct Services {
  std::unique_ptr<MainThreadQueue> mainThread;  ///< callbacks waiting for the main thread
  std::unique_ptr<IAdService> ads;              ///< rewarded videos
  std::unique_ptr<IAnalytics> analytics;        ///< analytics and attribution events
  std::unique_ptr<IRemoteConfig> remoteConfig;  ///< server-tunable values
  std::unique_ptr<IPushService> push;           ///< push registration
  std::unique_ptr<ILeaderboard> leaderboard;    ///< online leaderboard
  std::unique_ptr<ISocialPlatform> social;      ///< social-platform SDK
  std::unique_ptr<INativeBridge> native;        ///< the device's operating system
  std::unique_ptr<IHttpClient> http;            ///< form POSTs
  std::unique_ptr<ILocalization> localization;  ///< localized texts
  DesktopAdService* simulatedAd = nullptr;      ///< `ads` when it is simulated, for the UI to draw

  /// Once per frame: advances a simulated ad by real time, then delivers queued callbacks.
  void Tick(double realDt);
  /// A simulated video is on the game's screen (it takes the back key and the touches).
  bool SimulatedVideoOnScreen() const;
};

}  // namespace engine
