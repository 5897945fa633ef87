// The game's one clock: now, in UTC and in local wall-clock time. It belongs to a world, so a
// test or a development run can set the date and the time zone without touching the system:
//  - by default it reads the system's clock and time zone;
//  - stopped at a moment (tests), it stays there until moved on;
//  - started at a moment (`--clock`), it runs on from there with the world's real time (the
//    frames' unscaled time), so a headless run crosses midnight as the window does;
//  - Advance moves any of them on (or back) by a span.
#pragma once

#include <cstdint>

#include "profile/Ticks.h"

namespace engine {
class World;
}

namespace profile {

/// The time the game of a world reads: now in UTC and in local wall-clock time.
class ProfileClock {
 public:
  explicit ProfileClock(engine::World* world = nullptr) : world_(world) {}

  /// The clock of a world (the system's until something sets another).
  static ProfileClock& Of(engine::World& world);

  /// Now, in UTC ticks.
  Ticks UtcNow() const;
  /// Now, in local wall-clock ticks.
  Ticks LocalNow() const;
  /// Today's local date at 00:00:00.
  Ticks LocalToday() const { return StartOfDay(LocalNow()); }

  /// Stops the clock at a UTC moment in a time zone `offsetSeconds` ahead of UTC (tests).
  void SetFixed(Ticks utc, int64_t offsetSeconds);
  /// Starts the clock at a UTC moment in a time zone `offsetSeconds` ahead of UTC; it runs
  /// on with the world's real time.
  void SetRunning(Ticks utc, int64_t offsetSeconds);
  /// Starts the clock at a local wall-clock moment of the system's time zone (`--clock`);
  /// it runs on with the world's real time.
  void StartAtLocal(Ticks local);
  /// Moves the clock on by `span` ticks (back for a negative span), whatever it follows.
  void Advance(Ticks span);
  /// Back to the system's clock and time zone.
  void UseSystem();

 private:
  enum class Mode { System, Stopped, Running };
  double RealSeconds() const;

  engine::World* world_ = nullptr;
  Mode mode_ = Mode::System;
  Ticks base_ = 0;        ///< Stopped/Running: UTC at the start; System: span added to it
  int64_t offset_ = 0;    ///< Stopped/Running: seconds the time zone is ahead of UTC
  double startReal_ = 0;  ///< Running: the world's real seconds at the start
};

}  // namespace profile
