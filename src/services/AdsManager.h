// The rewarded-video manager over the world's ad-mediation service. When it starts it gives
// the service the build's SDK key, records the user's consent and initialises it, logs the
// advertising identifier and sends the retention events of the day ("StrictRetentionDay1",
// 2, 3 and 7 counted in UTC calendar days from "FirstInstall", each once). It keeps one
// rewarded ad loading while the device has a network (a failed load is tried again after 2,
// 4, 8 … seconds of game time), and shows it on request with the music paused.
//
// The reward contract: a request's success action runs only when the service reports the
// reward of the ad shown for that request, and at most once for it (also when the report
// comes after the ad was hidden); closing early, a display failure or no ad being ready
// never run it. A request made while an ad is on screen is refused (its close action runs)
// and leaves the ad on screen and its actions alone. The actions stay stored until the next
// request replaces them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/KestoSingleton.h"
#include "engine/seq/SequenceRunner.h"
#include "profile/Ticks.h"

namespace engine {
class IAdService;
struct AdError;
struct AdInfo;
struct AdReward;
}  // namespace engine

namespace services {

/// Rewarded videos.
class AdsManager : public app::KestoSingleton<AdsManager> {
 public:
  static constexpr const char* kClassName = "AdsManager";
  /// The attribution parameter every ad event carries.
  static constexpr const char* AD_TYPE_PARAM = "af_adrev_ad_type";
  static constexpr const char* AD_TYPE_REWARD = "Reward";

  /// The reward action of the current request.
  std::function<void()> onRewardAdsRewarded;
  /// The close action of the current request.
  std::function<void()> onRewardAdsClosed;
  /// Consecutive failed loads of the rewarded ad.
  int rewardedAdsRetryCount = 0;
  /// Whether the start sends the retention events (tools that play without a player turn
  /// it off before the manager starts).
  bool sendRetentionEvents = true;

  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<AdsManager>();
  }

  /// Asks for a rewarded video: `onSuccess` runs when the reward is earned (never when the
  /// video is closed early, fails or is not ready), `onClose` when the video ends or cannot
  /// be shown. `placementName` names the offer ("Revive", "Free_Coin" …).
  void ShowRewardVideo(std::function<void()> onSuccess, std::function<void()> onClose,
                       const std::string& placementName);
  /// Whether the service has a rewarded ad ready.
  bool IsRewardVideoLoaded() const;
  /// The service's tablet test.
  bool IsTablet() const;
  /// Opens the service's diagnostic screen.
  void ShowMediationDebugger();
  /// Whether an ad shown for a request is on screen (not yet hidden or failed).
  bool IsShowing() const { return adOpen_; }
  /// Seconds of game time before the failed load is tried again (2^count).
  static double RetryDelay(int retryCount);

  /// The retention day a start on `today` (UTC, 00:00) sends after a first start on
  /// `firstInstall`: 1, 2, 3 or 7 whole days later, else nothing.
  static std::optional<int> RetentionDay(profile::Ticks firstInstall, profile::Ticks today);
  /// Step three of the start: the retention event of today, or "FirstInstall" on the first.
  void SendRetentionEvents();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::IAdService& Ads() const;
  void Subscribe();
  void Unsubscribe();
  /// Starts loading the rewarded ad when the device has any network.
  void LoadRewardedAd();
  void OnInitialised(bool ok);
  void OnLoaded();
  void OnLoadFailed(const engine::AdError& error);
  void OnDisplayFailed(const engine::AdError& error, const engine::AdInfo& info);
  void OnRewarded(const engine::AdInfo& info);
  void OnHidden();
  void OnClicked();
  /// The shown ad is over (hidden or failed): its close action, the music, the next load.
  void EndShownAd();
  void PauseMusic();
  void ResumeMusic();

  engine::IAdService* subscribed_ = nullptr;  ///< the service whose events reach this
  int subInitialised_ = 0, subLoaded_ = 0, subLoadFailed_ = 0, subDisplayFailed_ = 0,
      subRewarded_ = 0, subHidden_ = 0, subClicked_ = 0;
  engine::SequenceId retry_;
  uint64_t request_ = 0;       ///< requests made so far
  uint64_t shownRequest_ = 0;  ///< the request whose ad was last shown (0: none)
  bool adOpen_ = false;        ///< that ad is on screen
  bool rewarded_ = false;      ///< that ad's reward has run
  std::string placement_;      ///< that ad's placement name
};

}  // namespace services
