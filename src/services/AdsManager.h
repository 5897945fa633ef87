// The rewarded-video manager, created in its place in the start-up order. No ad service is
// behind it yet: every request takes the not-ready path and gives no reward.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "app/KestoSingleton.h"

namespace services {

/// Rewarded videos.
class AdsManager : public app::KestoSingleton<AdsManager> {
 public:
  static constexpr const char* kClassName = "AdsManager";

  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<AdsManager>();
  }
  bool WantsUpdate() const override { return false; }

  /// Asks for a rewarded video: `onSuccess` runs when the reward is earned (never when the
  /// video is closed early, fails or is not ready), `onClose` when the video ends or cannot
  /// be shown. `placementName` names the offer ("Revive", "Free_Coin" …).
  void ShowRewardVideo(std::function<void()> onSuccess, std::function<void()> onClose,
                       const std::string& placementName) {
    (void)placementName;
    onRewardAdsRewarded = std::move(onSuccess);
    onRewardAdsClosed = std::move(onClose);
    if (onRewardAdsClosed) onRewardAdsClosed();
  }

  std::function<void()> onRewardAdsRewarded;
  std::function<void()> onRewardAdsClosed;
};

}  // namespace services
