/*
 * Runs the start-up coroutine of ConfigManager to its end and checks the fields it leaves, the
 * calls the remote configuration service received and the lines logged. A test builds its world,
 * scripts or replaces the service, takes the manager and only then drives the sequence through
 * RunInit, because the service must be in place before the fetch goes out. Most tests use the
 * in-memory fake; HttpWorld swaps in the HTTP service against a loopback server, and the last test
 * uses a service that gives no answer.
 */
#include "services/ConfigManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ServiceWorld.h"
#include "engine/services/CurlTransport.h"
#include "engine/services/HttpRemoteConfig.h"
#include "engine/services/ThreadedHttpClient.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"

namespace services {
namespace {

using namespace std::chrono_literals;
using testing::ServiceWorld;
using testing_support::LogCapture;
using testing_support::LoopbackHttpServer;

// Runs InitAsync to its end; returns the frames it took.
int RunInit(ServiceWorld& w, ConfigManager& cm) {
  // The sequence advances as the world's frames run, so they are pumped here until it has ended.
  // FramesUntil also returns after its 20 s limit, so a sequence that hangs shows up in the
  // caller's expectations and not as a stuck test.
  engine::SequenceId id = cm.StartSequence(cm.InitAsync());
  return w.FramesUntil([&] { return !cm.IsSequenceRunning(id); });
}

// The ConfigManager lines of the log, in order.
std::vector<std::string> Trace(const LogCapture& log) {
  std::vector<std::string> out;
  // rfind with position 0 matches only at the start, so this keeps the lines beginning with "E "
  // and strips that mark. Lines with "Remote config:" are dropped; "Remote config fetched" has no
  // colon and stays.
  for (const auto& l : log.Lines())
    if (l.rfind("E ", 0) == 0 && l.find("Remote config:") == std::string::npos)
      out.push_back(l.substr(2));
  return out;
}

TEST(ConfigManager, RegistersItsDefaultsAndTakesTheServersValues) {
  ServiceWorld w;
  w.fakes.remoteConfig->SetServerValues(
      {{"ADS_TIME_LIMIT", std::int64_t{120}}, {"ADS_BANNER_ENABLED", false}});
  ConfigManager& cm = ConfigManager::Instance();
  LogCapture log;
  RunInit(w, cm);

  const engine::ConfigMap& defaults = w.fakes.remoteConfig->Defaults();
  EXPECT_EQ(defaults.size(), 13u);
  EXPECT_EQ(std::get<std::int64_t>(defaults.at("ADS_TIME_LIMIT")), 60);
  EXPECT_EQ(std::get<bool>(defaults.at("ADS_MREC_ENABLED")), true);
  // AB_GROUP is neither registered nor sent by the server, so the "Default" expected below is a
  // value the manager holds by itself.
  EXPECT_FALSE(defaults.contains("AB_GROUP"));
  EXPECT_EQ(w.fakes.remoteConfig->FetchCalls(), std::vector<std::chrono::seconds>{0s});
  EXPECT_EQ(cm.ADS_TIME_LIMIT, 120);
  EXPECT_FALSE(cm.ADS_BANNER_ENABLED);
  EXPECT_EQ(cm.ADS_PLAY_COUNT_LIMIT, 3);
  EXPECT_EQ(cm.AB_GROUP, "Default");
  const auto trace = Trace(log);
  ASSERT_EQ(trace.size(), 3u);
  EXPECT_EQ(trace[0], "Fetch completed successfully!");
  // The line goes on with a fetch time that differs between runs, so only its beginning is
  // compared.
  EXPECT_EQ(trace[1].rfind("Remote data loaded and ready (last fetch time ", 0), 0u);
  EXPECT_EQ(trace[2], "Remote config fetched");
}

TEST(ConfigManager, AFetchThatFailsIsThrottledOrIsCancelledLeavesTheDefaults) {
  struct Case {
    const char* name;
    std::function<void(engine::FakeRemoteConfig&)> script;
    std::vector<std::string> trace;
  };
  const std::vector<Case> cases = {
      {"no network",
       [](auto& rc) { rc.SetFetchOutcome(engine::FetchOutcome::Failed); },
       {"Fetch encountered an error.", "Fetch failed for unknown reason", "Remote config fetched"}},
      {"throttled",
       [](auto& rc) {
         // This is midnight in UTC, so the expected text does not depend on the machine's time
         // zone.
         rc.SetThrottledUntil(std::chrono::system_clock::from_time_t(1767225600));  // 2026-01-01
       },
       {"Fetch encountered an error.", "Fetch throttled until 2026-01-01 00:00:00",
        "Remote config fetched"}},
      {"cancelled",
       [](auto& rc) { rc.SetFetchOutcome(engine::FetchOutcome::Cancelled); },
       {"Fetch canceled.", "Remote config: the fetch information is missing",
        "Remote config fetched"}},
      {"failed without a reason",
       [](auto& rc) {
         rc.SetFetchOutcome(engine::FetchOutcome::Cancelled);
         rc.SetInfo(engine::FetchInfo{
             engine::FetchStatus::Failure, engine::FetchFailureReason::None, {}, {}});
       },
       {"Fetch canceled.", "Remote config fetched"}},
      {"still pending",
       [](auto& rc) {
         // A default-constructed FetchInfo reads as a fetch still under way, which gives the
         // "still pending" line.
         rc.SetFetchOutcome(engine::FetchOutcome::Cancelled);
         rc.SetInfo(engine::FetchInfo{});
       },
       {"Fetch canceled.", "Latest Fetch call still pending.", "Remote config fetched"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServiceWorld w;
    // 120 is on offer in each case, so the 60 below shows that nothing from the server reached the
    // field.
    w.fakes.remoteConfig->SetServerValues({{"ADS_TIME_LIMIT", std::int64_t{120}}});
    c.script(*w.fakes.remoteConfig);
    ConfigManager& cm = ConfigManager::Instance();
    LogCapture log;
    RunInit(w, cm);
    std::vector<std::string> trace;
    // The whole log is compared, not Trace(), since the cancelled case expects a "Remote config:"
    // line that Trace() would drop.
    for (const auto& l : log.Lines()) trace.push_back(l.substr(2));
    EXPECT_EQ(trace, c.trace);
    EXPECT_EQ(cm.ADS_TIME_LIMIT, 60);
    EXPECT_EQ(w.fakes.remoteConfig->ActivateCalls(), 0);
  }
}

TEST(ConfigManager, ServerNumbersOutsideTheFieldsRangeAreKeptWithinIt) {
  ServiceWorld w;
  // 2^40 does not fit a 32-bit int, and cutting it to its low 32 bits would give 0. The expected
  // values are the nearest ends of the range instead.
  w.fakes.remoteConfig->SetServerValues({{"ADS_TIME_LIMIT", std::int64_t{1} << 40},
                                         {"ADS_LAUNCH_TIME_LIMIT", -(std::int64_t{1} << 40)}});
  ConfigManager& cm = ConfigManager::Instance();
  RunInit(w, cm);
  EXPECT_EQ(cm.ADS_TIME_LIMIT, 2147483647);
  EXPECT_EQ(cm.ADS_LAUNCH_TIME_LIMIT, -2147483647 - 1);
}

// The desktop configuration service over real HTTP, installed in place of the fake.
struct HttpWorld : ServiceWorld {
  explicit HttpWorld(const std::string& url) {
    auto http = std::make_unique<engine::ThreadedHttpClient>(
        *fakes.services.mainThread, engine::CurlTransport, engine::HttpClientOptions{2, 0ms});
    fakes.services.remoteConfig = std::make_unique<engine::HttpRemoteConfig>(
        *fakes.services.mainThread, *http, engine::HttpRemoteConfigOptions{url, 0.5, 64 * 1024});
    // Moving the unique_ptr leaves the client object where it is, so the reference given to the
    // service above stays valid.
    client = std::move(http);
  }
  // The service goes first because it was built on a reference to the client. Without this body,
  // the client member would be destroyed before the base class that owns the service.
  ~HttpWorld() {
    fakes.services.remoteConfig.reset();
    client.reset();
  }
  std::unique_ptr<engine::ThreadedHttpClient> client;
};

TEST(ConfigManager, AgainstARealServerPlayGoesOnTheDefaultsStayAndEachOutcomeIsLoggedOnce) {
  LoopbackHttpServer server;
  server.SetRoute("/hang", LoopbackHttpServer::NeverAnswer());
  server.SetRoute("/slow", LoopbackHttpServer::Answer(200, R"({"ADS_TIME_LIMIT":5})", 2000));
  server.SetRoute("/close", LoopbackHttpServer::Close());
  server.SetRoute("/500", LoopbackHttpServer::Answer(500, ""));
  server.SetRoute("/big", LoopbackHttpServer::Answer(200, std::string(10 << 20, '1')));
  // The closing brace is missing. Like the 5 in the /slow body, this 5 must not reach the field.
  server.SetRoute("/invalid", LoopbackHttpServer::Answer(200, "{\"ADS_TIME_LIMIT\": 5"));
  server.SetRoute("/good", LoopbackHttpServer::Answer(200, R"({"ADS_TIME_LIMIT":90})"));
  for (const char* path : {"/hang", "/slow", "/close", "/500", "/big", "/invalid"}) {
    SCOPED_TRACE(path);
    HttpWorld w(server.Url(path));
    ConfigManager& cm = ConfigManager::Instance();
    LogCapture log;
    const int frames = RunInit(w, cm);
    EXPECT_GT(frames, 1);  // the frames went on while the fetch was out
    EXPECT_EQ(cm.ADS_TIME_LIMIT, 60);
    EXPECT_EQ(log.Count("Fetch encountered an error."), 1);
    EXPECT_EQ(log.Count("Fetch failed for unknown reason"), 1);
    EXPECT_EQ(log.Count("Remote config: fetch from"), 1);  // why, once
    EXPECT_EQ(log.Count("Remote config fetched"), 1);
  }
  // The same set-up with a good answer delivers its value, so the failures above come from the
  // routes and not from HttpWorld.
  HttpWorld w(server.Url("/good"));
  ConfigManager& cm = ConfigManager::Instance();
  RunInit(w, cm);
  EXPECT_EQ(cm.ADS_TIME_LIMIT, 90);
}

TEST(ConfigManager, AServiceThatNeverAnswersHoldsTheStartUpOnlyForTheWaitLimit) {
  ServiceWorld w;
  // A fetch whose answer never comes.
  struct Silent : engine::FakeRemoteConfig {
    using FakeRemoteConfig::FakeRemoteConfig;
    void Fetch(std::chrono::seconds, std::function<void(engine::FetchOutcome)>) override {}
  };
  w.fakes.services.remoteConfig = std::make_unique<Silent>(*w.fakes.services.mainThread);
  ConfigManager& cm = ConfigManager::Instance();
  // Set before the sequence starts, and far below the 20 s after which FramesUntil gives up. When
  // it passes, the manager logs the same line as for a cancelled fetch.
  cm.fetchWaitLimit = 50ms;
  LogCapture log;
  RunInit(w, cm);
  EXPECT_EQ(log.Count("Fetch canceled."), 1);
  EXPECT_EQ(log.Count("Remote config fetched"), 1);
  EXPECT_EQ(cm.ADS_TIME_LIMIT, 60);
}

}  // namespace
}  // namespace services
