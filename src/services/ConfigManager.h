// The server-tunable values. At start-up InitAsync registers the built-in values as the
// remote configuration's defaults, fetches the server's values, activates them and copies
// every value into its field; whatever the fetch does, afterwards each field holds the
// server's value or its default. Every step is written to the log at error level (they are
// part of the start-up trace). Start-up waits for InitAsync, but never longer than a few
// seconds for the fetch: a fetch still out then counts as cancelled.
#pragma once

#include <chrono>
#include <string>

#include "app/KestoSingleton.h"
#include "engine/seq/Sequence.h"
#include "engine/services/IRemoteConfig.h"

namespace services {

/// The remote-configuration values.
class ConfigManager : public app::KestoSingleton<ConfigManager> {
 public:
  static constexpr const char* kClassName = "ConfigManager";
  /// Longest wait for the fetch to end (real time).
  std::chrono::milliseconds fetchWaitLimit{6000};

  int ADS_LAUNCH_TIME_LIMIT = 0;
  int ADS_TIME_LIMIT = 60;
  int ADS_PLAY_COUNT_LIMIT = 3;
  int ADS_MENU_COUNT_LIMIT = 1;
  bool ADS_BANNER_ENABLED = true;
  bool ADS_MREC_ENABLED = true;
  bool ADS_GAME_INTERSTITIAL_ENABLED = true;
  bool ADS_MENU_INTERSTITIAL_ENABLED = true;
  bool ADS_GAME_TO_MENU_INTERSTITIAL_ENABLED = true;
  bool ADS_PAUSE_POPUP_INTERSTITIAL_ENABLED = true;
  bool ADS_PAUSE_INTERSTITIAL_ENABLED = true;
  bool ADS_STAGE_RESTART_INTERSTITIAL_ENABLED = true;
  int TUTORIAL_ADS_FREE_STAGE = 7;
  /// The player's test-group label (not a remote key; never changed).
  std::string AB_GROUP = "Default";

  /// Defaults, fetch, activation and the copy into the fields; await it from a sequence.
  engine::Sequence InitAsync();

  /// The 13 remote keys with the fields' current values.
  engine::ConfigMap Defaults() const;

  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<ConfigManager>(*this);
  }
  bool WantsUpdate() const override { return false; }

 private:
  void CopyValues(const engine::IRemoteConfig& config);
};

}  // namespace services
