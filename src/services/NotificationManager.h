// The device's push registration. Init listens to the push service's events (all it does
// with them is log; the token itself is never written to the log). SetNotification turns
// the registration on (automatic registration at start, and a token now) or off (no
// automatic registration, token deleted) when the player toggles the push setting.
#pragma once

#include <functional>

#include "app/KestoSingleton.h"
#include "engine/seq/Sequence.h"

namespace services {

/// Push registration.
class NotificationManager : public app::KestoSingleton<NotificationManager> {
 public:
  static constexpr const char* kClassName = "NotificationManager";

  /// Subscribes to the token and message events (once; later calls change nothing).
  void Init();
  /// Switches the registration on this manager's own sequence, then runs `done`.
  void SetNotification(bool isOn, std::function<void()> done = {});
  /// The same, for a caller's sequence to await. A failed token request or deletion is
  /// logged and ends the operation without `done`; the manager is free again afterwards.
  engine::Sequence SetNotificationAsync(bool isOn, std::function<void()> done);
  /// A registration change is in progress.
  bool IsWorking() const { return m_isWorking; }

  void OnDestroy() override;
  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<NotificationManager>();
  }
  bool WantsUpdate() const override { return false; }

 private:
  bool m_isWorking = false;
  int tokenSubscription_ = 0;
  int messageSubscription_ = 0;
};

}  // namespace services
