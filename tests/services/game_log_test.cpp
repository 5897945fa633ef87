/*
 * Checks the game's play and first-open reports from the JSON text to the bytes a server receives.
 * The payload builders are first called directly with a fixed device; then PlayLog and
 * LogFirstOpen run in a LogWorld, where they read the device, settings and game data of the
 * current world and the fake client records the requests. The last test replaces that client with
 * a threaded one and reads the bodies back from a loopback server. DecodeBody undoes the encoding
 * for both kinds of client.
 */
#include "services/GameLogClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ServiceWorld.h"
#include "engine/services/CurlTransport.h"
#include "engine/services/FormEncoding.h"
#include "engine/services/ThreadedHttpClient.h"
#include "services/ServiceSettings.h"
#include "support/LoopbackHttpServer.h"
#include "util/JsonHelper.h"
#include "util/KestoUtil.h"

namespace services {
namespace {

using namespace std::chrono_literals;
using testing::ServiceWorld;
using testing_support::LoopbackHttpServer;

// Upper case and hyphens are there on purpose: the payloads must carry the id in lower case
// without hyphens.
const GameLogDevice kDevice{"com.volley.game", "1.0.0", "6F9619FF-8B86-D011-B42D-00C04FC964FF"};

// What a server does with the body: form-decode, Base64-decode, read as UTF-8.
std::string DecodeBody(const std::string& body) {
  // EXPECT_EQ does not stop the function, so a body without "params" still returns. Both fallback
  // texts differ from any expected JSON, so the caller's comparison fails as well.
  const engine::HttpForm form = engine::DecodeForm(body);
  EXPECT_EQ(form.size(), 1u);
  auto it = form.find("params");
  if (it == form.end()) return "";
  return util::KestoUtil::DecodeBase64(it->second).value_or("<not Base64>");
}

TEST(GameLog, PayloadsAreCompactJsonInTheirOrder) {
  EXPECT_EQ(GameLogDeviceId("6F9619FF-8B86-D011-B42D-00C04FC964FF"),
            "6f9619ff8b86d011b42d00c04fc964ff");
  EXPECT_EQ(GameLogDeviceId("---"), "");
  EXPECT_EQ(PlayLogJson(kDevice, 12, 3, true),
            R"({"bundleId":"com.volley.game","appVersion":"1.0.0",)"
            R"("deviceId":"6f9619ff8b86d011b42d00c04fc964ff","stage":12,"score":3,"isWin":1})");
  EXPECT_TRUE(PlayLogJson(kDevice, 5, 0, false).ends_with(R"(,"stage":5,"score":0,"isWin":0})"));
  EXPECT_EQ(FirstOpenLogJson(kDevice, "Default"),
            R"({"bundleId":"com.volley.game","appVersion":"1.0.0",)"
            R"("deviceId":"6f9619ff8b86d011b42d00c04fc964ff","testGroup":"Default"})");
  // A device id that is not UTF-8 does not stop the log.
  EXPECT_NE(FirstOpenLogJson({"a", "b", "\xff"}, "x").find("\"deviceId\":\""), std::string::npos);

  // The base ends in a slash and the path starts with one; the joined URL must have just one. The
  // 12 bytes of the payload become 16 Base64 characters with no padding.
  const engine::HttpRequest r =
      GameLogRequest("https://log.example/", "/Analytics/logPlay", R"({"stage":12})");
  EXPECT_EQ(r.url, "https://log.example/Analytics/logPlay");
  EXPECT_EQ(r.form, (engine::HttpForm{{"params", "eyJzdGFnZSI6MTJ9"}}));
  EXPECT_EQ(r.timeoutSeconds, 60);
  EXPECT_EQ(r.method, engine::HttpMethod::Post);
}

// A phone with a log server set, so that reports are sent; the tests of refused reports each
// change one of these conditions. The id "AB-CD" arrives as "abcd".
struct LogWorld : ServiceWorld {
  LogWorld() {
    auto& device = fakes.native->Device();
    device.applicationId = "com.volley.game";
    device.applicationVersion = "2.1";
    device.deviceUniqueId = "AB-CD";
    device.isMobile = true;
    world.Ext<ServiceSettings>().logServerUrl = "https://log.example";
  }
  // Encodes the recorded form and decodes it again, so the fake's requests pass through the same
  // DecodeBody as real bodies. at() throws if there is no such request.
  std::string SentJson(std::size_t i) const {
    return DecodeBody(engine::EncodeForm(fakes.http->Requests().at(i).form));
  }
};

TEST(GameLog, PlayLogReportsTheBestStarsOfAWinAndZeroForALoss) {
  LogWorld w;
  auto& gd = profile::GameData::Instance();
  gd.NowStage = 4;
  gd.MaxPoint = 100;
  // The stars come from the points, so both values are set before SetStageScore: 100 of 100 gives
  // three.
  gd.NowPoint = 100;
  gd.SetStageScore(4);  // three stars from an earlier win
  ASSERT_EQ(gd.GetStageScore(4), 3);

  gd.NowPoint = 70;  // a weaker win: the best stays 3
  EXPECT_TRUE(PlayLog(true));
  // The stored best is still 3 here, yet a loss must report 0.
  EXPECT_TRUE(PlayLog(false));
  ASSERT_EQ(w.fakes.http->Requests().size(), 2u);
  EXPECT_EQ(w.fakes.http->Requests()[0].url, "https://log.example/Analytics/logPlay");
  const std::string head = R"({"bundleId":"com.volley.game","appVersion":"2.1","deviceId":"abcd",)";
  EXPECT_EQ(w.SentJson(0), head + R"("stage":4,"score":3,"isWin":1})");
  EXPECT_EQ(w.SentJson(1), head + R"("stage":4,"score":0,"isWin":0})");
}

TEST(GameLog, NothingIsSentWithoutNetworkAServerOrFromAToolsDesktop) {
  {
    LogWorld w;
    w.fakes.native->Device().networkReachable = false;
    EXPECT_FALSE(PlayLog(true));
    EXPECT_FALSE(LogFirstOpen());
    EXPECT_TRUE(w.fakes.http->Requests().empty());
  }
  {
    LogWorld w;
    w.world.Ext<ServiceSettings>().logServerUrl = "";
    EXPECT_FALSE(PlayLog(false));
    EXPECT_TRUE(w.fakes.http->Requests().empty());
  }
  {
    LogWorld w;
    w.fakes.native->Device().isMobile = false;
    EXPECT_FALSE(LogFirstOpen());
    // The same world now sends, and the single request counted below shows that the refused call
    // left nothing behind.
    w.world.Ext<ServiceSettings>().desktopIsPlayerDevice = true;  // the desktop program
    EXPECT_TRUE(LogFirstOpen());
    ASSERT_EQ(w.fakes.http->Requests().size(), 1u);
    EXPECT_EQ(w.fakes.http->Requests()[0].url, "https://log.example/Analytics/logFirstOpen");
    EXPECT_EQ(w.SentJson(0),
              R"({"bundleId":"com.volley.game","appVersion":"2.1","deviceId":"abcd",)"
              R"("testGroup":"Default"})");
  }
}

TEST(GameLog, TheBodyAsReceivedByTheServerDecodesToThePayloadExactly) {
  LoopbackHttpServer server;
  server.SetDefaultRoute(LoopbackHttpServer::Answer(200, ""));
  LogWorld w;
  // Only the ASCII letters are lowered and the hyphens removed: "Ünï-Cödé-ID" becomes "Ünïcödéid",
  // with the "Ü" kept.
  w.fakes.native->Device().deviceUniqueId = "Ünï-Cödé-ID";
  w.world.Ext<ServiceSettings>().logServerUrl = server.Url();
  auto http = std::make_unique<engine::ThreadedHttpClient>(
      *w.fakes.services.mainThread, engine::CurlTransport, engine::HttpClientOptions{1, 5s});
  // Must be in place before the two calls below, which would otherwise go to the fake.
  w.fakes.services.http = std::move(http);
  auto& gd = profile::GameData::Instance();
  gd.NowStage = 12;
  EXPECT_TRUE(PlayLog(false));
  EXPECT_TRUE(LogFirstOpen());
  // No frame runs in this test, so the requests have to leave without the main thread's help. The
  // assertion also guards got[0] and got[1] below.
  ASSERT_TRUE(server.WaitForRequests(2, 20s));
  // Destroys the client while the main-thread object it was given still exists.
  w.fakes.services.http.reset();

  const auto got = server.Requests();
  const std::string head =
      "{\"bundleId\":\"com.volley.game\",\"appVersion\":\"2.1\",\"deviceId\":\"Ünïcödéid\",";
  for (const auto& r : got) {
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(r.body.find_first_of("+/="), r.body.find('='));  // only the one "="
  }
  std::vector<std::string> sent = {got[0].path + " " + DecodeBody(got[0].body),
                                   got[1].path + " " + DecodeBody(got[1].body)};
  // The order of arrival is not relied on: sorting puts logFirstOpen first, since "F" comes before
  // "P".
  std::sort(sent.begin(), sent.end());
  EXPECT_EQ(sent[0], "/Analytics/logFirstOpen " + head + "\"testGroup\":\"Default\"}");
  EXPECT_EQ(sent[1], "/Analytics/logPlay " + head + "\"stage\":12,\"score\":0,\"isWin\":0}");
}

}  // namespace
}  // namespace services
