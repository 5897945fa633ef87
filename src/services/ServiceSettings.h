// The account and device settings the game's services read, per world: the build's values
// (BuildSettings.h) unless the program was told otherwise (`volley --log-url`), and the
// data folder downloads and saved images go to.
#pragma once

#include <filesystem>
#include <string>

#include "BuildSettings.h"
#include "engine/core/World.h"

namespace services {

/// Settings of the services of one world.
struct ServiceSettings : engine::WorldExtension {
  explicit ServiceSettings(engine::World&) {}

  std::string logServerUrl = build_settings::kLogServerUrl;  ///< game-log base; empty: off
  double logTimeoutSeconds = 60;                             ///< a game-log request's time-out
  std::string leaderboardId = build_settings::kLeaderboardId;
  /// The ad-mediation service's SDK key and rewarded ad unit: secrets of the build, never
  /// written to the log.
  std::string adSdkKey = build_settings::kAdSdkKey;
  std::string adUnitId = build_settings::kAdUnitId;
  std::string supportEmail = build_settings::kSupportEmail;
  std::string socialAppPackage = build_settings::kSocialAppPackage;
  std::filesystem::path dataFolder;  ///< downloads and saved images; empty: none
  /// The desktop program counts as the player's device for the first-open log (a phone
  /// does too; tools and tests do not).
  bool desktopIsPlayerDevice = false;
  /// The development build: web requests are written to the log.
  bool development = false;

  /// The settings of the current world.
  static ServiceSettings& Current() { return engine::World::Current()->Ext<ServiceSettings>(); }
};

}  // namespace services
