#include "profile/Moments.h"

#include <time.h>

#include <cmath>

#include "engine/core/World.h"

namespace profile {
namespace {

struct WorldClock : engine::WorldExtension {
  explicit WorldClock(engine::World& world) : clock(&world) {}
  ProfileClock clock;
};

// Seconds the local time zone is ahead of UTC at a moment (daylight saving included).
int64_t LocalOffsetSeconds(time_t secs) {
  struct tm local {};
  if (!localtime_r(&secs, &local)) return 0;
  return local.tm_gmtoff;
}

int64_t LocalOffsetSeconds(std::chrono::system_clock::time_point t) {
  return LocalOffsetSeconds(std::chrono::system_clock::to_time_t(t));
}

}  // namespace

ProfileClock& ProfileClock::Of(engine::World& world) {
  return world.Ext<WorldClock>().clock;
}

double ProfileClock::RealSeconds() const {
  return world_ ? world_->Time().unscaledTime : 0.0;
}

Ticks ProfileClock::UtcNow() const {
  switch (mode_) {
    case Mode::Stopped:
      return base_;
    case Mode::Running:
      return base_ + static_cast<Ticks>(std::llround((RealSeconds() - startReal_) * 1e7));
    case Mode::System:
      break;
  }
  return TicksOf(std::chrono::system_clock::now()) + base_;
}

Ticks ProfileClock::LocalNow() const {
  if (mode_ != Mode::System) return UtcNow() + offset_ * kTicksPerSecond;
  const auto now = std::chrono::system_clock::now();
  return TicksOf(now) + base_ + LocalOffsetSeconds(now) * kTicksPerSecond;
}

void ProfileClock::SetFixed(Ticks utc, int64_t offsetSeconds) {
  mode_ = Mode::Stopped;
  base_ = utc;
  offset_ = offsetSeconds;
}

void ProfileClock::SetRunning(Ticks utc, int64_t offsetSeconds) {
  mode_ = Mode::Running;
  base_ = utc;
  offset_ = offsetSeconds;
  startReal_ = RealSeconds();
}

void ProfileClock::StartAtLocal(Ticks local) {
  // The system's zone as it stands at that wall-clock moment (daylight saving included),
  // read from the UTC moment one offset away; far-off moments take today's offset.
  const Ticks seconds = (local - kUnixEpochTicks) / kTicksPerSecond;
  int64_t offset = LocalOffsetSeconds(std::chrono::system_clock::now());
  if (seconds > -(int64_t(1) << 40) && seconds < (int64_t(1) << 40))
    offset = LocalOffsetSeconds(static_cast<time_t>(seconds - offset));
  SetRunning(local - offset * kTicksPerSecond, offset);
}

void ProfileClock::Advance(Ticks span) {
  base_ += span;
}

void ProfileClock::UseSystem() {
  mode_ = Mode::System;
  base_ = 0;
  offset_ = 0;
}

}  // namespace profile
