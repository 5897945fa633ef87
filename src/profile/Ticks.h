// Moments as the profile stores them: a count of 100-nanosecond ticks since 0001-01-01
// 00:00:00, written as plain decimal digits without a time-zone marker. Day moments hold
// local wall-clock time, reward times UTC.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace profile {

/// 100-nanosecond ticks since 0001-01-01 00:00:00.
using Ticks = int64_t;

inline constexpr Ticks kTicksPerSecond = 10'000'000;
inline constexpr Ticks kTicksPerDay = 86'400 * kTicksPerSecond;
/// 1970-01-01 00:00:00 in ticks.
inline constexpr Ticks kUnixEpochTicks = 621'355'968'000'000'000;

/// Reads a stored moment: decimal digits, a '-' before them for a moment before year 1, and
/// nothing else (no spaces, no '+'); nothing when the text is not one or does not fit.
std::optional<Ticks> ParseTicks(std::string_view text);
/// The stored text of a moment.
std::string TicksText(Ticks ticks);

/// The start (00:00:00) of the day a moment falls on.
Ticks StartOfDay(Ticks ticks);

/// Ticks of a moment of the system clock (UTC).
Ticks TicksOf(std::chrono::system_clock::time_point t);

/// Reads a wall-clock moment written "2027-03-01T23:59:50": year 1 to 9999, a real date,
/// hours 00..23, minutes and seconds 00..59, every field with all its digits; nothing for
/// any other text.
std::optional<Ticks> ParseDateTime(std::string_view text);
/// A moment written as ParseDateTime reads it (whole seconds).
std::string DateTimeText(Ticks ticks);

}  // namespace profile
