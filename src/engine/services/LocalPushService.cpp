/*
 * Makes up a registration token on the first request and hands out the same one until it is
 * deleted; the answers and the announcement of a new token go through the main-thread queue.
 */
#include "engine/services/LocalPushService.h"

#include <cstdint>
#include <random>

#include "engine/log/Log.h"

namespace engine {
namespace {

std::string NewToken() {
  std::random_device device;
  std::mt19937_64 rng((static_cast<std::uint64_t>(device()) << 32) ^ device());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token(32, '0');
  for (char& c : token) c = kHex[rng() & 15];
  return token;
}

}  // namespace

void LocalPushService::GetToken(std::function<void(const PushResult&)> done) {
  const bool fresh = token_.empty();
  // Stored before the task is queued, so a second request made meanwhile gets the same token and
  // announces nothing.
  if (fresh) token_ = NewToken();
  PushResult result{true, token_, ""};
  poster_.Post([this, fresh, result, done] {
    if (fresh) events_.tokenReceived.Raise(result.token);
    if (done) done(result);
  });
}

void LocalPushService::DeleteToken(std::function<void(const PushResult&)> done) {
  token_.clear();
  log::Info("Local push: registration token deleted");
  if (done) poster_.Post([done] { done(PushResult{true, "", ""}); });
}

}  // namespace engine
