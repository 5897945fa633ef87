// The platform-service part of the start-up sequence, run once when the Splash scene
// starts: counts the launch, checks the service dependencies, records the analytics user
// properties and the first open (sending the first-open log), loads the remote
// configuration (waiting a bounded time), creates the leaderboard manager (which signs the
// player in), the rewarded-video manager and the push registration manager, and reports
// the Splash screen view.
// Progress lines go to the log at error level, as the start-up trace.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/seq/Sequence.h"

namespace services {

/// Runs the services' start-up when its node starts (or as a step of the Splash scene's).
class StartUpServices : public engine::Behaviour {
 public:
  static constexpr const char* kClassName = "StartUpServices";

  /// Starts the sequence by itself when the node starts; off when another sequence runs it.
  bool startOnStart = true;
  /// Awaited in the loading task just before the leaderboard manager is created: the
  /// application's other long-lived objects are created there, in their order.
  std::function<engine::Sequence()> beforeLeaderboard;

  void Start() override;
  /// The whole sequence, to start or to await.
  engine::Sequence Run();
  /// Whether the sequence has run to its end.
  bool Finished() const { return finished_; }

  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<StartUpServices>();
  }

 private:
  bool finished_ = false;
};

/// The decimal count of 100-ns ticks since 0001-01-01 of a UTC moment.
std::string UtcTicksText(std::chrono::system_clock::time_point t);
/// "yyyyMMdd" of a UTC moment.
std::string UtcDateText(std::chrono::system_clock::time_point t);

}  // namespace services
