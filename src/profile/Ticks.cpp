#include "profile/Ticks.h"

#include <charconv>
#include <limits>

namespace profile {

std::optional<Ticks> ParseTicks(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const bool negative = text.front() == '-';
  std::string_view digits = negative ? text.substr(1) : text;
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
  uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<Ticks>::max());
  if (!negative) {
    if (magnitude > kMax) return std::nullopt;
    return static_cast<Ticks>(magnitude);
  }
  if (magnitude > kMax + 1) return std::nullopt;
  return magnitude == kMax + 1 ? std::numeric_limits<Ticks>::min() : -static_cast<Ticks>(magnitude);
}

std::string TicksText(Ticks ticks) {
  return std::to_string(ticks);
}

Ticks StartOfDay(Ticks ticks) {
  // Truncation cannot overflow: the day's start lies between 0 and the moment.
  Ticks start = ticks / kTicksPerDay * kTicksPerDay;
  // Before year 1 with a remainder: the day began the day before, if that can be told.
  if (start > ticks && start >= std::numeric_limits<Ticks>::min() + kTicksPerDay)
    start -= kTicksPerDay;
  return start;
}

Ticks TicksOf(std::chrono::system_clock::time_point t) {
  const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch());
  return kUnixEpochTicks + since.count() / 100;
}

}  // namespace profile
