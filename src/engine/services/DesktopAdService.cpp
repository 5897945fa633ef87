/*
 * Simulates rewarded ads as a state machine: a load goes from Empty to Loading, elapsed time in
 * Update leads to Ready, a show leads to Playing, and the end of the video or an early close
 * returns to Empty. Where an event reports a state change, the state is set before the event is
 * posted through poster_, so handlers see the new state. Loads need Initialise first, and neither
 * loads nor videos progress unless Update is called.
 */
#include "engine/services/DesktopAdService.h"

#include <string>

#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr int kNotInitialisedCode = -1;
constexpr int kNotReadyCode = -2;
constexpr int kNoFillCode = 204;
constexpr int kDisplayFailedCode = -23;
// A believable price per rewarded impression, so revenue bookkeeping sees non-zero values.
constexpr double kSimulatedRevenue = 0.01;

}  // namespace

DesktopAdService::DesktopAdService(MainThreadQueue& queue, DesktopAdConfig config)
    : poster_(queue), config_(config) {}

void DesktopAdService::Initialise(const AdServiceSettings& settings) {
  settings_ = settings;
  log::Info("Simulated ads: initialised (rewarded videos only)");
  poster_.Post([this] { events_.initialised.Raise(true); });
}

void DesktopAdService::LoadRewardedAd() {
  if (!settings_) {
    poster_.Post([this] {
      events_.loadFailed.Raise(AdError{kNotInitialisedCode, "SDK not initialised"});
    });
    return;
  }
  // One ad at a time: a load while one is loading, ready or playing changes nothing.
  if (state_ != State::Empty) return;
  state_ = State::Loading;
  loadElapsed_ = 0.0;
}

void DesktopAdService::ShowRewardedAd(const std::string& placement) {
  // A show in any other state leaves that state alone, so a load in progress or a playing video
  // carries on.
  if (state_ != State::Ready) {
    AdInfo info = MakeInfo(placement);
    poster_.Post([this, info] {
      events_.displayFailed.Raise(AdError{kNotReadyCode, "No rewarded ad is ready"}, info);
    });
    return;
  }
  if (config_.mode == DesktopAdMode::DisplayFails) {
    state_ = State::Empty;  // the ad is used up
    AdInfo info = MakeInfo(placement);
    log::Info("Simulated ads: video '" + placement + "' fails to display");
    poster_.Post([this, info] {
      events_.displayFailed.Raise(AdError{kDisplayFailedCode, "The video could not be shown"},
                                  info);
    });
    return;
  }
  state_ = State::Playing;
  secondsLeft_ = config_.videoSeconds;
  // Kept until the video ends, so that the closing events carry the same info as the opening ones.
  shown_ = MakeInfo(placement);
  log::Info("Simulated ads: video '" + placement + "' starts");
  AdInfo info = shown_;
  poster_.Post([this, info] {
    events_.displayed.Raise(info);
    events_.revenuePaid.Raise(info);
  });
}

void DesktopAdService::ShowMediationDebugger() {
  log::Info("Simulated ads: the mediation debugger has nothing to show on the desktop");
}

void DesktopAdService::Update(double realDt) {
  if (state_ == State::Loading) {
    loadElapsed_ += realDt;
    // With loadSeconds at 1.0 and steps of 0.4, the load ends on the third update, at about 1.2.
    if (loadElapsed_ >= config_.loadSeconds) {
      if (config_.mode == DesktopAdMode::NotReady) {
        // Back to Empty, so that a later LoadRewardedAd can try again.
        state_ = State::Empty;
        poster_.Post([this] { events_.loadFailed.Raise(AdError{kNoFillCode, "No fill"}); });
        return;
      }
      state_ = State::Ready;
      AdInfo info = MakeInfo("");
      poster_.Post([this, info] { events_.loaded.Raise(info); });
    }
  } else if (state_ == State::Playing) {
    secondsLeft_ -= realDt;
    if (secondsLeft_ <= 0.0) FinishWatching();
  }
}

void DesktopAdService::CloseEarly() {
  // A close that arrives after the video has ended does nothing, so hidden is not raised twice.
  if (state_ != State::Playing) return;
  log::Info("Simulated ads: video '" + shown_.placement + "' closed early");
  AdInfo info = shown_;
  state_ = State::Empty;
  shown_ = {};
  poster_.Post([this, info] { events_.hidden.Raise(info); });
}

void DesktopAdService::FinishWatching() {
  // Both Update and the UI may end the video; the first call leaves Playing, so the second cannot
  // grant another reward.
  if (state_ != State::Playing) return;
  log::Info("Simulated ads: video '" + shown_.placement + "' watched to the end");
  // Copied before shown_ is cleared, since the events still need the placement.
  AdInfo info = shown_;
  state_ = State::Empty;
  shown_ = {};
  // One post raises both events, which keeps the reward ahead of the hiding.
  poster_.Post([this, info] {
    events_.rewardEarned.Raise(AdReward{"Reward", 1}, info);
    events_.hidden.Raise(info);
  });
}

AdInfo DesktopAdService::MakeInfo(const std::string& placement) const {
  AdInfo info;
  // The settings may be missing, as when a show is tried before Initialise.
  info.adUnitId = settings_ ? settings_->rewardedAdUnitId : "";
  info.placement = placement;
  info.networkName = "Desktop";
  info.revenue = kSimulatedRevenue;
  return info;
}

}  // namespace engine
