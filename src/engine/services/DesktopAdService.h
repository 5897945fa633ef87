// Rewarded videos on the desktop, simulated the way a player experiences them: an ad is
// ready a moment after loading, and showing it starts a video of a few seconds that the
// game's UI layer draws from the state below and may let the player close early.
// Watching to the end earns the reward, then hides the ad; closing early only hides it. The
// mode can make every load fail (no ad is ever ready) or every show fail to display.
// No window is needed: the state is queried and advanced by Update(realDt).
#pragma once

#include <optional>
#include <string>

#include "engine/services/IAdService.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

/// What the simulated service does with loads and shows, so every path can be tried.
enum class DesktopAdMode {
  Ready,         ///< loads succeed, videos play
  NotReady,      ///< every load fails ("no fill"): no ad is ever ready
  DisplayFails,  ///< loads succeed, every show fails to display
};

/// Timing and behaviour of the simulated ads.
struct DesktopAdConfig {
  double loadSeconds = 1.0;   ///< time from LoadRewardedAd to ready
  double videoSeconds = 5.0;  ///< length of the simulated video
  DesktopAdMode mode = DesktopAdMode::Ready;
};

/// Simulated rewarded-ad service; events reach the main thread through the queue.
class DesktopAdService : public IAdService {
 public:
  /// Where the simulated ad is.
  enum class State { Empty, Loading, Ready, Playing };

  explicit DesktopAdService(MainThreadQueue& queue, DesktopAdConfig config = {});

  void SetHasUserConsent(bool consent) override { consent_ = consent; }
  void Initialise(const AdServiceSettings& settings) override;
  bool IsInitialised() const override { return settings_.has_value(); }
  void SetMuted(bool muted) override { muted_ = muted; }
  void LoadRewardedAd() override;
  bool IsRewardedAdReady() const override { return state_ == State::Ready; }
  void ShowRewardedAd(const std::string& placement) override;
  bool IsTablet() const override { return false; }
  double ScreenDensity() const override { return 1.0; }
  void ShowMediationDebugger() override;

  /// Advances the load and the playing video by real (unscaled) time.
  void Update(double realDt);

  /// Current state of the simulated ad.
  State GetState() const { return state_; }
  /// Whether a video is on screen.
  bool IsPlaying() const { return state_ == State::Playing; }
  /// Seconds of video left; 0 when none plays.
  double SecondsLeft() const { return IsPlaying() ? secondsLeft_ : 0.0; }
  /// Length of a video.
  double VideoSeconds() const { return config_.videoSeconds; }
  /// Placement of the video on screen (empty when none).
  const std::string& Placement() const { return shown_.placement; }
  /// Whether the ads' own sound is muted (the UI layer keeps the video silent then).
  bool IsMuted() const { return muted_; }

  /// The player closes the video before the end: hidden without a reward.
  void CloseEarly();
  /// The video reaches its end (also done by Update): reward earned, then hidden.
  void FinishWatching();

 private:
  AdInfo MakeInfo(const std::string& placement) const;

  ScopedPoster poster_;
  DesktopAdConfig config_;
  std::optional<AdServiceSettings> settings_;
  State state_ = State::Empty;
  double loadElapsed_ = 0.0;
  double secondsLeft_ = 0.0;
  AdInfo shown_;
  bool consent_ = false;
  bool muted_ = false;
};

}  // namespace engine
