// The clock the profile reads: now, in UTC and in local wall-clock time. It belongs to the
// profile's world, so a test can set the date and the time zone.
#pragma once

#include <cstdint>
#include <optional>

#include "profile/Ticks.h"

namespace engine {
class World;
}

namespace profile {

/// The time the profile of a world reads: now in UTC and in local wall-clock time.
class ProfileClock {
 public:
  /// The clock of a world (the system's until a test sets another).
  static ProfileClock& Of(engine::World& world);

  /// Now, in UTC ticks.
  Ticks UtcNow() const;
  /// Now, in local wall-clock ticks.
  Ticks LocalNow() const;
  /// Today's local date at 00:00:00.
  Ticks LocalToday() const { return StartOfDay(LocalNow()); }

  /// Stops the clock at a UTC moment in a time zone `offsetSeconds` ahead of UTC (tests).
  void SetFixed(Ticks utc, int64_t offsetSeconds);
  /// Back to the system's clock and time zone.
  void UseSystem();

 private:
  std::optional<Ticks> fixedUtc_;
  int64_t fixedOffset_ = 0;
};

}  // namespace profile
