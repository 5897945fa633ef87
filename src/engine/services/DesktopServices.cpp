#include "engine/services/DesktopServices.h"

#include "engine/services/DesktopNativeBridge.h"
#include "engine/services/FileAnalytics.h"
#include "engine/services/FileLocalization.h"
#include "engine/services/FileRemoteConfig.h"
#include "engine/services/LocalLeaderboard.h"
#include "engine/services/LocalPushService.h"
#include "engine/services/LocalSocialPlatform.h"
#include "engine/services/ThreadedHttpClient.h"

namespace engine {
namespace {

std::filesystem::path OrDefault(const std::filesystem::path& given,
                                const std::filesystem::path& folder, const char* name) {
  return given.empty() ? folder / name : given;
}

}  // namespace

Services MakeDesktopServices(const DesktopServiceConfig& config) {
  Services s;
  s.mainThread = std::make_unique<MainThreadQueue>();
  MainThreadQueue& queue = *s.mainThread;

  auto ads = std::make_unique<DesktopAdService>(queue, config.ads);
  s.simulatedAd = ads.get();
  s.ads = std::move(ads);
  s.analytics = std::make_unique<FileAnalytics>(
      OrDefault(config.analyticsLog, config.dataFolder, "analytics.jsonl"));
  s.remoteConfig = std::make_unique<FileRemoteConfig>(
      queue, OrDefault(config.remoteConfigFile, config.dataFolder, "remote_config.json"));
  s.push = std::make_unique<LocalPushService>(queue);
  s.leaderboard = std::make_unique<LocalLeaderboard>(queue, config.leaderboardSignInSucceeds);
  s.social = std::make_unique<LocalSocialPlatform>(queue);

  DeviceInfo device = MakeDesktopDeviceInfo(config.applicationId, config.applicationVersion);
  device.networkReachable = config.networkReachable;
  const std::string deviceLanguage = device.systemLanguage;
  s.native = std::make_unique<DesktopNativeBridge>(queue, std::move(device));
  s.http = std::make_unique<ThreadedHttpClient>(queue, UnavailableTransport);
  s.localization = std::make_unique<FileLocalization>(
      config.localizationFile, deviceLanguage,
      OrDefault(config.languageChoiceFile, config.dataFolder, "language.txt"));
  return s;
}

}  // namespace engine
