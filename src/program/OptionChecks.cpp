/*
 * Turns raw command-line text into checked values and wraps each check as a CLI11 validator. The
 * Parse functions build their result in locals and hand it over only when the whole text is good,
 * so a failed call leaves the caller's value as it was. The validators keep only the error and
 * drop the parsed value, so whoever needs the value has to parse the accepted text again.
 * ApplyProfileSettings is the step that writes: it takes settings that have been parsed and puts
 * them into a store.
 */
#include "program/OptionChecks.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/log/Log.h"
#include "profile/ProfileKeys.h"
#include "profile/Ticks.h"

namespace app {
namespace {

namespace fs = std::filesystem;

std::string Range(uint64_t min, uint64_t max) {
  return "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

}  // namespace

// Reads every digit before comparing with the range, so one message covers empty text, stray
// characters, overflow and values out of range.
bool ParseDecimal(std::string_view text, uint64_t min, uint64_t max, uint64_t& value,
                  std::string& error) {
  uint64_t v = 0;
  bool digits = !text.empty();
  bool tooBig = false;
  for (char c : text) {
    if (c < '0' || c > '9') {
      digits = false;
      break;
    }
    const uint64_t d = static_cast<uint64_t>(c - '0');
    // Tests for overflow before multiplying, since unsigned arithmetic would wrap silently. At v =
    // 1844674407370955161 a next digit of 5 still fits and gives UINT64_MAX, while a 6 sets
    // tooBig. The flag stays set for the remaining digits, and v is no longer updated.
    if (v > (UINT64_MAX - d) / 10) tooBig = true;
    if (!tooBig) v = v * 10 + d;
  }
  if (!digits || tooBig || v < min || v > max) {
    error = "'" + std::string(text) + "' is not " + Range(min, max);
    return false;
  }
  value = v;
  return true;
}

// Angles gather in a local list and are appended to the caller's at the end, so a bad entry late
// in the text adds nothing. Angles already in the caller's list are kept.
bool ParseAngleList(std::string_view text, std::vector<float>& angles, std::string& error) {
  std::vector<float> out;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    const std::string_view part = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    float v = 0;
    // from_chars takes no spaces, signs of +, or hexadecimal: only plain decimal numbers.
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    // The end test refuses trailing text: "90x" parses as 90 but stops at the x. from_chars also
    // reads "inf" and "nan", hence the isfinite test.
    if (part.empty() || ec != std::errc() || end != part.data() + part.size() ||
        !std::isfinite(v)) {
      error = "'" + std::string(part) + "' is not a number of degrees";
      return false;
    }
    if (v < kMinAim || v > kMaxAim) {
      error = "the angle " + std::string(part) + " lies outside " + std::to_string(int(kMinAim)) +
              " to " + std::to_string(int(kMaxAim)) + " degrees";
      return false;
    }
    out.push_back(v);
    if (comma == std::string_view::npos) break;
    // After a trailing comma, start equals the text's length, so the next part is empty and is
    // refused: "90," fails just as "90,,45" does.
    start = comma + 1;
  }
  angles.insert(angles.end(), out.begin(), out.end());
  return true;
}

std::string CheckFileToWrite(const std::string& path) {
  if (path.empty()) return "the file name is empty";
  std::error_code ec;
  const fs::path p(path);
  if (fs::is_directory(p, ec)) return path + " is a folder";
  // A bare name such as "shot.png" has no parent path, so the current folder is the one tested.
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec)) return "there is no folder " + folder.string();
  return {};
}

std::string CheckFolderToUse(const std::string& path) {
  if (path.empty()) return "the folder name is empty";
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(path), ec);
  if (ec) return "cannot use " + path + ": " + ec.message();
  // The nearest part of the path that exists must be a folder, else nothing can be made.
  for (;;) {
    // Climbs from the full path towards the root. For /data/a/b where only /data exists, b and a
    // are skipped and /data decides. Nothing is created here.
    fs::file_status s = fs::status(p, ec);
    if (fs::exists(s)) {
      if (fs::is_directory(s)) return {};
      return p.string() + " is not a folder";
    }
    // The parent of a root is the root itself, so without this stop a root that does not exist
    // would keep the loop going forever.
    if (!p.has_relative_path()) return "cannot use " + path;
    p = p.parent_path();
  }
}

bool ParseProfileSetting(std::string_view text, ProfileSetting& setting, std::string& error) {
  // Splits at the first '=', so the value may hold more of them: "name=a=b" gives the key "name"
  // and the value "a=b". An empty value is passed on for ParseKeyValue to judge.
  const size_t eq = text.find('=');
  if (eq == std::string_view::npos || eq == 0) {
    error = "'" + std::string(text) + "' is not KEY=VALUE";
    return false;
  }
  const std::string_view key = text.substr(0, eq);
  const auto info = profile::FindKey(key);
  if (!info) {
    error = "the profile keeps no key " + std::string(key);
    return false;
  }
  engine::PreferenceValue value;
  if (!profile::ParseKeyValue(*info, text.substr(eq + 1), value, error)) return false;
  setting = {std::string(key), std::move(value)};
  return true;
}

void ApplyProfileSettings(const std::vector<ProfileSetting>& settings,
                          engine::PreferenceStore& store) {
  for (const auto& [key, value] : settings) {
    // Settings go in by list order, so a key given twice is set twice, the later value last.
    store.SetValue(key, value);
    const std::string shown =
        std::holds_alternative<int>(value)           ? std::to_string(std::get<int>(value))
        : std::holds_alternative<std::string>(value) ? "\"" + std::get<std::string>(value) + "\""
                                                     : std::to_string(std::get<float>(value));
    engine::log::Info("Profile: " + key + " set to " + shown + " (--set)");
  }
}

CLI::Validator ProfileSettingText() {
  return CLI::Validator(
      [](std::string& text) {
        ProfileSetting setting;
        std::string error;
        return ParseProfileSetting(text, setting, error) ? std::string() : error;
      },
      "KEY=VALUE");
}

bool ParseClock(std::string_view text, int64_t& ticks, std::string& error) {
  const std::optional<profile::Ticks> local = profile::ParseDateTime(text);
  if (!local) {
    error = "\"" + std::string(text) +
            "\" is not a local date and time written 2027-03-01T23:59:50 (year 1 to 9999)";
    return false;
  }
  ticks = *local;
  return true;
}

CLI::Validator ClockText() {
  return CLI::Validator(
      [](std::string& text) {
        int64_t ticks = 0;
        std::string error;
        return ParseClock(text, ticks, error) ? std::string() : error;
      },
      "YYYY-MM-DDTHH:MM:SS");
}

CLI::Validator Decimal(uint64_t min, uint64_t max) {
  return CLI::Validator(
      [min, max](std::string& text) {
        uint64_t v = 0;
        std::string error;
        if (!ParseDecimal(text, min, max, v, error)) return error;
        // Rewrites the option's own text from the parsed number: "010" becomes "10" before CLI11
        // converts it.
        text = std::to_string(v);
        return std::string();
      },
      "UINT in [" + std::to_string(min) + " - " + std::to_string(max) + "]");
}

CLI::Validator AngleList() {
  return CLI::Validator(
      [](std::string& text) {
        std::vector<float> angles;
        std::string error;
        return ParseAngleList(text, angles, error) ? std::string() : error;
      },
      "DEGREES,…");
}

CLI::Validator FileToWrite() {
  return CLI::Validator([](std::string& path) { return CheckFileToWrite(path); }, "FILE");
}

CLI::Validator FolderToUse() {
  return CLI::Validator([](std::string& path) { return CheckFolderToUse(path); }, "DIR");
}

}  // namespace app
