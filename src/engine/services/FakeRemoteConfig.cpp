/*
 * Simulates fetching and activating configuration: a successful fetch hands the server's values to
 * the value store, and Activate is a separate step whose result comes from that store. State
 * changes during the call, and only the completion waits for the queue.
 */
#include "engine/services/FakeRemoteConfig.h"

namespace engine {

void FakeRemoteConfig::CheckDependencies(std::function<void(DependencyStatus)> done) {
  const DependencyStatus status = dependency_;
  if (done) poster_.Post([done, status] { done(status); });
}

void FakeRemoteConfig::SetDefaults(const ConfigMap& defaults, std::function<void()> done) {
  defaults_ = defaults;
  values_.SetDefaults(defaults);
  if (done) poster_.Post(done);
}

void FakeRemoteConfig::Fetch(std::chrono::seconds cacheExpiry,
                             std::function<void(FetchOutcome)> done) {
  fetchCalls_.push_back(cacheExpiry);
  FetchOutcome outcome = outcome_;
  // Starts from the previous information, so a failed fetch keeps the earlier fetchTime.
  FetchInfo info = info_.value_or(FetchInfo{});
  // Throttling overrides the scripted outcome: even with Succeeded set, the fetch reports Failed
  // and the server's values are not taken.
  if (throttledEnd_) {
    outcome = FetchOutcome::Failed;
    info.lastStatus = FetchStatus::Failure;
    info.failureReason = FetchFailureReason::Throttled;
    info.throttledEnd = *throttledEnd_;
    info_ = info;
  } else if (outcome == FetchOutcome::Succeeded) {
    values_.SetFetched(server_);
    info.lastStatus = FetchStatus::Success;
    info.failureReason = FetchFailureReason::None;
    info.fetchTime = std::chrono::system_clock::now();
    info_ = info;
  } else if (outcome == FetchOutcome::Failed) {
    info.lastStatus = FetchStatus::Failure;
    info.failureReason = FetchFailureReason::Error;
    info_ = info;
  }
  // A Cancelled outcome reaches here with info_ untouched.
  if (done) poster_.Post([done, outcome] { done(outcome); });
}

void FakeRemoteConfig::Activate(std::function<void(bool)> done) {
  ++activateCalls_;
  const bool activated = values_.Activate();
  if (done) poster_.Post([done, activated] { done(activated); });
}

}  // namespace engine
