/*
 * Turns the command line into an AppOptions: CLI11 writes each given option into the field bound
 * to it, and the return value tells the caller whether to start. No value means go on; a number is
 * the exit code to end with, 0 after the help text and 2 after a bad argument.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "engine/services/HttpUrl.h"

namespace app {

std::optional<int> ParseOptions(int argc, char** argv, AppOptions& o) {
  CLI::App cli{"Volley: aim, release a volley of balls, clear the blocks."};
  cli.add_flag("--headless", o.headless, "Run without a window (fixed 1/60 s frames)");
  cli.add_option("--frames", o.frames, "Run this many frames, then exit");
  cli.add_option("--screenshot", o.screenshot, "Save the last frame as a PNG when exiting");
  cli.add_option("--data-dir", o.dataDir, "Folder of the player's profile");
  cli.add_option("--assets", o.assetsDir, "Folder of the game's assets");
  cli.add_option("--log-file", o.logFile, "Also write the log to this file");
  cli.add_option("--stage", o.stage, "Open this stage directly")->check(CLI::PositiveNumber);
  cli.add_option("--seed", o.seed, "Seed of the random draws");
  bool noVsync = false;
  cli.add_flag("--no-vsync", noVsync, "Do not wait for the display's refresh");
  cli.add_flag("--hidden-window", o.hiddenWindow, "Render without showing a window");
  // A server address: http(s) with a host, or empty for none.
  const CLI::Validator serverAddress(
      [](std::string& url) {
        // For CLI11 an empty string from a validator means accepted; other text is the error
        // message.
        return url.empty() || engine::IsHttpUrl(url) ? std::string()
                                                     : "not an http:// or https:// address";
      },
      "URL");
  cli.add_option("--log-url", o.logUrl, "Game-log server address (\"\": send no game log)")
      ->check(serverAddress);
  cli.add_option("--config-url", o.configUrl,
                 "Remote-configuration address (\"\": the data folder's remote_config.json)")
      ->check(serverAddress);
  try {
    // A help request is itself a ParseError in CLI11, so its handler has to come first; otherwise
    // --help would end with code 2.
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    std::cout << cli.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "volley: " << e.what() << "\n" << cli.help();
    return 2;
  }
  o.vsync = !noVsync;
  return std::nullopt;
}

}  // namespace app
