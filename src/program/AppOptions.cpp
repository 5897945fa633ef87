/*
 * Turns the command line into AppOptions and tells the caller whether to go on. The parser first
 * checks each option by itself and the pairs that exclude each other. The steps after it handle
 * what needs several options or a conversion: the clock, the profile settings, the stage number
 * against the assets folder, the scenario and the log file. No value returned means that the
 * program should start; otherwise the value is the exit code, 0 after the help text and 2 after a
 * usage error.
 */
#include "program/AppOptions.h"

#include <CLI/CLI.hpp>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/resources/Resources.h"
#include "engine/services/HttpUrl.h"
#include "game/field/Define.h"
#include "program/OptionChecks.h"
#include "program/StageCount.h"

namespace app {
namespace {

// The assets folder the game will use: the given one, else the one found from the program.
std::string AssetsFolder(const AppOptions& o, const char* programPath) {
  // The last choice is a path relative to the working folder, and it is returned without checking
  // that it exists.
  if (!o.assetsDir.empty()) return o.assetsDir;
  if (auto found = engine::Resources::Locate(programPath ? programPath : "")) return *found;
  return "assets";
}

// Follows the CLI11 rule for validators: an empty result accepts the value, and other text is the
// error shown. The error_code overloads make an unreadable path count as no folder instead of
// throwing.
std::string CheckAssetsFolder(std::string& dir) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return "there is no folder " + dir;
  if (!std::filesystem::is_directory(std::filesystem::path(dir) / "Stages", ec))
    return dir + " is not an assets folder (it has no Stages folder)";
  return {};
}

}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, AppOptions& o) {
  CLI::App cli{"Volley: aim, release a volley of balls, clear the blocks."};
  cli.add_flag("--headless", o.headless, "Run without a window (fixed 1/60 s frames)");
  cli.add_option("--frames", o.frames, "Run this many frames, then exit (0: until closed)")
      ->transform(Decimal(0, kMaxFrames));
  // The returned option pointers are kept so that the exclusions below can name them.
  auto* screenshot =
      cli.add_option("--screenshot", o.screenshot, "Save the last frame as a PNG when exiting")
          ->check(FileToWrite());
  cli.add_option("--data-dir", o.dataDir, "Folder of the player's profile")->check(FolderToUse());
  cli.add_option("--assets", o.assetsDir, "Folder of the game's assets")
      ->check(CLI::Validator(CheckAssetsFolder, "DIR"));
  auto* logFile = cli.add_option("--log-file", o.logFile, "Also write the log to this file")
                      ->check(FileToWrite());
  auto* stage = cli.add_option("--stage", o.stage, "Open this stage directly")
                    ->transform(Decimal(1, INT_MAX));
  cli.add_option("--scene", o.scene, "Open this scene directly (Splash, Menu, Game, Maker)")
      ->check(CLI::IsMember({"Splash", "Menu", "Game", "Maker"}))
      ->excludes(stage);
  cli.add_option("--script", o.script, "Play this scenario script, then exit")
      ->check(CLI::ExistingFile);
  cli.add_option("--seed", o.seed, "Seed of the random draws")->transform(Decimal(0, UINT64_MAX));
  bool noVsync = false;
  auto* vsync = cli.add_flag("--no-vsync", noVsync, "Do not wait for the display's refresh");
  auto* hidden = cli.add_flag("--hidden-window", o.hiddenWindow, "Render without showing a window");
  // CLI11's get_option throws for a name not yet added, so --scene and --script have to be defined
  // above this.
  auto* sheet = cli.add_option("--screenshot-all", o.screenshotAll,
                               "Save a screenshot of every scene and popup into DIR, then exit")
                    ->check(FolderToUse())
                    ->excludes(stage)
                    ->excludes(cli.get_option("--scene"))
                    ->excludes(cli.get_option("--script"));
  // Options of the window have no meaning without one.
  for (CLI::Option* windowOnly : {screenshot, vsync, hidden, sheet})
    windowOnly->excludes(cli.get_option("--headless"));

  // A server address: http(s) with a host, or empty for none.
  const CLI::Validator serverAddress(
      [](std::string& url) {
        return url.empty() || engine::IsHttpUrl(url) ? std::string()
                                                     : "not an http:// or https:// address";
      },
      "URL");
  cli.add_option("--log-url", o.logUrl, "Game-log server address (\"\": send no game log)")
      ->check(serverAddress);
  cli.add_option("--config-url", o.configUrl,
                 "Remote-configuration address (\"\": the data folder's remote_config.json)")
      ->check(serverAddress);

  cli.add_option("--ads", o.ads,
                 "How the simulated rewarded videos behave: ready, not-ready or display-fail")
      ->check(CLI::IsMember({"ready", "not-ready", "display-fail"}));

  std::vector<std::string> settings;
  // Each --set takes exactly one value, so it does not swallow the arguments after it, and TakeAll
  // gathers the repeated ones into the list.
  cli.add_option("--set", settings,
                 "Write a key of the profile before the game starts (repeatable): COIN=900")
      ->check(ProfileSettingText())
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);

  // The clock, set for trying day changes by hand (development).
  std::string clock;
  cli.add_option("--clock", clock,
                 "Start the game's clock at this local time (development): 2027-03-01T23:59:50")
      ->check(ClockText());
  // The colour-blind-safe life palette, kept in the profile as the options popup keeps it.
  std::string colourBlind;
  cli.add_option("--colour-blind", colourBlind,
                 "Blocks show their life in the colour-blind-safe palette with pips (on, off)")
      ->check(CLI::IsMember({"on", "off"}));

  // The message and the help go to the error stream, while help that was asked for goes to
  // standard output.
  auto usageError = [&](const std::string& message) {
    std::cerr << "volley: " << message << "\n" << cli.help();
    return 2;
  };
  // CallForHelp derives from ParseError in CLI11, so it has to be caught first; otherwise --help
  // would end as a usage error with code 2.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    std::cout << cli.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    return usageError(e.what());
  }
  // The flag states the opposite of the option, so leaving it out turns vsync on.
  o.vsync = !noVsync;
  if (!clock.empty()) {
    int64_t ticks = 0;
    std::string error;
    if (!ParseClock(clock, ticks, error)) return usageError("--clock: " + error);
    o.clock = ticks;
  }
  // Without the option nothing is added and the profile keeps its own value; "off" does write a 0.
  // The entry goes into the list ahead of those from --set.
  if (!colourBlind.empty())
    o.settings.push_back({game::Define::KEY_COLOR_BLIND_ON, colourBlind == "on" ? 1 : 0});
  for (const std::string& text : settings) {
    ProfileSetting setting;
    std::string error;
    if (!ParseProfileSetting(text, setting, error)) return usageError("--set: " + error);
    o.settings.push_back(std::move(setting));
  }

  // Checked only after parsing because --assets may follow --stage on the command line. With 120
  // stage files, 120 passes and 121 is refused.
  if (o.stage) {
    const std::string assets = AssetsFolder(o, argc > 0 ? argv[0] : nullptr);
    const int stages = StageFilesIn(assets);
    if (*o.stage > stages)
      return usageError("--stage " + std::to_string(*o.stage) + ": there is no such stage (" +
                        (stages ? "stages 1 to " + std::to_string(stages) : "no stage files") +
                        " in " + assets + "/Stages)");
  }
  // Read here because it depends on the final value of --headless. A failed read leaves the
  // scenario empty and gives the reason in error.
  if (!o.script.empty()) {
    std::string error;
    o.scenario = ReadScenario(o.script, !o.headless, error);
    if (!o.scenario) return usageError("--script: " + error);
  }
  // Append mode creates a missing file and leaves the contents of an existing one as they are.
  if (logFile->count() > 0) {
    // Opened as the log will be, so a file that cannot be written is told now.
    std::ofstream probe(o.logFile, std::ios::app);
    if (!probe) return usageError("--log-file: cannot write " + o.logFile);
  }
  return std::nullopt;
}

}  // namespace app
