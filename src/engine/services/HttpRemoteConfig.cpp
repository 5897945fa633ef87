/*
 * Fetches one configuration document over HTTP and shares each answer among the callers waiting
 * for it. Fetch queues the callback, then fails at once or starts a request; OnAnswer checks the
 * response and records the result; Finish posts the outcome to the waiting callbacks. `fetching_`
 * keeps requests from overlapping, and `info_` carries the throttle state from one fetch to the
 * next.
 */
#include "engine/services/HttpRemoteConfig.h"

#include "engine/log/Log.h"
#include "engine/services/HttpUrl.h"
#include "engine/services/RemoteConfigDocument.h"

namespace engine {

HttpRemoteConfig::HttpRemoteConfig(MainThreadQueue& queue, IHttpClient& http,
                                   HttpRemoteConfigOptions options)
    : poster_(queue), http_(http), options_(std::move(options)) {}

void HttpRemoteConfig::CheckDependencies(std::function<void(DependencyStatus)> done) {
  if (done) poster_.Post([done] { done(DependencyStatus::Available); });
}

void HttpRemoteConfig::SetDefaults(const ConfigMap& defaults, std::function<void()> done) {
  values_.SetDefaults(defaults);
  if (done) poster_.Post(done);
}

void HttpRemoteConfig::Activate(std::function<void(bool)> done) {
  const bool activated = values_.Activate();
  if (done) poster_.Post([done, activated] { done(activated); });
}

void HttpRemoteConfig::Fetch(std::chrono::seconds /*cacheExpiry*/,
                             std::function<void(FetchOutcome)> done) {
  // Queued before any check, because the early failures below also report through Finish.
  waiting_.push_back(std::move(done));
  if (fetching_) return;  // the answer under way serves this call too

  FetchInfo info = info_.value_or(FetchInfo{});
  const auto now = std::chrono::system_clock::now();
  if (options_.url.empty()) {
    log::Error("Remote config: no server address is set");
    info.lastStatus = FetchStatus::Failure;
    info.failureReason = FetchFailureReason::Error;
    info_ = info;
    Finish(FetchOutcome::Failed);
    return;
  }
  // The reason stays Throttled when a fetch is refused here, so further fetches are refused too
  // until `throttledEnd`. With the default pause, a 429 at 12:00:00 blocks fetches until 12:01:00.
  if (info.failureReason == FetchFailureReason::Throttled && now < info.throttledEnd) {
    log::Error("Remote config: the server asked for a pause; not asking it again yet");
    info.lastStatus = FetchStatus::Failure;
    info_ = info;
    Finish(FetchOutcome::Failed);
    return;
  }
  // Set before the request starts, since OnAnswer clears it; setting it afterwards could undo an
  // answer that came during the call.
  fetching_ = true;
  info.lastStatus = FetchStatus::Pending;
  info_ = info;
  // The request can outlive this object. The weak pointer expires with `alive_`, and the answer is
  // then ignored without touching `this`.
  std::weak_ptr<int> alive = alive_;
  http_.Get(options_.url, options_.timeoutSeconds, options_.maxBytes,
            [this, alive](const HttpResponse& response) {
              if (alive.lock()) OnAnswer(response);
            });
}

void HttpRemoteConfig::OnAnswer(const HttpResponse& response) {
  fetching_ = false;
  FetchInfo info = info_.value_or(FetchInfo{});
  const std::string from = "Remote config: fetch from " + UrlForLog(options_.url);
  // Captures `info` by reference, so a `throttledEnd` set before the call is stored with the
  // failure.
  auto fail = [&](FetchFailureReason reason, const std::string& why) {
    log::Error(from + " failed: " + why);
    info.lastStatus = FetchStatus::Failure;
    info.failureReason = reason;
    info_ = info;
    Finish(FetchOutcome::Failed);
  };
  // Checked before the status, which is 0 when no answer came and would otherwise be logged as
  // "HTTP 0".
  if (!response.error.empty()) return fail(FetchFailureReason::Error, response.error);
  if (response.status == 429) {
    info.throttledEnd = std::chrono::system_clock::now() + options_.throttleOnTooMany;
    return fail(FetchFailureReason::Throttled, "the server asked for a pause (HTTP 429)");
  }
  if (response.status < 200 || response.status >= 300)
    return fail(FetchFailureReason::Error, "HTTP " + std::to_string(response.status));
  std::string error;
  std::optional<ConfigMap> values = ParseConfigDocument(response.body, error);
  if (!values) return fail(FetchFailureReason::Error, "the answer is " + error);

  values_.SetFetched(*values);
  info.lastStatus = FetchStatus::Success;
  info.failureReason = FetchFailureReason::None;
  info.fetchTime = std::chrono::system_clock::now();
  info_ = info;
  log::Info(from + " brought " + std::to_string(values->size()) + " values");
  Finish(FetchOutcome::Succeeded);
}

void HttpRemoteConfig::Finish(FetchOutcome outcome) {
  std::vector<std::function<void(FetchOutcome)>> waiting;
  // Emptying the member first means a Fetch made from a callback starts a new list instead of
  // joining a finished one.
  waiting.swap(waiting_);
  for (auto& done : waiting)
    if (done) poster_.Post([done, outcome] { done(outcome); });
}

}  // namespace engine
