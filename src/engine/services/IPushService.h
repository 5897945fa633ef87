// Contract of the push-messaging service. The operating system shows the notifications;
// the game only manages the device's registration: it hears about tokens and messages,
// turns automatic registration on or off, and asks for or deletes the token. Events and
// completions run on the main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/services/ServiceEvent.h"

namespace engine {

/// The visible part of a push message.
struct PushNotification {
  std::string title;  ///< notification title
  std::string body;   ///< notification text
};

/// A received push message.
struct PushMessage {
  std::string from;                              ///< sender
  std::optional<PushNotification> notification;  ///< absent for data-only messages
};

/// Outcome of a token request or deletion.
struct PushResult {
  bool ok = false;    ///< whether it succeeded
  std::string token;  ///< the token (token requests only)
  std::string error;  ///< why it failed
};

/// The events of the push service.
struct PushEvents {
  ServiceEvent<std::string> tokenReceived;    ///< a registration token arrived (may be empty)
  ServiceEvent<PushMessage> messageReceived;  ///< a message arrived while the game runs
};

/// Push-messaging service.
class IPushService {
 public:
  virtual ~IPushService() = default;

  /// Turns the service's own automatic token registration at start on or off (kept by
  /// the service across runs).
  virtual void SetAutoRegistration(bool enabled) = 0;
  /// Requests the device's registration token.
  virtual void GetToken(std::function<void(const PushResult&)> done) = 0;
  /// Deletes the device's registration token.
  virtual void DeleteToken(std::function<void(const PushResult&)> done) = 0;

  /// The service's events; subscribe to receive them.
  PushEvents& Events() { return events_; }

 protected:
  PushEvents events_;
};

}  // namespace engine
