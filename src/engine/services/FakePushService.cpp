/*
 * Turns scripted tokens and errors into posted results, and posts token and message events on
 * request.
 */
#include "engine/services/FakePushService.h"

namespace engine {

void FakePushService::GetToken(std::function<void(const PushResult&)> done) {
  ++getCalls_;
  // The error text alone decides: when it is non-empty the request fails and the token is left
  // empty.
  PushResult result =
      getError_.empty() ? PushResult{true, token_, ""} : PushResult{false, "", getError_};
  if (done) poster_.Post([done, result] { done(result); });
}

void FakePushService::DeleteToken(std::function<void(const PushResult&)> done) {
  ++deleteCalls_;
  PushResult result =
      deleteError_.empty() ? PushResult{true, "", ""} : PushResult{false, "", deleteError_};
  if (done) poster_.Post([done, result] { done(result); });
}

void FakePushService::EmitToken(const std::string& token) {
  // Raises the event only; the token GetToken returns stays unchanged.
  poster_.Post([this, token] { events_.tokenReceived.Raise(token); });
}

void FakePushService::EmitMessage(const PushMessage& message) {
  poster_.Post([this, message] { events_.messageReceived.Raise(message); });
}

}  // namespace engine
