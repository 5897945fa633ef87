/*
 * Runs the start-up steps of the platform services one after another as a single sequence that
 * gives way to the frame loop between them. Analytics properties, the first-open record and the
 * remote configuration depend on the result of the dependency check; the managers after them are
 * started either way. The launch count and the first-open mark live in the preference store, which
 * is how one start knows about earlier ones.
 */
#include "services/StartUpServices.h"

#include <chrono>
#include <ctime>
#include <memory>
#include <optional>

#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/Platform.h"
#include "engine/services/Services.h"
#include "game/field/Define.h"
#include "profile/GameData.h"
#include "services/AdsManager.h"
#include "services/ConfigManager.h"
#include "services/GameCenterManager.h"
#include "services/GameLogClient.h"
#include "services/KestoNative.h"
#include "services/NotificationManager.h"

namespace services {
namespace {

using engine::log::Error;

// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;

}  // namespace

std::string UtcTicksText(std::chrono::system_clock::time_point t) {
  const auto ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
  // A tick is 100 ns, hence the division: one second after 1970 adds 10000000 ticks and gives
  // "621355968010000000".
  return std::to_string(kUnixEpochTicks + ns / 100);
}

std::string UtcDateText(std::chrono::system_clock::time_point t) {
  const std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  // The date takes eight characters and the closing zero, which fits the buffer for four-digit
  // years.
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", &tm);
  return text;
}

void StartUpServices::Start() {
  if (startOnStart) StartSequence(Run());
}

engine::Sequence StartUpServices::Run() {
  engine::PreferenceStore& store = profile::GameData::StoreOf(*GetWorld());
  // A missing count reads as 0, so the first launch is number 1. It is stored before the first
  // wait, so a start that is broken off later still counts.
  const int launchCount = store.GetInt(game::Define::KEY_LAUNCH_COUNT, 0) + 1;
  store.SetInt(game::Define::KEY_LAUNCH_COUNT, launchCount);
  co_await engine::NextFrame();

  engine::Services& services = engine::Platform::Get();
  const std::string language = services.native->SystemLanguage();
  const std::string locale = KestoNative::Instance().UserLocaleCountryCode();

  auto status = std::make_shared<std::optional<engine::DependencyStatus>>();
  // The answer may come after any number of frames, so it is written to a shared holder that the
  // wait below polls.
  services.remoteConfig->CheckDependencies([status](engine::DependencyStatus s) { *status = s; });
  auto wait = engine::WaitUntil([status] { return status->has_value(); });
  co_await wait;
  // A failed check does not end the start-up. It skips the first-open block too, so the first open
  // stays unrecorded and is taken up by a later launch whose check succeeds.
  if (**status != engine::DependencyStatus::Available) {
    Error(std::string("Could not resolve all service dependencies: ") + engine::ToString(**status));
  } else {
    co_await engine::WaitRealSeconds(0.001);
    services.analytics->SetUserProperty("LaunchCount", std::to_string(launchCount));
    services.analytics->SetUserProperty("Language", language);
    services.analytics->SetUserProperty("Locale", locale);
    // The stored moment is also the mark that the first open was handled: once it is written,
    // later launches skip this block.
    if (store.GetString(game::Define::KEY_FIRST_OPEN, "").empty()) {
      engine::ILocalization& text = *services.localization;
      if (text.CurrentLanguage() != text.DeviceLanguage())
        text.SetCurrentLanguage(text.DeviceLanguage());
      // The language the first start chose is the player's from now on (kept in the profile).
      if (!text.CurrentLanguage().empty())
        profile::GameData::Instance().SetLanguage(text.CurrentLanguage());
      const auto now = std::chrono::system_clock::now();
      store.SetString(game::Define::KEY_FIRST_OPEN, UtcTicksText(now));
      services.analytics->SetUserProperty("FirstOpenDate", UtcDateText(now));
      LogFirstOpen();
    }
    Error("ConfigManager Load Begin");
    engine::Sequence init = ConfigManager::Instance().InitAsync();
    co_await init;
    co_await engine::WaitRealSeconds(0.001);
    Error("ConfigManager Loaded");
  }
  // Outside the dependency branch, so the application's own objects are created even when the
  // services are unavailable.
  if (beforeLeaderboard) {
    engine::Sequence before = beforeLeaderboard();
    co_await before;
  }
  GameCenterManager::Instance().Touch();
  co_await engine::WaitRealSeconds(0.001);
  Error("GameCenterManager Loaded");

  AdsManager::Instance().Touch();
  NotificationManager::Instance().Init();
  Error("NotificationManager Loaded");
  services.analytics->LogScreenView("Splash", "Splash");
  // Set last, so Finished() stays false while any earlier step is still waiting.
  finished_ = true;
}

}  // namespace services
