// The push registration, leaderboard, native-bridge and web-request managers over the
// fake services.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ServiceWorld.h"
#include "engine/prefs/PreferenceStore.h"
#include "services/GameCenterManager.h"
#include "services/KestoNative.h"
#include "services/KestoWebRequest.h"
#include "services/NotificationManager.h"
#include "services/ServiceSettings.h"
#include "support/LogCapture.h"
#include "util/StringHelper.h"

namespace services {
namespace {

using testing::ServiceWorld;
using testing_support::LogCapture;

std::vector<std::string> Texts(const LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& l : log.Lines()) out.push_back(l);
  return out;
}

TEST(NotificationManager, TogglingLogsBothStepsAndRunsDone) {
  ServiceWorld w;
  w.fakes.push->SetToken("secret-token-123");
  NotificationManager& nm = NotificationManager::Instance();
  nm.Init();
  int done = 0;
  LogCapture log;
  nm.SetNotification(true, [&] { ++done; });
  EXPECT_TRUE(nm.IsWorking());
  w.Frames(3);
  EXPECT_FALSE(nm.IsWorking());
  EXPECT_EQ(done, 1);
  EXPECT_EQ(w.fakes.push->AutoRegistration(), true);
  nm.SetNotification(false, [&] { ++done; });
  w.Frames(3);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(w.fakes.push->AutoRegistration(), false);
  EXPECT_EQ(w.fakes.push->DeleteTokenCalls(), 1);
  EXPECT_EQ(Texts(log), (std::vector<std::string>{"I GetToken Start", "I GetToken Success",
                                                  "I DeleteToken Start", "I DeleteToken Success"}));
}

TEST(NotificationManager, AFailedRequestIsLoggedEndsWithoutDoneAndFreesTheManager) {
  ServiceWorld w;
  w.fakes.push->SetGetTokenError("SERVICE_NOT_AVAILABLE");
  NotificationManager& nm = NotificationManager::Instance();
  int done = 0;
  LogCapture log;
  nm.SetNotification(true, [&] { ++done; });
  w.Frames(3);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(nm.IsWorking());
  EXPECT_EQ(log.Count("E GetToken failed: SERVICE_NOT_AVAILABLE"), 1);
  EXPECT_EQ(log.Count("GetToken Success"), 0);
}

TEST(NotificationManager, EventsAreLoggedAndTheTokenNeverIs) {
  ServiceWorld w;
  NotificationManager& nm = NotificationManager::Instance();
  nm.Init();
  nm.Init();  // once only
  LogCapture log;
  w.fakes.push->EmitToken("secret-token-123");
  w.fakes.push->EmitToken("");
  w.fakes.push->EmitMessage({"sender", engine::PushNotification{"Free coins", "Come back!"}});
  w.fakes.push->EmitMessage({"sender", std::nullopt});
  w.Frames(1);
  EXPECT_EQ(Texts(log),
            (std::vector<std::string>{
                "I Push: a registration token was received",
                "E Push: the received registration token is missing",
                "I Received a new message [From: sender, Title: Free coins, Body: Come back!]",
                "E Push: the received message is not valid"}));
  for (const auto& line : log.Lines()) EXPECT_EQ(line.find("secret-token"), std::string::npos);
}

TEST(GameCenterManager, SignInDeclinedAtFirstStartThenAcceptedFromTheOptions) {
  ServiceWorld w;
  w.fakes.leaderboard->SetSignInResult(false);
  GameCenterManager::Instance().Touch();
  w.Frames(2);
  EXPECT_EQ(w.fakes.leaderboard->ActivateCalls(), 1);
  EXPECT_EQ(w.fakes.leaderboard->SignInCalls(), 1);
  EXPECT_EQ(w.store.GetInt("GameCenterFail", 0), 1);

  // The next start does not ask.
  GameCenterManager::Instance().GetNode()->Destroy();
  w.Frames(1);
  GameCenterManager::Instance().Touch();
  w.Frames(2);
  EXPECT_EQ(w.fakes.leaderboard->ActivateCalls(), 2);
  EXPECT_EQ(w.fakes.leaderboard->SignInCalls(), 1);

  // Winning while signed out reports nothing.
  auto& gd = profile::GameData::Instance();
  gd.NowStage = 1;
  gd.MaxPoint = 10;
  gd.NowPoint = 10;
  gd.SetStageScore(1);
  EXPECT_TRUE(w.fakes.leaderboard->Reports().empty());
  w.fakes.leaderboard->SetSignInResult(true);

  // Opening the leaderboard from the options asks again; accepted, it shows the board.
  LogCapture log;
  GameCenterManager::Instance().ShowLeaderBoard();
  w.Frames(1);
  EXPECT_EQ(w.fakes.leaderboard->SignInCalls(), 2);
  EXPECT_EQ(w.store.GetInt("GameCenterFail", 1), 0);
  EXPECT_EQ(w.fakes.leaderboard->BoardsShown(),
            std::vector<std::string>{ServiceSettings::Current().leaderboardId});
  EXPECT_EQ(Texts(log), (std::vector<std::string>{"I Social not authenticated",
                                                  "I Authenticated, checking achievements"}));
}

TEST(GameCenterManager, ReportsTheStagesWithStarsOnlyWhileSignedIn) {
  ServiceWorld w;
  GameCenterManager& gc = GameCenterManager::Instance();
  gc.ReportLeaderboardScore(3);  // not signed in yet: dropped here
  w.Frames(2);
  ASSERT_TRUE(w.fakes.leaderboard->IsSignedIn());
  auto& gd = profile::GameData::Instance();
  gd.NowStage = 2;
  gd.MaxPoint = 10;
  gd.NowPoint = 10;
  gd.SetStageScore(2);
  gd.SetStageScore(2);  // no better: still reported
  const auto& reports = w.fakes.leaderboard->Reports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].boardId, ServiceSettings::Current().leaderboardId);
  EXPECT_EQ(reports[0].value, 1);
  EXPECT_EQ(reports[1].value, 1);
  gc.ShowAchievement();
  EXPECT_EQ(w.fakes.leaderboard->AchievementScreens(), 1);
}

TEST(GameCenterManager, ASignInFailureFromTheOptionsIsLoggedAndKeepsTheKey) {
  ServiceWorld w;
  w.store.SetInt("GameCenterFail", 1);
  w.fakes.leaderboard->SetSignInResult(false);
  GameCenterManager::Instance().Touch();
  w.Frames(2);
  LogCapture log;
  GameCenterManager::Instance().ShowLeaderBoard();
  GameCenterManager::Instance().ShowAchievement();
  w.Frames(1);
  EXPECT_EQ(log.Count("E Failed to authenticate"), 2);
  EXPECT_EQ(w.store.GetInt("GameCenterFail", 0), 1);
  EXPECT_TRUE(w.fakes.leaderboard->BoardsShown().empty());
}

TEST(KestoNative, MemoryLocaleShareEmailAndReview) {
  ServiceWorld w;
  struct Case {
    std::int64_t megabytes;
    bool low;
  };
  for (const Case& c : std::vector<Case>{{512, true}, {899, true}, {900, false}, {0, false}}) {
    w.fakes.native->Device().systemMemoryMegabytes = c.megabytes;
    EXPECT_EQ(KestoNative::IsLowMemory(), c.low) << c.megabytes;
  }
  w.fakes.native->Device().localeCountryCode = "KR";
  w.fakes.native->Device().osVersion = "14";
  KestoNative& native = KestoNative::Instance();
  EXPECT_EQ(native.UserLocaleCountryCode(), "KR");
  EXPECT_EQ(native.OSVersion(), "14");
  EXPECT_FALSE(KestoNative::IsSandbox());
  EXPECT_FALSE(KestoNative::IsSocialAppInstalled());
  w.fakes.native->SetInstalled(ServiceSettings::Current().socialAppPackage);
  EXPECT_TRUE(KestoNative::IsSocialAppInstalled());

  std::vector<std::string> messages;
  util::StringHelper::SetMessageHandler(w.world,
                                        [&](const std::string& t) { messages.push_back(t); });
  native.ShareTextNative("I cleared stage 12!");
  w.fakes.native->SetShareResult(false);
  native.ShareImageNative("Look", "/tmp/x.jpg");
  EXPECT_EQ(w.fakes.native->Shares(),
            (std::vector<std::string>{"I cleared stage 12!", "Look /tmp/x.jpg"}));
  EXPECT_EQ(messages, std::vector<std::string>{"Copied to the clipboard"});  // said once

  EXPECT_TRUE(native.PopEmailWindow("Help", "Body", "support@volley.example"));
  ASSERT_EQ(w.fakes.native->Emails().size(), 1u);
  EXPECT_EQ(w.fakes.native->Emails()[0].recipient, "support@volley.example");
  EXPECT_EQ(w.fakes.native->Emails()[0].subject, "Help");
  w.fakes.native->SetEmailResult(false);
  EXPECT_FALSE(native.PopEmailWindow("Help", "Body", "support@volley.example"));

  std::vector<bool> reviews;
  w.fakes.native->SetReviewResult(false);
  native.ShowNativeReview([&](bool launched) { reviews.push_back(launched); });
  native.ShowNativeReview(nullptr);
  w.Frames(1);
  EXPECT_EQ(reviews, std::vector<bool>{false});
}

TEST(KestoNative, CapturesAreSavedAsJpegInTheDataFolder) {
  ServiceWorld w;
  const auto dir = std::filesystem::path(::testing::TempDir()) / "volley_kesto_native";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  w.world.Ext<ServiceSettings>().dataFolder = dir;
  KestoNative& native = KestoNative::Instance();
  EXPECT_FALSE(native.Capture(8, 8));  // no screen
  w.fakes.native->SetScreen(engine::RgbImage{2, 1, {255, 0, 0, 0, 0, 255}});
  auto shot = native.Capture(4, 2);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, 4);
  const std::string path = native.SaveImage(*shot, "share");
  EXPECT_EQ(path, (dir / "share.jpg").string());
  EXPECT_TRUE(std::filesystem::exists(path));
  for (const char* bad : {"", "..", "a/b", "..\\x"}) EXPECT_EQ(native.SaveImage(*shot, bad), "");
  std::filesystem::remove_all(dir);
}

TEST(KestoWebRequest, PostAnswersOnTheMainThreadOrAtOnceWithoutNetwork) {
  ServiceWorld w;
  KestoWebRequest& web = KestoWebRequest::Instance();
  std::vector<std::string> answers;
  auto keep = [&](const std::optional<std::string>& text) {
    answers.push_back(text ? *text : "<none>");
  };
  w.fakes.http->SetResponse({200, "pong", ""});
  EXPECT_GT(web.POST("https://api.example/ping", {{"a", "1"}}, keep, 10), 0);
  EXPECT_TRUE(answers.empty());  // not before the frame
  w.Frames(1);
  w.fakes.http->SetResponse({500, "", ""});
  LogCapture log;
  web.POST("https://api.example/ping?key=secret", {}, keep, 10);
  w.Frames(1);
  EXPECT_EQ(log.Count("E Web request to https://api.example/ping failed: HTTP 500"), 1);
  EXPECT_EQ(log.Count("secret"), 0);
  w.fakes.native->Device().networkReachable = false;
  EXPECT_EQ(web.POST("https://api.example/ping", {}, keep, 10), 0);
  EXPECT_EQ(answers, (std::vector<std::string>{"pong", "<none>", "<none>"}));
  EXPECT_EQ(w.fakes.http->Requests().size(), 2u);
  EXPECT_EQ(w.fakes.http->Requests()[0].timeoutSeconds, 10);
}

TEST(KestoWebRequest, PreloadKeepsOneCopyInTheDataFolder) {
  ServiceWorld w;
  const auto dir = std::filesystem::path(::testing::TempDir()) / "volley_web_cache";
  std::filesystem::remove_all(dir);
  w.world.Ext<ServiceSettings>().dataFolder = dir;
  EXPECT_EQ(KestoWebRequest::LocalPathOf("https://cdn.example/img/ban\\ner.png?v=3", "/d"),
            "/d/banner.png");
  EXPECT_EQ(KestoWebRequest::LocalPathOf("https://cdn.example/", "/d"), "");
  EXPECT_EQ(KestoWebRequest::LocalPathOf("https://cdn.example/..", "/d"), "");

  KestoWebRequest& web = KestoWebRequest::Instance();
  std::vector<bool> results;
  auto keep = [&](bool ok) { results.push_back(ok); };
  w.fakes.http->SetResponse({200, "PNGDATA", ""});
  web.PreloadTexture("https://cdn.example/banner.png?v=3", keep);
  w.Frames(1);
  std::ifstream in(dir / "banner.png");
  std::string text;
  in >> text;
  EXPECT_EQ(text, "PNGDATA");
  web.PreloadTexture("https://cdn.example/banner.png", keep);  // cached: no request
  w.fakes.http->SetResponse({404, "", ""});
  web.PreloadTexture("https://cdn.example/other.png", keep);
  web.PreloadTexture("https://cdn.example/", keep);
  w.Frames(1);
  EXPECT_EQ(results, (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(w.fakes.http->Requests().size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(dir / "other.png"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace services
