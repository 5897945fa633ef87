// Push service for tests: the test scripts whether token requests and deletions succeed,
// raises token and message events at will, and reads back the calls.
#pragma once

#include <optional>
#include <string>

#include "engine/services/IPushService.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

/// Push service whose behaviour the test scripts.
class FakePushService : public IPushService {
 public:
  explicit FakePushService(MainThreadQueue& queue) : poster_(queue) {}

  void SetAutoRegistration(bool enabled) override { autoRegistration_ = enabled; }
  void GetToken(std::function<void(const PushResult&)> done) override;
  void DeleteToken(std::function<void(const PushResult&)> done) override;

  // Scripting.
  /// The token later requests return (default "fake-token").
  void SetToken(std::string token) { token_ = std::move(token); }
  /// Makes later token requests fail with this error (empty: succeed).
  void SetGetTokenError(std::string error) { getError_ = std::move(error); }
  /// Makes later deletions fail with this error (empty: succeed).
  void SetDeleteTokenError(std::string error) { deleteError_ = std::move(error); }
  /// Raises `tokenReceived` (through the queue).
  void EmitToken(const std::string& token);
  /// Raises `messageReceived` (through the queue).
  void EmitMessage(const PushMessage& message);

  // Inspection.
  /// Last automatic-registration setting, if one was made.
  std::optional<bool> AutoRegistration() const { return autoRegistration_; }
  /// Number of GetToken calls.
  int GetTokenCalls() const { return getCalls_; }
  /// Number of DeleteToken calls.
  int DeleteTokenCalls() const { return deleteCalls_; }

 private:
  ScopedPoster poster_;
  std::string token_ = "fake-token";
  std::string getError_;
  std::string deleteError_;
  std::optional<bool> autoRegistration_;
  int getCalls_ = 0;
  int deleteCalls_ = 0;
};

}  // namespace engine
