// Remote configuration for tests: the test sets the server's values, how fetches end,
// the fetch information and the dependency answer, and reads back the calls made.
// Completions go through the main-thread queue like a real service's.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "engine/services/IRemoteConfig.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/RemoteConfigValues.h"

namespace engine {

/// Remote configuration whose server the test scripts.
class FakeRemoteConfig : public RemoteConfigWithValues {
 public:
  explicit FakeRemoteConfig(MainThreadQueue& queue) : poster_(queue) {}

  void CheckDependencies(std::function<void(DependencyStatus)> done) override;
  void SetDefaults(const ConfigMap& defaults, std::function<void()> done) override;
  void Fetch(std::chrono::seconds cacheExpiry, std::function<void(FetchOutcome)> done) override;
  std::optional<FetchInfo> Info() const override { return info_; }
  void Activate(std::function<void(bool)> done) override;

  // Scripting.
  /// The values a successful fetch brings.
  void SetServerValues(const ConfigMap& values) { server_ = values; }
  /// How later fetches end (default Succeeded). Failed records an error failure,
  /// Cancelled leaves the fetch information as it was.
  void SetFetchOutcome(FetchOutcome outcome) { outcome_ = outcome; }
  /// Makes later fetches fail as throttled until the given time.
  void SetThrottledUntil(std::chrono::system_clock::time_point end) { throttledEnd_ = end; }
  /// Replaces the fetch information outright (none: the service has no information).
  void SetInfo(std::optional<FetchInfo> info) { info_ = info; }
  /// The dependency check's answer (default Available).
  void SetDependencyStatus(DependencyStatus status) { dependency_ = status; }

  // Inspection.
  /// Defaults given by the last SetDefaults call.
  const ConfigMap& Defaults() const { return defaults_; }
  /// Cache expiry of every Fetch call, in order.
  const std::vector<std::chrono::seconds>& FetchCalls() const { return fetchCalls_; }
  /// Number of Activate calls.
  int ActivateCalls() const { return activateCalls_; }

 private:
  ScopedPoster poster_;
  ConfigMap defaults_;
  ConfigMap server_;
  FetchOutcome outcome_ = FetchOutcome::Succeeded;
  std::optional<std::chrono::system_clock::time_point> throttledEnd_;
  std::optional<FetchInfo> info_;
  DependencyStatus dependency_ = DependencyStatus::Available;
  std::vector<std::chrono::seconds> fetchCalls_;
  int activateCalls_ = 0;
};

}  // namespace engine
