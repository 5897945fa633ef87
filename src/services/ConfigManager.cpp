#include "services/ConfigManager.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>

#include "engine/log/Log.h"
#include "engine/services/Platform.h"
#include "engine/services/Services.h"

namespace services {
namespace {

using engine::log::Error;

// A UTC moment as "yyyy-MM-dd HH:mm:ss".
std::string TimeText(std::chrono::system_clock::time_point t) {
  const std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

// A 64-bit server value kept within the 32-bit field.
int ToField(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

template <class T>
struct Pending {
  std::optional<T> value;
};

}  // namespace

engine::ConfigMap ConfigManager::Defaults() const {
  return {
      {"ADS_LAUNCH_TIME_LIMIT", std::int64_t{ADS_LAUNCH_TIME_LIMIT}},
      {"ADS_TIME_LIMIT", std::int64_t{ADS_TIME_LIMIT}},
      {"ADS_PLAY_COUNT_LIMIT", std::int64_t{ADS_PLAY_COUNT_LIMIT}},
      {"ADS_MENU_COUNT_LIMIT", std::int64_t{ADS_MENU_COUNT_LIMIT}},
      {"ADS_BANNER_ENABLED", ADS_BANNER_ENABLED},
      {"ADS_MREC_ENABLED", ADS_MREC_ENABLED},
      {"ADS_GAME_INTERSTITIAL_ENABLED", ADS_GAME_INTERSTITIAL_ENABLED},
      {"ADS_MENU_INTERSTITIAL_ENABLED", ADS_MENU_INTERSTITIAL_ENABLED},
      {"ADS_GAME_TO_MENU_INTERSTITIAL_ENABLED", ADS_GAME_TO_MENU_INTERSTITIAL_ENABLED},
      {"ADS_PAUSE_POPUP_INTERSTITIAL_ENABLED", ADS_PAUSE_POPUP_INTERSTITIAL_ENABLED},
      {"ADS_PAUSE_INTERSTITIAL_ENABLED", ADS_PAUSE_INTERSTITIAL_ENABLED},
      {"ADS_STAGE_RESTART_INTERSTITIAL_ENABLED", ADS_STAGE_RESTART_INTERSTITIAL_ENABLED},
      {"TUTORIAL_ADS_FREE_STAGE", std::int64_t{TUTORIAL_ADS_FREE_STAGE}},
  };
}

void ConfigManager::CopyValues(const engine::IRemoteConfig& c) {
  ADS_LAUNCH_TIME_LIMIT = ToField(c.GetLong("ADS_LAUNCH_TIME_LIMIT"));
  ADS_TIME_LIMIT = ToField(c.GetLong("ADS_TIME_LIMIT"));
  ADS_PLAY_COUNT_LIMIT = ToField(c.GetLong("ADS_PLAY_COUNT_LIMIT"));
  ADS_MENU_COUNT_LIMIT = ToField(c.GetLong("ADS_MENU_COUNT_LIMIT"));
  ADS_BANNER_ENABLED = c.GetBool("ADS_BANNER_ENABLED");
  ADS_MREC_ENABLED = c.GetBool("ADS_MREC_ENABLED");
  ADS_GAME_INTERSTITIAL_ENABLED = c.GetBool("ADS_GAME_INTERSTITIAL_ENABLED");
  ADS_MENU_INTERSTITIAL_ENABLED = c.GetBool("ADS_MENU_INTERSTITIAL_ENABLED");
  ADS_GAME_TO_MENU_INTERSTITIAL_ENABLED = c.GetBool("ADS_GAME_TO_MENU_INTERSTITIAL_ENABLED");
  ADS_PAUSE_POPUP_INTERSTITIAL_ENABLED = c.GetBool("ADS_PAUSE_POPUP_INTERSTITIAL_ENABLED");
  ADS_PAUSE_INTERSTITIAL_ENABLED = c.GetBool("ADS_PAUSE_INTERSTITIAL_ENABLED");
  ADS_STAGE_RESTART_INTERSTITIAL_ENABLED = c.GetBool("ADS_STAGE_RESTART_INTERSTITIAL_ENABLED");
  TUTORIAL_ADS_FREE_STAGE = ToField(c.GetLong("TUTORIAL_ADS_FREE_STAGE"));
}

engine::Sequence ConfigManager::InitAsync() {
  engine::IRemoteConfig& config = *engine::Platform::Get().remoteConfig;

  auto defaultsSet = std::make_shared<Pending<bool>>();
  config.SetDefaults(Defaults(), [defaultsSet] { defaultsSet->value = true; });
  // Waits whose condition captures state are named before they are awaited: GCC 12 destroys
  // the temporaries of a co_await expression twice.
  auto defaultsWait = engine::WaitUntil([defaultsSet] { return defaultsSet->value.has_value(); });
  co_await defaultsWait;

  // The fetch is awaited for a bounded time: a server that never answers must not hold
  // the start-up.
  auto fetched = std::make_shared<Pending<engine::FetchOutcome>>();
  config.Fetch(std::chrono::seconds(0), [fetched](engine::FetchOutcome o) { fetched->value = o; });
  const auto giveUp = std::chrono::steady_clock::now() + fetchWaitLimit;
  auto fetchWait = engine::WaitUntil([fetched, giveUp] {
    return fetched->value.has_value() || std::chrono::steady_clock::now() >= giveUp;
  });
  co_await fetchWait;
  const engine::FetchOutcome outcome = fetched->value.value_or(engine::FetchOutcome::Cancelled);
  switch (outcome) {
    case engine::FetchOutcome::Cancelled:
      Error("Fetch canceled.");
      break;
    case engine::FetchOutcome::Failed:
      Error("Fetch encountered an error.");
      break;
    case engine::FetchOutcome::Succeeded:
      Error("Fetch completed successfully!");
      break;
  }

  const std::optional<engine::FetchInfo> info = config.Info();
  if (!info) {
    Error("Remote config: the fetch information is missing");
  } else {
    switch (info->lastStatus) {
      case engine::FetchStatus::Success: {
        auto activated = std::make_shared<Pending<bool>>();
        config.Activate([activated](bool a) { activated->value = a; });
        auto activateWait = engine::WaitUntil([activated] { return activated->value.has_value(); });
        co_await activateWait;
        Error("Remote data loaded and ready (last fetch time " + TimeText(info->fetchTime) + ").");
        break;
      }
      case engine::FetchStatus::Failure:
        if (info->failureReason == engine::FetchFailureReason::Throttled)
          Error("Fetch throttled until " + TimeText(info->throttledEnd));
        else if (info->failureReason == engine::FetchFailureReason::Error)
          Error("Fetch failed for unknown reason");
        break;
      case engine::FetchStatus::Pending:
        Error("Latest Fetch call still pending.");
        break;
    }
  }
  CopyValues(config);
  Error("Remote config fetched");
}

}  // namespace services
