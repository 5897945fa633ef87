// Builds the desktop set of services. Files live in the data folder unless a path is
// given: "analytics.jsonl" (the analytics log), "remote_config.json" (the configuration
// overrides used when no configuration address is set), "language.txt" (the chosen
// language) and "leaderboard.json" (the local leaderboard). HTTP goes over libcurl on worker
// threads; when the program ends, requests still under way get a short grace to finish.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/services/DesktopAdService.h"
#include "engine/services/ProcessLauncher.h"
#include "engine/services/Services.h"
#include "engine/services/ThreadedHttpClient.h"

namespace engine {

/// Settings of the desktop services.
struct DesktopServiceConfig {
  std::filesystem::path dataFolder;          ///< where the files below default to
  std::filesystem::path localizationFile;    ///< the localization tables
  std::filesystem::path analyticsLog;        ///< default: dataFolder/analytics.jsonl
  std::filesystem::path remoteConfigFile;    ///< default: dataFolder/remote_config.json
  std::filesystem::path languageChoiceFile;  ///< default: dataFolder/language.txt
  bool rememberLanguage = true;              ///< the choice of language kept in languageChoiceFile
  std::filesystem::path leaderboardFile;     ///< default: dataFolder/leaderboard.json
  std::string remoteConfigUrl;               ///< the configuration's address; empty: the file
  double remoteConfigTimeoutSeconds = 3;     ///< a configuration fetch gives up after this
  std::string applicationId = "com.volley.game";  ///< package name reported by the device
  std::string applicationVersion = "1.0.0";       ///< version reported by the device
  DesktopAdConfig ads;                            ///< timing of the simulated videos
  bool networkReachable = true;                   ///< what the device reports as reachability
  bool leaderboardSignInSucceeds = true;          ///< whether signing in is accepted
  HttpClientOptions http{2, std::chrono::milliseconds(1500)};  ///< workers, grace at exit
  HttpTransport transport;                                     ///< default: libcurl
  LaunchProgram launch;  ///< starts xdg-open; default: posix_spawnp
};

/// The desktop services.
Services MakeDesktopServices(const DesktopServiceConfig& config);

}  // namespace engine
