// Checks of command-line values shared by the volley and volley-sim programs. Numbers are
// plain decimal ("010" is ten, never octal; no sign, no spaces) and must lie in their range;
// angle lists hold finite angles of the upper half-plane; files and folders must be usable
// for what the option does with them. Each check returns an empty string when the value is
// good, else the problem in words.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/prefs/PreferenceStore.h"

namespace app {

/// The smallest and largest aim the command line takes, in degrees (the game itself keeps
/// aims between 5 and 175).
inline constexpr float kMinAim = 0;
inline constexpr float kMaxAim = 180;

/// Reads plain decimal digits as a number from `min` to `max`; false (with `error`) otherwise.
bool ParseDecimal(std::string_view text, uint64_t min, uint64_t max, uint64_t& value,
                  std::string& error);

/// Reads "90,47.5,…": finite angles from kMinAim to kMaxAim, comma-separated, none empty.
bool ParseAngleList(std::string_view text, std::vector<float>& angles, std::string& error);

/// A file the program will write (log, screenshot): not a folder, and in a folder that exists.
std::string CheckFileToWrite(const std::string& path);

/// A folder the program keeps files in: an existing folder, or one that can be made (the
/// nearest existing parent is a folder).
std::string CheckFolderToUse(const std::string& path);

/// A key of the player's profile and the value to write there, read from "KEY=VALUE".
using ProfileSetting = std::pair<std::string, engine::PreferenceValue>;

/// Reads "KEY=VALUE": a key the profile keeps and a value of that key's own type; false
/// (with `error`) otherwise.
bool ParseProfileSetting(std::string_view text, ProfileSetting& setting, std::string& error);

/// Writes the settings into a profile store, in order, and says so in the log.
void ApplyProfileSettings(const std::vector<ProfileSetting>& settings,
                          engine::PreferenceStore& store);

/// CLI11 validator of "KEY=VALUE" (ParseProfileSetting).
CLI::Validator ProfileSettingText();

/// CLI11 validator of a decimal number from `min` to `max`; it hands the number on without
/// leading zeros, so CLI11's own reading (which takes a leading 0 for octal) reads it right.
CLI::Validator Decimal(uint64_t min, uint64_t max);

/// CLI11 validator of an angle list (ParseAngleList).
CLI::Validator AngleList();

/// Reads a local wall-clock moment "2027-03-01T23:59:50" (--clock) into ticks; false (with
/// `error`) for anything else.
bool ParseClock(std::string_view text, int64_t& ticks, std::string& error);
/// CLI11 validator of ParseClock.
CLI::Validator ClockText();

/// CLI11 validators of CheckFileToWrite and CheckFolderToUse.
CLI::Validator FileToWrite();
CLI::Validator FolderToUse();

}  // namespace app
