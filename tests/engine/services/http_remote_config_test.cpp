// Remote configuration fetched over HTTP from a real server on loopback.
#include "engine/services/HttpRemoteConfig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/CurlTransport.h"
#include "engine/services/HttpUrl.h"
#include "engine/services/RemoteConfigDocument.h"
#include "engine/services/ThreadedHttpClient.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using testing_support::LoopbackHttpServer;

const ConfigMap kDefaults = {{"ADS_TIME_LIMIT", std::int64_t{60}}, {"ADS_BANNER_ENABLED", true}};

// A client and a configuration service over it, with frames run by the test.
struct Fixture {
  explicit Fixture(const std::string& url, double timeout = 1.0)
      : http(queue, CurlTransport, {2, 0ms}), config(queue, http, {url, timeout, 64 * 1024}) {}

  // Fetches and runs frames until the fetch ends; counts the frames that ran meanwhile.
  std::optional<FetchOutcome> FetchAndWait() {
    std::optional<FetchOutcome> outcome;
    config.Fetch(0s, [&](FetchOutcome o) { outcome = o; });
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (!outcome && std::chrono::steady_clock::now() < giveUp) {
      queue.RunPending();
      ++frames;
      std::this_thread::sleep_for(1ms);
    }
    return outcome;
  }

  MainThreadQueue queue;
  ThreadedHttpClient http;
  HttpRemoteConfig config;
  int frames = 0;
};

TEST(HttpRemoteConfig, AServedDocumentIsFetchedAndActivated) {
  LoopbackHttpServer server;
  server.SetRoute("/config.json", LoopbackHttpServer::Answer(
                                      200, R"({"ADS_TIME_LIMIT":120,"ADS_BANNER_ENABLED":false})"));
  Fixture f(server.Url("/config.json"));
  f.config.SetDefaults(kDefaults, nullptr);
  testing_support::LogCapture log;
  EXPECT_EQ(f.FetchAndWait(), FetchOutcome::Succeeded);
  EXPECT_EQ(f.config.Info()->lastStatus, FetchStatus::Success);
  EXPECT_EQ(f.config.GetLong("ADS_TIME_LIMIT"), 60);  // fetched, not yet active
  bool activated = false;
  f.config.Activate([&](bool a) { activated = a; });
  f.queue.RunPending();
  EXPECT_TRUE(activated);
  EXPECT_EQ(f.config.GetLong("ADS_TIME_LIMIT"), 120);
  EXPECT_FALSE(f.config.GetBool("ADS_BANNER_ENABLED"));
  EXPECT_EQ(server.Requests().at(0).method, "GET");
  EXPECT_EQ(log.Count("E "), 0);
}

TEST(HttpRemoteConfig, EveryBadServerLeavesTheValuesInForceAndIsLoggedOnce) {
  LoopbackHttpServer server;
  server.SetRoute("/good", LoopbackHttpServer::Answer(200, R"({"ADS_TIME_LIMIT":90})"));
  server.SetRoute("/hang", LoopbackHttpServer::NeverAnswer());
  server.SetRoute("/slow", LoopbackHttpServer::Answer(200, R"({"ADS_TIME_LIMIT":5})", 3000));
  server.SetRoute("/close", LoopbackHttpServer::Close());
  server.SetRoute("/500", LoopbackHttpServer::Answer(500, "oops"));
  server.SetRoute("/big", LoopbackHttpServer::Answer(200, std::string(10 * 1024 * 1024, ' ')));
  server.SetRoute("/invalid", LoopbackHttpServer::Answer(200, R"({"ADS_TIME_LIMIT":)"));
  server.SetRoute("/array", LoopbackHttpServer::Answer(200, "[1,2,3]"));
  server.SetRoute("/deep", LoopbackHttpServer::Answer(200, std::string(1000, '[')));
  struct Case {
    const char* path;
    const char* logged;  // in the one error line
  };
  const std::vector<Case> cases = {
      {"/hang", "imeout"},
      {"/slow", "imeout"},
      {"/close", "failed"},
      {"/500", "HTTP 500"},
      {"/big", "larger than"},
      {"/invalid", "not valid JSON"},
      {"/array", "not a JSON object"},
      {"/deep", "nested deeper than 64 levels"},
      {"/missing", "HTTP 404"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Values activated from a good fetch earlier stay in force, and so do the defaults.
    Fixture f(server.Url("/good"), 0.5);
    f.config.SetDefaults(kDefaults, nullptr);
    ASSERT_EQ(f.FetchAndWait(), FetchOutcome::Succeeded);
    f.config.Activate(nullptr);
    f.queue.RunPending();
    ASSERT_EQ(f.config.GetLong("ADS_TIME_LIMIT"), 90);

    Fixture bad(server.Url(c.path), 0.5);
    bad.config.SetDefaults(kDefaults, nullptr);
    testing_support::LogCapture log;
    EXPECT_EQ(bad.FetchAndWait(), FetchOutcome::Failed);
    EXPECT_GT(bad.frames, 0);  // frames ran while the fetch was out
    bad.config.Activate(nullptr);
    bad.queue.RunPending();
    EXPECT_EQ(bad.config.GetLong("ADS_TIME_LIMIT"), 60);
    EXPECT_TRUE(bad.config.GetBool("ADS_BANNER_ENABLED"));
    EXPECT_EQ(bad.config.Info()->lastStatus, FetchStatus::Failure);
    EXPECT_EQ(bad.config.Info()->failureReason, FetchFailureReason::Error);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(c.logged), std::string::npos) << log.Lines()[0];
    EXPECT_EQ(log.Lines()[0].rfind("E ", 0), 0u);
  }
}

TEST(HttpRemoteConfig, ASlowAnswerWithinTheTimeOutArrivesWhileFramesGoOn) {
  LoopbackHttpServer server;
  server.SetRoute("/config", LoopbackHttpServer::Answer(200, R"({"ADS_TIME_LIMIT":75})", 300));
  Fixture f(server.Url("/config"), 5.0);
  f.config.SetDefaults(kDefaults, nullptr);
  EXPECT_EQ(f.FetchAndWait(), FetchOutcome::Succeeded);
  EXPECT_GT(f.frames, 10);  // frames ran during the 300 ms the server took
  f.config.Activate(nullptr);
  f.queue.RunPending();
  EXPECT_EQ(f.config.GetLong("ADS_TIME_LIMIT"), 75);
}

TEST(HttpRemoteConfig, TooManyRequestsThrottlesLaterFetchesWithoutAskingTheServer) {
  LoopbackHttpServer server;
  server.SetRoute("/config", LoopbackHttpServer::Answer(429, ""));
  Fixture f(server.Url("/config"));
  EXPECT_EQ(f.FetchAndWait(), FetchOutcome::Failed);
  EXPECT_EQ(f.config.Info()->failureReason, FetchFailureReason::Throttled);
  EXPECT_GT(f.config.Info()->throttledEnd, std::chrono::system_clock::now());
  EXPECT_EQ(f.FetchAndWait(), FetchOutcome::Failed);
  EXPECT_EQ(f.config.Info()->failureReason, FetchFailureReason::Throttled);
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(HttpRemoteConfig, NoAddressFailsAtOnceAndAFetchUnderWayServesASecondCall) {
  Fixture none("");
  testing_support::LogCapture log;
  EXPECT_EQ(none.FetchAndWait(), FetchOutcome::Failed);
  EXPECT_EQ(log.Count("no server address"), 1);

  LoopbackHttpServer server;
  server.SetRoute("/config", LoopbackHttpServer::Answer(200, "{}", 100));
  Fixture f(server.Url("/config"));
  std::vector<FetchOutcome> outcomes;
  f.config.Fetch(0s, [&](FetchOutcome o) { outcomes.push_back(o); });
  EXPECT_EQ(f.FetchAndWait(), FetchOutcome::Succeeded);
  f.queue.RunPending();
  EXPECT_EQ(outcomes, std::vector<FetchOutcome>{FetchOutcome::Succeeded});
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(RemoteConfigDocument, ReadsValuesByTypeAndRefusesWhatIsNotAConfiguration) {
  std::string error;
  auto values = ParseConfigDocument(R"({"a":1,"b":2.5,"c":true,"d":"x","e":[1,{"f":"]"}]})", error);
  ASSERT_TRUE(values);
  EXPECT_EQ(std::get<std::int64_t>(values->at("a")), 1);
  EXPECT_EQ(std::get<double>(values->at("b")), 2.5);
  EXPECT_EQ(std::get<bool>(values->at("c")), true);
  EXPECT_EQ(std::get<std::string>(values->at("d")), "x");
  EXPECT_EQ(std::get<std::string>(values->at("e")), R"([1,{"f":"]"}])");
  for (const std::string& text :
       {std::string(""), std::string("null"), std::string("\"x\""), std::string(40, '{'),
        std::string("{\"a\":") + std::string(50, '[')}) {
    EXPECT_FALSE(ParseConfigDocument(text, error)) << text;
  }
  // Brackets inside strings are not nesting.
  EXPECT_TRUE(ParseConfigDocument("{\"a\":\"" + std::string(100, '[') + "\"}", error));
}

TEST(HttpUrl, AcceptsOnlyPlainHttpAddressesAndLogsThemWithoutSecrets) {
  struct Case {
    const char* url;
    bool ok;
    const char* forLog;
  };
  const std::vector<Case> cases = {
      {"https://log.example.com", true, "https://log.example.com"},
      {"http://127.0.0.1:8080/config.json", true, "http://127.0.0.1:8080/config.json"},
      {"HTTPS://Host/x?key=secret#frag", true, "HTTPS://Host/x"},
      {"https://user:pass@host/path", true, "https://host/path"},
      {"http://[::1]:80/", true, "http://[::1]:80/"},
      {"ftp://host/", false, "ftp://host/"},
      {"file:///etc/passwd", false, "file:///etc/passwd"},
      {"https://", false, "https://"},
      {"https://:80/", false, "https://:80/"},
      {"https://host:/", false, "https://host:/"},
      {"https://host:99999/", false, "https://host:99999/"},
      {"https://host:8a/", false, "https://host:8a/"},
      {"https://ho st/", false, "https://ho st/"},
      {"https://host/\n", false, "https://host/\n"},
      {"https://h\xc3\xa9st/", false, "https://h\xc3\xa9st/"},
      {"log.example.com", false, "log.example.com"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(IsHttpUrl(c.url), c.ok);
    EXPECT_EQ(UrlForLog(c.url), c.forLog);
  }
}

}  // namespace
}  // namespace engine
