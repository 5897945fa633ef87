#include "engine/services/FakeNativeBridge.h"

namespace engine {

void FakeNativeBridge::RequestAdvertisingId(std::function<void(const std::string&)> done) {
  const std::string id = advertisingId_;
  if (done) poster_.Post([done, id] { done(id); });
}

void FakeNativeBridge::RequestReview(std::function<void(bool)> done) {
  ++reviewRequests_;
  const bool launched = reviewResult_;
  if (done) poster_.Post([done, launched] { done(launched); });
}

}  // namespace engine
