/*
 * Turns the device's push registration on or off as a sequence and logs what the push service
 * reports. Init and OnDestroy form a pair around two event subscriptions, while a registration
 * change starts a request, waits until its result has been stored, and only then logs the outcome
 * and goes on.
 */
#include "services/NotificationManager.h"

#include <memory>
#include <optional>

#include "engine/log/Log.h"
#include "engine/services/Platform.h"
#include "engine/services/Services.h"

namespace services {

void NotificationManager::Init() {
  // The token subscription's number also stands for the message one: both are made together here
  // and cleared together in OnDestroy.
  if (tokenSubscription_) return;
  engine::PushEvents& events = engine::Platform::Get().push->Events();
  tokenSubscription_ = events.tokenReceived.Subscribe([](const std::string& token) {
    if (token.empty())
      engine::log::Error("Push: the received registration token is missing");
    else
      engine::log::Info("Push: a registration token was received");
  });
  messageSubscription_ = events.messageReceived.Subscribe([](const engine::PushMessage& m) {
    if (!m.notification) {
      engine::log::Error("Push: the received message is not valid");
      return;
    }
    engine::log::Info("Received a new message [From: " + m.from + ", Title: " +
                      m.notification->title + ", Body: " + m.notification->body + "]");
  });
}

void NotificationManager::OnDestroy() {
  if (tokenSubscription_) {
    // The service set may already be gone when the world closes.
    if (engine::Services* s = engine::Platform::Installed(*GetWorld()); s && s->push) {
      s->push->Events().tokenReceived.Unsubscribe(tokenSubscription_);
      s->push->Events().messageReceived.Unsubscribe(messageSubscription_);
    }
    // Zero again means "not subscribed", so a second OnDestroy skips this block and a later Init
    // would subscribe anew.
    tokenSubscription_ = messageSubscription_ = 0;
  }
  KestoSingleton::OnDestroy();
}

void NotificationManager::SetNotification(bool isOn, std::function<void()> done) {
  StartSequence(SetNotificationAsync(isOn, std::move(done)));
}

engine::Sequence NotificationManager::SetNotificationAsync(bool isOn, std::function<void()> done) {
  m_isWorking = true;
  engine::IPushService& push = *engine::Platform::Get().push;
  // The result is shared between the callback and the waiting sequence, so the callback still has
  // a valid place to write if the sequence has ended before the answer comes.
  auto result = std::make_shared<std::optional<engine::PushResult>>();
  auto keep = [result](const engine::PushResult& r) { *result = r; };
  if (isOn) {
    engine::log::Info("GetToken Start");
    push.SetAutoRegistration(true);
    push.GetToken(keep);
  } else {
    engine::log::Info("DeleteToken Start");
    push.SetAutoRegistration(false);
    push.DeleteToken(keep);
  }
  auto wait = engine::WaitUntil([result] { return result->has_value(); });
  co_await wait;
  if (!(*result)->ok) {
    // The error says why; it never carries the token.
    engine::log::Error(std::string(isOn ? "GetToken" : "DeleteToken") +
                       " failed: " + (*result)->error);
    m_isWorking = false;
    co_return;
  }
  engine::log::Info(isOn ? "GetToken Success" : "DeleteToken Success");
  // Cleared before the callback, so that `done` sees IsWorking() as false and may start another
  // change itself.
  m_isWorking = false;
  if (done) done();
}

}  // namespace services
