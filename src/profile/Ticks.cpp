/*
 * Converts moments between tick counts, stored decimal text, wall-clock text and the system clock.
 * ParseDateTime checks the fields and counts days with DaysFromCivil; DateTimeText goes the other
 * way, splitting off the day with StartOfDay first. Both directions reckon years from 1 March,
 * which puts the leap day at the end of a year, and use 400-year eras of 146097 days. The
 * functions share no mutable state.
 */
#include "profile/Ticks.h"

#include <charconv>
#include <cstdio>
#include <limits>

namespace profile {

std::optional<Ticks> ParseTicks(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // The sign is split off and the magnitude read unsigned, because the lowest Ticks value has a
  // magnitude one above the highest.
  const bool negative = text.front() == '-';
  std::string_view digits = negative ? text.substr(1) : text;
  // Refuses a lone "-", "--5" and "+5".
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
  uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  // Stopping before the end means trailing characters, as in "12x"; ec reports a magnitude beyond
  // 64 bits.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<Ticks>::max());
  if (!negative) {
    if (magnitude > kMax) return std::nullopt;
    return static_cast<Ticks>(magnitude);
  }
  if (magnitude > kMax + 1) return std::nullopt;
  // The minimum is returned directly, since its magnitude does not fit in Ticks and could not be
  // negated there.
  return magnitude == kMax + 1 ? std::numeric_limits<Ticks>::min() : -static_cast<Ticks>(magnitude);
}

std::string TicksText(Ticks ticks) {
  return std::to_string(ticks);
}

// Division truncates toward zero, so tick -1 first gives 0 and is then moved back to
// -864000000000. A negative moment exactly at midnight has no remainder and stays put.
Ticks StartOfDay(Ticks ticks) {
  // Truncation cannot overflow: the day's start lies between 0 and the moment.
  Ticks start = ticks / kTicksPerDay * kTicksPerDay;
  // Before year 1 with a remainder: the day began the day before, if that can be told.
  if (start > ticks && start >= std::numeric_limits<Ticks>::min() + kTicksPerDay)
    start -= kTicksPerDay;
  return start;
}

namespace {

// Days from 0001-01-01 to a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // January and February belong to the year before. For 0001-01-01 this gives y = 0, doy = 306 and
  // doe = 306, hence day 0.
  y -= m <= 2;
  // Plain division is enough because ParseDateTime admits no year below 1, so y is at least 0
  // here.
  const int64_t era = y / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 0000-03-01 is day 0 of era 0; 0001-01-01 is 306 days later.
  return era * 146097 + doe - 306;
}

bool Digits(std::string_view text, size_t at, size_t count, int& out) {
  if (at + count > text.size()) return false;
  out = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

bool LeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

}  // namespace

std::optional<Ticks> ParseDateTime(std::string_view text) {
  // yyyy-MM-ddTHH:mm:ss
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!Digits(text, 0, 4, y) || !Digits(text, 5, 2, mo) || !Digits(text, 8, 2, d) ||
      !Digits(text, 11, 2, h) || !Digits(text, 14, 2, mi) || !Digits(text, 17, 2, s))
    return std::nullopt;
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || mo < 1 || mo > 12 || d < 1) return std::nullopt;
  // The month was checked above, before it indexes kDays. 2024-02-29 passes; 2023-02-29 and
  // 1900-02-29 do not.
  if (d > kDays[mo - 1] + (mo == 2 && LeapYear(y) ? 1 : 0)) return std::nullopt;
  if (h > 23 || mi > 59 || s > 59) return std::nullopt;
  return DaysFromCivil(y, mo, d) * kTicksPerDay + (h * 3600LL + mi * 60LL + s) * kTicksPerSecond;
}

std::string DateTimeText(Ticks ticks) {
  const Ticks day = StartOfDay(ticks);
  int64_t z = day / kTicksPerDay + 306;  // days since 0000-03-01
  // Rounds down for negative z too: -1 gives era -1 and doe 146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The corrections take out leap days before dividing: doe 1460, a 29 February, gives 1459 / 365
  // = 3, where 1460 / 365 would already be 4.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  // mp counts months from March, so 10 and 11 are January and February, and the next line gives
  // them their calendar year back.
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = yoe + era * 400 + (m <= 2);
  const int64_t secs = (ticks - day) / kTicksPerSecond;
  char text[128];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld",
                static_cast<long long>(y), static_cast<long long>(m), static_cast<long long>(d),
                static_cast<long long>(secs / 3600), static_cast<long long>(secs / 60 % 60),
                static_cast<long long>(secs % 60));
  return text;
}

Ticks TicksOf(std::chrono::system_clock::time_point t) {
  const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch());
  return kUnixEpochTicks + since.count() / 100;
}

}  // namespace profile
