/*
 * Converts stored configuration values between types and answers typed reads by key. A read tries
 * the active map and then the defaults, using the ConfigAs function of the wanted type, whose
 * empty result means "does not convert" and sends the search onward. Fetched values stay invisible
 * to reads until Activate moves them into the active map.
 */
#include "engine/services/RemoteConfigValues.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace engine {
namespace {

// Merges several lambdas into one visitor, so std::visit picks the one matching the stored type.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};

// Succeeds only when the whole text is a number in T's range: "12" gives 12, while "12px" stops
// before the end and " 12" or "+12" fails at its first character.
template <typename T>
std::optional<T> ParseAll(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

std::optional<std::string> ConfigAsString(const ConfigValue& value) {
  return std::visit(
      Overloaded{[](bool b) -> std::string { return b ? "true" : "false"; },
                 [](std::int64_t i) { return std::to_string(i); },
                 [](double d) {
                   // to_chars without a precision writes the shortest text that reads back as the
                   // same double, so 0.1 gives "0.1"; 32 characters hold any such result.
                   std::array<char, 32> buf{};
                   auto [ptr, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), d);
                   return std::string(buf.data(), ec == std::errc() ? ptr : buf.data());
                 },
                 [](const std::string& s) { return s; }},
      value);
}

std::optional<std::int64_t> ConfigAsLong(const ConfigValue& value) {
  return std::visit(
      Overloaded{[](bool b) -> std::optional<std::int64_t> { return b ? 1 : 0; },
                 [](std::int64_t i) -> std::optional<std::int64_t> { return i; },
                 [](double d) -> std::optional<std::int64_t> {
                   // Only whole numbers in range: 2.5 is not a count of anything.
                   constexpr double kLimit = 9.2e18;
                   // The limit lies just under 2^63 (about 9.22e18), so the cast below cannot
                   // overflow.
                   if (!std::isfinite(d) || d != std::floor(d) || std::abs(d) > kLimit)
                     return std::nullopt;
                   return static_cast<std::int64_t>(d);
                 },
                 [](const std::string& s) { return ParseAll<std::int64_t>(s); }},
      value);
}

std::optional<double> ConfigAsDouble(const ConfigValue& value) {
  return std::visit(
      Overloaded{[](bool b) -> std::optional<double> { return b ? 1.0 : 0.0; },
                 [](std::int64_t i) -> std::optional<double> { return static_cast<double>(i); },
                 [](double d) -> std::optional<double> { return d; },
                 [](const std::string& s) { return ParseAll<double>(s); }},
      value);
}

std::optional<bool> ConfigAsBool(const ConfigValue& value) {
  return std::visit(Overloaded{[](bool b) -> std::optional<bool> { return b; },
                               [](std::int64_t i) -> std::optional<bool> { return i != 0; },
                               [](double d) -> std::optional<bool> { return d != 0.0; },
                               [](const std::string& s) -> std::optional<bool> {
                                 // Folding case first lets "Yes" and "ON" match. Empty text reads
                                 // as false, whereas a word in neither list, such as "maybe",
                                 // gives nothing.
                                 const std::string t = Lower(s);
                                 for (const char* yes : {"true", "t", "yes", "y", "on", "1"})
                                   if (t == yes) return true;
                                 for (const char* no : {"false", "f", "no", "n", "off", "0", ""})
                                   if (t == no) return false;
                                 return std::nullopt;
                               }},
                    value);
}

// Replaces the whole active map instead of merging, so a key absent from the new values falls back
// to its default. The reset is needed because a moved-from optional still holds a value, and a
// second call would activate it again.
bool RemoteConfigValues::Activate() {
  if (!fetched_) return false;
  active_ = std::move(*fetched_);
  fetched_.reset();
  return true;
}

// A value that does not read as T is skipped like a missing key: with "abc" active and 5 as the
// default, GetLong returns 5. When neither map helps, the result is T{}, such as 0, false or an
// empty string.
template <typename T, typename Read>
T RemoteConfigValues::Get(const std::string& key, Read read) const {
  for (const ConfigMap* source : {&active_, &defaults_}) {
    auto it = source->find(key);
    if (it == source->end()) continue;
    if (auto v = read(it->second)) return *v;
  }
  return T{};
}

std::string RemoteConfigValues::GetString(const std::string& key) const {
  return Get<std::string>(key, ConfigAsString);
}

std::int64_t RemoteConfigValues::GetLong(const std::string& key) const {
  return Get<std::int64_t>(key, ConfigAsLong);
}

double RemoteConfigValues::GetDouble(const std::string& key) const {
  return Get<double>(key, ConfigAsDouble);
}

bool RemoteConfigValues::GetBool(const std::string& key) const {
  return Get<bool>(key, ConfigAsBool);
}

}  // namespace engine
