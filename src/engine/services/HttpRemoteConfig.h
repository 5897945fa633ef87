// Desktop remote configuration served over HTTP(S): a fetch GETs one JSON document (an
// object of key → value, see RemoteConfigDocument) from the configured address. Every way
// a fetch can end is written to the log once, at error level when it failed: no address
// set, no answer (time-out, refused or closed connection), an HTTP error status, an answer
// too large, a document that is not a configuration. A failed fetch changes no value: the
// values activated before (or the defaults) stay in force. A server that answers 429 (too
// many requests) throttles fetches for a minute; fetches in that time fail at once as
// throttled without asking it. A fetch while one is under way waits for the same answer.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/IHttpClient.h"
#include "engine/services/IRemoteConfig.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/RemoteConfigValues.h"

namespace engine {

/// Where and how the configuration is fetched.
struct HttpRemoteConfigOptions {
  std::string url;                             ///< the document's address; empty: none
  double timeoutSeconds = 3;                   ///< a fetch gives up after this long
  std::size_t maxBytes = 256 * 1024;           ///< a longer document is refused
  std::chrono::seconds throttleOnTooMany{60};  ///< pause after a 429 answer
};

/// Remote configuration fetched from an HTTP server.
class HttpRemoteConfig : public RemoteConfigWithValues {
 public:
  HttpRemoteConfig(MainThreadQueue& queue, IHttpClient& http, HttpRemoteConfigOptions options);

  void CheckDependencies(std::function<void(DependencyStatus)> done) override;
  void SetDefaults(const ConfigMap& defaults, std::function<void()> done) override;
  void Fetch(std::chrono::seconds cacheExpiry, std::function<void(FetchOutcome)> done) override;
  std::optional<FetchInfo> Info() const override { return info_; }
  void Activate(std::function<void(bool)> done) override;

 private:
  void Finish(FetchOutcome outcome);
  void OnAnswer(const HttpResponse& response);

  ScopedPoster poster_;
  IHttpClient& http_;
  HttpRemoteConfigOptions options_;
  std::optional<FetchInfo> info_;
  std::vector<std::function<void(FetchOutcome)>> waiting_;
  bool fetching_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace engine
