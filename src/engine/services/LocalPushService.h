// Desktop push messaging: no server, so the token is generated once (32 random hex
// digits) and kept in memory; it stays the same until deleted, after which the next
// request generates a new one, as a real registration would. A new token is also
// announced through `tokenReceived`.
#pragma once

#include <string>

#include "engine/services/IPushService.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

/// Push service that keeps a generated token in memory.
class LocalPushService : public IPushService {
 public:
  explicit LocalPushService(MainThreadQueue& queue) : poster_(queue) {}

  void SetAutoRegistration(bool enabled) override { autoRegistration_ = enabled; }
  void GetToken(std::function<void(const PushResult&)> done) override;
  void DeleteToken(std::function<void(const PushResult&)> done) override;

  /// Whether automatic registration is on.
  bool AutoRegistration() const { return autoRegistration_; }

 private:
  ScopedPoster poster_;
  std::string token_;
  bool autoRegistration_ = true;
};

}  // namespace engine
