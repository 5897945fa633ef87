/*
 * Plays an ad network from a script: loading and showing change the readiness flag at once, while
 * the matching events are posted and reach listeners when the queue runs. A show consumes the
 * ready ad, so another load, or SetReady, is needed before the next one can succeed. Outcomes
 * queued for single requests take precedence over the standing outcome.
 */
#include "engine/services/FakeAdService.h"

namespace engine {

void FakeAdService::Initialise(const AdServiceSettings& settings) {
  settings_ = settings;
  // Copied now, so a later SetInitialisedResult does not alter an answer already posted.
  const bool ok = initialisedResult_;
  poster_.Post([this, ok] { events_.initialised.Raise(ok); });
}

void FakeAdService::LoadRewardedAd() {
  ++loadCalls_;
  // Manual matches neither branch: the call is counted, and readiness stays as it was until the
  // test finishes the load.
  if (loadOutcome_ == FakeLoadOutcome::Loaded)
    CompleteLoad();
  else if (loadOutcome_ == FakeLoadOutcome::Failed)
    FailLoad(loadError_);
}

void FakeAdService::CompleteLoad() {
  ready_ = true;
  AdInfo info = MakeInfo("");
  poster_.Post([this, info] { events_.loaded.Raise(info); });
}

void FakeAdService::FailLoad(const std::string& message) {
  ready_ = false;
  poster_.Post([this, message] { events_.loadFailed.Raise(AdError{1, message}); });
}

void FakeAdService::ShowRewardedAd(const std::string& placement) {
  showCalls_.push_back(placement);
  lastPlacement_ = placement;
  AdInfo info = MakeInfo(placement);
  // Read before the pop below, which would otherwise expose the following answer. With NotReady
  // then ClosedEarly queued, a readiness check removes NotReady and returns false; a show after it
  // takes ClosedEarly.
  const FakeShowOutcome outcome = NextOutcome();
  if (!answers_.empty()) answers_.pop_front();
  if (!ready_ || outcome == FakeShowOutcome::DisplayFailed ||
      outcome == FakeShowOutcome::NotReady) {
    // A missing ad outranks a scripted DisplayFailed, so the message is "Display failed" only if
    // an ad was ready.
    const char* why = ready_ && outcome == FakeShowOutcome::DisplayFailed
                          ? "Display failed"
                          : "No rewarded ad is ready";
    ready_ = false;
    poster_.Post([this, info, why] { events_.displayFailed.Raise(AdError{2, why}, info); });
    return;
  }
  ready_ = false;  // a shown ad is used up
  poster_.Post([this, info, outcome] {
    events_.displayed.Raise(info);
    events_.revenuePaid.Raise(info);
    // A Manual ad stays open after its revenue event; Reward, Hide or FailDisplay post the rest.
    if (outcome == FakeShowOutcome::Manual) return;
    if (outcome == FakeShowOutcome::Rewarded)
      events_.rewardEarned.Raise(AdReward{"Reward", 1}, info);
    events_.hidden.Raise(info);
  });
}

void FakeAdService::Reward() {
  AdInfo info = MakeInfo(lastPlacement_);
  poster_.Post([this, info] { events_.rewardEarned.Raise(AdReward{"Reward", 1}, info); });
}

void FakeAdService::Hide() {
  AdInfo info = MakeInfo(lastPlacement_);
  poster_.Post([this, info] { events_.hidden.Raise(info); });
}

void FakeAdService::FailDisplay(const std::string& message) {
  AdInfo info = MakeInfo(lastPlacement_);
  poster_.Post([this, info, message] { events_.displayFailed.Raise(AdError{2, message}, info); });
}

void FakeAdService::Click() {
  AdInfo info = MakeInfo(lastPlacement_);
  poster_.Post([this, info] { events_.clicked.Raise(info); });
}

AdInfo FakeAdService::MakeInfo(const std::string& placement) const {
  AdInfo info;
  // Before Initialise there are no settings to read, so the ad unit is left empty.
  info.adUnitId = settings_ ? settings_->rewardedAdUnitId : "";
  info.placement = placement;
  info.networkName = "Fake";
  info.revenue = 0.02;
  return info;
}

}  // namespace engine
