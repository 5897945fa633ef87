/*
 * Builds the desktop services and wires them together. The order matters: the main-thread queue
 * comes first because most services take a reference to it, and the HTTP client comes before the
 * remote configuration that may fetch through it. A launcher or transport given in the config
 * replaces the real one, and file paths left empty mostly fall back to fixed names in the data
 * folder.
 */
#include "engine/services/DesktopServices.h"

#include <memory>

#include "engine/services/CurlTransport.h"
#include "engine/services/DesktopNativeBridge.h"
#include "engine/services/FileAnalytics.h"
#include "engine/services/FileLocalization.h"
#include "engine/services/FileRemoteConfig.h"
#include "engine/services/HttpRemoteConfig.h"
#include "engine/services/LocalLeaderboard.h"
#include "engine/services/LocalPushService.h"
#include "engine/services/LocalSocialPlatform.h"

namespace engine {
namespace {

std::filesystem::path OrDefault(const std::filesystem::path& given,
                                const std::filesystem::path& folder, const char* name) {
  // A given path is used as it stands, not joined to the folder; an empty one with folder "save"
  // and name "language.txt" gives "save/language.txt".
  return given.empty() ? folder / name : given;
}

}  // namespace

Services MakeDesktopServices(const DesktopServiceConfig& config) {
  Services s;
  s.mainThread = std::make_unique<MainThreadQueue>();
  MainThreadQueue& queue = *s.mainThread;

  // One launcher for every program the services start (the mail handler, the viewer).
  LaunchProgram launch = config.launch;
  if (!launch) {
    auto launcher = std::make_shared<ProcessLauncher>();
    // The shared_ptr in the function keeps the launcher alive while the leaderboard or the native
    // bridge holds a copy.
    launch = [launcher](const std::vector<std::string>& argv) { return launcher->Launch(argv); };
  }

  // The result can be ignored: CurlTransport asks again, gets the same answer and fails each
  // request with an error text.
  if (!config.transport) StartNetwork();  // on this thread, before any worker needs it
  auto ads = std::make_unique<DesktopAdService>(queue, config.ads);
  // Taken before the move empties the local pointer. It does not own the service and is valid only
  // while s.ads keeps it.
  s.simulatedAd = ads.get();
  s.ads = std::move(ads);
  s.analytics = std::make_unique<FileAnalytics>(
      OrDefault(config.analyticsLog, config.dataFolder, "analytics.jsonl"));
  s.http = std::make_unique<ThreadedHttpClient>(
      queue, config.transport ? config.transport : HttpTransport(CurlTransport), config.http);
  if (config.remoteConfigUrl.empty()) {
    s.remoteConfig = std::make_unique<FileRemoteConfig>(
        queue, OrDefault(config.remoteConfigFile, config.dataFolder, "remote_config.json"));
  } else {
    HttpRemoteConfigOptions options;
    options.url = config.remoteConfigUrl;
    options.timeoutSeconds = config.remoteConfigTimeoutSeconds;
    s.remoteConfig = std::make_unique<HttpRemoteConfig>(queue, *s.http, options);
  }
  s.push = std::make_unique<LocalPushService>(queue);
  s.leaderboard = std::make_unique<LocalLeaderboard>(
      queue, LocalLeaderboardOptions{
                 config.leaderboardSignInSucceeds,
                 OrDefault(config.leaderboardFile, config.dataFolder, "leaderboard.json"), launch});
  s.social = std::make_unique<LocalSocialPlatform>(queue);

  DeviceInfo device = MakeDesktopDeviceInfo(config.applicationId, config.applicationVersion);
  // Replaces the fixed "reachable" that MakeDesktopDeviceInfo fills in, so a config can simulate
  // being offline.
  device.networkReachable = config.networkReachable;
  // Copied now because device is moved from on the next line, and the localization still needs the
  // language.
  const std::string deviceLanguage = device.systemLanguage;
  s.native = std::make_unique<DesktopNativeBridge>(queue, std::move(device), launch);
  // When the choice is not to be remembered, the empty path goes around OrDefault, which would
  // turn it into the default file.
  s.localization = std::make_unique<FileLocalization>(
      config.localizationFile, deviceLanguage,
      config.rememberLanguage
          ? OrDefault(config.languageChoiceFile, config.dataFolder, "language.txt")
          : std::filesystem::path());
  return s;
}

}  // namespace engine
