// The services' start-up as the Splash scene runs it, over the fakes and over the desktop
// services against a real server on loopback.
#include "services/StartUpServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "ServiceWorld.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/DesktopServices.h"
#include "engine/services/FormEncoding.h"
#include "services/ConfigManager.h"
#include "services/GameCenterManager.h"
#include "services/GameLogClient.h"
#include "services/NotificationManager.h"
#include "services/ServiceSettings.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "util/KestoUtil.h"

namespace services {
namespace {

using namespace std::chrono_literals;
using engine::AnalyticsRecord;
using testing::ServiceWorld;
using testing_support::LogCapture;
using testing_support::LoopbackHttpServer;

StartUpServices* StartUp(engine::World& world) {
  return world.SceneRoot().CreateChild("StartUp")->AddComponent<StartUpServices>();
}

std::vector<std::string> ProgressLines(const LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& l : log.Lines())
    if (l.ends_with(" Loaded") || l.ends_with(" Load Begin")) out.push_back(l);
  return out;
}

TEST(StartUpServices, TheFirstStartRecordsTheFirstOpenAndLaterStartsDoNot) {
  ServiceWorld w;
  w.fakes.native->Device().isMobile = true;
  w.fakes.native->Device().localeCountryCode = "KR";
  w.fakes.native->Device().systemLanguage = "Korean";
  w.fakes.localization->SetText("Title", "English", "Volley");
  w.fakes.localization->SetText("Title", "Korean", "발리");
  w.fakes.localization->SetDeviceLanguage("Korean");
  w.world.Ext<ServiceSettings>().logServerUrl = "https://log.example";
  LogCapture log;
  StartUpServices* first = StartUp(w.world);
  w.FramesUntil([&] { return first->Finished(); });
  ASSERT_TRUE(first->Finished());

  EXPECT_EQ(w.store.GetInt("LAUNCH_COUNT", 0), 1);
  const std::string firstOpen = w.store.GetString("FirstOpen", "");
  ASSERT_FALSE(firstOpen.empty());
  EXPECT_TRUE(std::all_of(firstOpen.begin(), firstOpen.end(), ::isdigit));
  EXPECT_GT(std::stoll(firstOpen), 638000000000000000LL);  // after 2022, in 100-ns ticks
  auto& analytics = *w.fakes.analytics;
  EXPECT_EQ(analytics.UserProperty("LaunchCount"), "1");
  EXPECT_EQ(analytics.UserProperty("Language"), "Korean");
  EXPECT_EQ(analytics.UserProperty("Locale"), "KR");
  EXPECT_EQ(analytics.UserProperty("FirstOpenDate")->size(), 8u);
  EXPECT_EQ(analytics.Count(AnalyticsRecord::Kind::ScreenView, "screen_view"), 1u);
  EXPECT_EQ(w.fakes.localization->CurrentLanguage(), "Korean");
  ASSERT_EQ(w.fakes.http->Requests().size(), 1u);
  EXPECT_EQ(w.fakes.http->Requests()[0].url, "https://log.example/Analytics/logFirstOpen");
  EXPECT_TRUE(GameCenterManager::Live());
  EXPECT_EQ(w.fakes.leaderboard->SignInCalls(), 1);
  EXPECT_EQ(ProgressLines(log), (std::vector<std::string>{
                                    "E ConfigManager Load Begin", "E ConfigManager Loaded",
                                    "E GameCenterManager Loaded", "E NotificationManager Loaded"}));

  // Entered again (the Splash fall-back): the launch count rises, the first open stays.
  analytics.Clear();
  StartUpServices* again = StartUp(w.world);
  w.FramesUntil([&] { return again->Finished(); });
  EXPECT_EQ(w.store.GetInt("LAUNCH_COUNT", 0), 2);
  EXPECT_EQ(w.store.GetString("FirstOpen", ""), firstOpen);
  EXPECT_EQ(analytics.UserProperty("LaunchCount"), "2");
  EXPECT_FALSE(analytics.UserProperty("FirstOpenDate"));
  EXPECT_EQ(w.fakes.http->Requests().size(), 1u);
}

TEST(StartUpServices, UnavailableDependenciesSkipTheBookkeepingAndTheConfiguration) {
  ServiceWorld w;
  w.fakes.remoteConfig->SetDependencyStatus(engine::DependencyStatus::UnavailableUpdateRequired);
  LogCapture log;
  StartUpServices* s = StartUp(w.world);
  w.FramesUntil([&] { return s->Finished(); });
  EXPECT_EQ(log.Count("E Could not resolve all service dependencies: UnavailableUpdateRequired"),
            1);
  EXPECT_TRUE(w.fakes.remoteConfig->FetchCalls().empty());
  EXPECT_FALSE(w.fakes.analytics->UserProperty("LaunchCount"));
  EXPECT_EQ(w.store.GetString("FirstOpen", ""), "");
  EXPECT_EQ(ConfigManager::Instance().ADS_TIME_LIMIT, 60);
  EXPECT_EQ(ProgressLines(log), (std::vector<std::string>{"E GameCenterManager Loaded",
                                                          "E NotificationManager Loaded"}));
}

// The desktop services, with HTTP to a loopback server, a fresh data folder and the
// program's settings.
struct DesktopWorld {
  explicit DesktopWorld(const std::string& configUrl, const std::string& logUrl) {
    dir = std::filesystem::path(::testing::TempDir()) / "volley_desktop_start_up";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    profile::GameData::SetStore(world, &store);
    engine::DesktopServiceConfig config;
    config.dataFolder = dir;
    config.remoteConfigUrl = configUrl;
    config.remoteConfigTimeoutSeconds = 0.5;
    config.launch = [](const std::vector<std::string>&) { return false; };
    engine::Platform::Install(
        std::make_unique<engine::Services>(engine::MakeDesktopServices(config)), world);
    auto& settings = world.Ext<ServiceSettings>();
    settings.logServerUrl = logUrl;
    settings.dataFolder = dir;
    settings.desktopIsPlayerDevice = true;
  }
  ~DesktopWorld() {
    engine::Platform::Uninstall(world);
    std::filesystem::remove_all(dir);
  }
  engine::Services& services() { return engine::Platform::Of(world); }
  int FramesUntil(const std::function<bool()>& done) {
    int frames = 0;
    const auto giveUp = std::chrono::steady_clock::now() + 30s;
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
      world.RunFrame(1.0 / 60, {});
      ++frames;
      std::this_thread::sleep_for(1ms);
    }
    return frames;
  }

  std::filesystem::path dir;
  engine::MemoryPreferenceStore store;
  engine::World world;
  engine::World::Scope scope{world};
};

TEST(StartUpServices, OnTheDesktopAHangingServerHoldsNothingAndNoSecretIsLogged) {
  LoopbackHttpServer server;
  server.SetDefaultRoute(LoopbackHttpServer::NeverAnswer());
  LogCapture log;
  std::string token;
  {
    DesktopWorld w(server.Url("/config.json?key=CONFIG-SECRET"),
                   "https://user:LOG-SECRET@127.0.0.1:" + std::to_string(server.Port()));
    w.services().ads->Initialise({"SDK-KEY-SECRET", "0123456789abcdef"});
    StartUpServices* s = StartUp(w.world);
    const int frames = w.FramesUntil([&] { return s->Finished(); });
    ASSERT_TRUE(s->Finished());
    EXPECT_GT(frames, 10);  // frames ran all along while the server held the requests
    EXPECT_EQ(ConfigManager::Instance().ADS_TIME_LIMIT, 60);
    EXPECT_EQ(log.Count("Fetch encountered an error."), 1);
    EXPECT_EQ(log.Count("Remote config: fetch from http://127.0.0.1"), 1);

    NotificationManager::Instance().SetNotification(true);
    w.services().push->GetToken([&](const engine::PushResult& r) { token = r.token; });
    w.FramesUntil([&] { return !token.empty() && !NotificationManager::Instance().IsWorking(); });
    GameCenterManager::Instance().ShowLeaderBoard();
    int more = 0;
    w.FramesUntil([&] { return ++more > 5; });
  }
  ASSERT_EQ(token.size(), 32u);
  EXPECT_EQ(log.Count("GetToken Success"), 1);
  for (const auto& line : log.Lines()) {
    for (const std::string& secret : {std::string("SDK-KEY-SECRET"), std::string("CONFIG-SECRET"),
                                      std::string("LOG-SECRET"), token})
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace services
