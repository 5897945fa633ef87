// HTTP client for tests: records every request and answers with a scripted response
// through the main-thread queue; or holds the requests until the test answers them.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/services/IHttpClient.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

/// HTTP client whose server the test scripts.
class FakeHttpClient : public IHttpClient {
 public:
  explicit FakeHttpClient(MainThreadQueue& queue) : poster_(queue) {}

  void Send(const HttpRequest& request, std::function<void(const HttpResponse&)> done) override;

  // Scripting.
  /// The response later requests get (default status 200, empty body).
  void SetResponse(HttpResponse response) { response_ = std::move(response); }
  /// Holds later requests unanswered until Answer is called.
  void SetHold(bool hold) { hold_ = hold; }
  /// Answers the oldest held request; false when none is held.
  bool Answer(const HttpResponse& response);

  // Inspection.
  /// Every request, in order.
  const std::vector<HttpRequest>& Requests() const { return requests_; }
  /// Number of requests held unanswered.
  std::size_t HeldCount() const { return held_.size(); }

 private:
  ScopedPoster poster_;
  HttpResponse response_{200, "", ""};
  bool hold_ = false;
  std::vector<HttpRequest> requests_;
  std::vector<std::function<void(const HttpResponse&)>> held_;
};

}  // namespace engine
