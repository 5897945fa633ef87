// Builds the desktop set of services. Files live in the data folder unless a path is
// given: "analytics.jsonl" (the analytics log), "remote_config.json" (optional remote
// overrides) and "language.txt" (the chosen language). HTTP has no network library in
// this build yet, so every request ends with an error (the game treats that as no answer).
#pragma once

#include <filesystem>
#include <string>

#include "engine/services/DesktopAdService.h"
#include "engine/services/Services.h"

namespace engine {

/// Settings of the desktop services.
struct DesktopServiceConfig {
  std::filesystem::path dataFolder;               ///< where the files below default to
  std::filesystem::path localizationFile;         ///< the localization tables
  std::filesystem::path analyticsLog;             ///< default: dataFolder/analytics.jsonl
  std::filesystem::path remoteConfigFile;         ///< default: dataFolder/remote_config.json
  std::filesystem::path languageChoiceFile;       ///< default: dataFolder/language.txt
  std::string applicationId = "com.volley.game";  ///< package name reported by the device
  std::string applicationVersion = "1.0.0";       ///< version reported by the device
  DesktopAdConfig ads;                            ///< timing of the simulated videos
  bool networkReachable = true;                   ///< what the device reports as reachability
  bool leaderboardSignInSucceeds = true;          ///< whether signing in is accepted
};

/// The desktop services.
Services MakeDesktopServices(const DesktopServiceConfig& config);

}  // namespace engine
