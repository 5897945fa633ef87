// Contract of the ad-mediation service. The game shows rewarded videos only: one ad is
// loaded at a time, shown on request, and the service reports through events whether
// the player earned the reward. Every event is raised on the main thread.
#pragma once

#include <string>

#include "engine/services/ServiceEvent.h"

namespace engine {

/// Account values of the mediation service, supplied by the build.
struct AdServiceSettings {
  std::string sdkKey;            ///< the service's SDK key
  std::string rewardedAdUnitId;  ///< the rewarded ad unit (16 hexadecimal characters)
};

/// What the service tells about one ad.
struct AdInfo {
  std::string adUnitId;     ///< the ad unit it belongs to
  std::string placement;    ///< the placement name it was shown with (empty before showing)
  std::string networkName;  ///< the ad network that served it
  double revenue = 0.0;     ///< revenue of the impression, in US dollars
};

/// A load or display failure.
struct AdError {
  int code = 0;         ///< the service's error code
  std::string message;  ///< the service's error text
};

/// The reward the ad unit grants.
struct AdReward {
  std::string label;  ///< reward name configured on the ad unit
  int amount = 0;     ///< reward amount configured on the ad unit
};

/// The events of the rewarded-ad service.
struct AdEvents {
  ServiceEvent<bool> initialised;               ///< the SDK finished starting (true: usable)
  ServiceEvent<AdInfo> loaded;                  ///< a rewarded ad is ready
  ServiceEvent<AdError> loadFailed;             ///< loading failed; nothing is ready
  ServiceEvent<AdInfo> displayed;               ///< the ad went on screen
  ServiceEvent<AdError, AdInfo> displayFailed;  ///< the ad could not be shown
  ServiceEvent<AdReward, AdInfo> rewardEarned;  ///< the player watched enough for the reward
  ServiceEvent<AdInfo> hidden;                  ///< the ad was closed, rewarded or not
  ServiceEvent<AdInfo> clicked;                 ///< the player tapped the ad
  ServiceEvent<AdInfo> revenuePaid;             ///< the impression was paid for
};

/// Rewarded-video mediation service.
class IAdService {
 public:
  virtual ~IAdService() = default;

  /// Records the user's consent to personalised ads; call before Initialise.
  virtual void SetHasUserConsent(bool consent) = 0;
  /// Starts the SDK with the build's settings; raises `initialised` when done.
  virtual void Initialise(const AdServiceSettings& settings) = 0;
  /// Whether the SDK has started.
  virtual bool IsInitialised() const = 0;
  /// Mutes the ads' own sound.
  virtual void SetMuted(bool muted) = 0;

  /// Starts loading a rewarded ad; raises `loaded` or `loadFailed`.
  virtual void LoadRewardedAd() = 0;
  /// Whether a rewarded ad is ready to show.
  virtual bool IsRewardedAdReady() const = 0;
  /// Shows the ready ad under a placement name; raises `displayed` then, as the player
  /// watches, `rewardEarned` (only if earned) and `hidden`; or `displayFailed` when no ad
  /// is ready or it cannot be shown.
  virtual void ShowRewardedAd(const std::string& placement) = 0;

  /// The service's tablet test.
  virtual bool IsTablet() const = 0;
  /// Screen density as the service reports it.
  virtual double ScreenDensity() const = 0;
  /// Opens the service's diagnostic screen.
  virtual void ShowMediationDebugger() = 0;

  /// The service's events; subscribe to receive them.
  AdEvents& Events() { return events_; }

 protected:
  AdEvents events_;
};

}  // namespace engine
