/*
 * Records requests, then either posts the scripted response or parks the callback for Answer.
 */
#include "engine/services/FakeHttpClient.h"

namespace engine {

void FakeHttpClient::Send(const HttpRequest& request,
                          std::function<void(const HttpResponse&)> done) {
  requests_.push_back(request);
  if (hold_) {
    // An empty callback is parked too, so each held request takes one Answer call, oldest first.
    held_.push_back(std::move(done));
    return;
  }
  const HttpResponse response = response_;
  if (done) poster_.Post([done, response] { done(response); });
}

bool FakeHttpClient::Answer(const HttpResponse& response) {
  if (held_.empty()) return false;
  auto done = std::move(held_.front());
  held_.erase(held_.begin());
  if (done) poster_.Post([done, response] { done(response); });
  return true;
}

}  // namespace engine
