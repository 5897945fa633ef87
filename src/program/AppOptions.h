// Command-line options of the volley program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/PreferenceStore.h"

#include "program/Scenario.h"

namespace app {

/// The most frames --frames takes (about 190 days at 60 frames a second).
inline constexpr uint64_t kMaxFrames = 1'000'000'000;

/// What the player (or a test) asked for on the command line.
struct AppOptions {
  bool headless = false;             ///< no window: fixed frame time, no drawing
  uint64_t frames = 0;               ///< stop after this many frames (0: run until closed)
  std::string screenshot;            ///< save the last frame here as PNG before exiting
  std::string screenshotAll;         ///< the contact sheet: every scene and popup into this folder
  std::string dataDir;               ///< profile folder (default: the user's data folder)
  std::string assetsDir;             ///< assets folder (default: found next to the binary)
  std::string logFile;               ///< also write the log here
  std::optional<int> stage;          ///< open this stage directly
  std::string scene;                 ///< open this scene directly (development); "" = "Splash"
  std::string script;                ///< play this scenario script, then exit
  std::optional<Scenario> scenario;  ///< the script, read and checked
  std::optional<uint64_t> seed;      ///< fixes the random draws
  bool vsync = true;
  bool hiddenWindow = false;             ///< render offscreen (screenshots without a display)
  std::optional<std::string> logUrl;     ///< game-log server (default: the build's; "": off)
  std::optional<std::string> configUrl;  ///< remote configuration (default: the build's)
  /// The local time the game's clock starts at (--clock, development), in ticks.
  std::optional<int64_t> clock;
  /// How the simulated rewarded videos behave (--ads): "ready" (they play), "not-ready" (no
  /// ad is ever loaded) or "display-fail" (every video fails to show).
  std::string ads = "ready";
  /// Keys of the profile written before the game starts (--set KEY=VALUE, in order).
  std::vector<std::pair<std::string, engine::PreferenceValue>> settings;
};

/// Parses argv and checks every value: numbers in decimal and in range, a --stage that has a
/// stage file in the assets folder, folders that exist (or, for --data-dir, can be made),
/// files that can be written, no window options with --headless, --set of a key the profile
/// keeps with a value of its type, a --script whose every line is a step (read into
/// `scenario`). On a bad command line
/// prints the problem and the usage on stderr and returns the exit code (2); on --help
/// returns 0; otherwise returns nothing and fills options.
std::optional<int> ParseOptions(int argc, char** argv, AppOptions& options);

}  // namespace app
