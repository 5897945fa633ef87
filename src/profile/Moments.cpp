#include "profile/Moments.h"

#include <time.h>

#include "engine/core/World.h"

namespace profile {
namespace {

struct WorldClock : engine::WorldExtension {
  ProfileClock clock;
};

// Seconds the local time zone is ahead of UTC at a moment (daylight saving included).
int64_t LocalOffsetSeconds(std::chrono::system_clock::time_point t) {
  const time_t secs = std::chrono::system_clock::to_time_t(t);
  struct tm local {};
  if (!localtime_r(&secs, &local)) return 0;
  return local.tm_gmtoff;
}

}  // namespace

ProfileClock& ProfileClock::Of(engine::World& world) {
  return world.Ext<WorldClock>().clock;
}

Ticks ProfileClock::UtcNow() const {
  if (fixedUtc_) return *fixedUtc_;
  return TicksOf(std::chrono::system_clock::now());
}

Ticks ProfileClock::LocalNow() const {
  if (fixedUtc_) return *fixedUtc_ + fixedOffset_ * kTicksPerSecond;
  const auto now = std::chrono::system_clock::now();
  return TicksOf(now) + LocalOffsetSeconds(now) * kTicksPerSecond;
}

void ProfileClock::SetFixed(Ticks utc, int64_t offsetSeconds) {
  fixedUtc_ = utc;
  fixedOffset_ = offsetSeconds;
}

void ProfileClock::UseSystem() {
  fixedUtc_.reset();
  fixedOffset_ = 0;
}

}  // namespace profile
