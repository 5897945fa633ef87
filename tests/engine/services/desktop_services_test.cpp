/*
 * Runs the desktop services together as the game would, then the local leaderboard and the local
 * push service on their own. In the first test a single Tick per frame moves the simulated ad and
 * delivers its events. The other two run the queue by hand, because results reach their callbacks
 * through it.
 */
#include "engine/services/DesktopServices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/services/LocalLeaderboard.h"
#include "engine/services/LocalPushService.h"

namespace engine {
namespace {

TEST(DesktopServices, ARewardedVideoPlaysThroughTheFrameTick) {
  testing::TempFolder dir;
  DesktopServiceConfig config;
  config.dataFolder = dir.Path();
  // The table has to be on disk before the services that read it are made.
  config.localizationFile =
      dir.Write("tables.json", R"({"terms": {"Claim": {"English": "Claim"}}})");
  config.ads = {0.5, 2.0};
  Services s = MakeDesktopServices(config);
  ASSERT_TRUE(s.mainThread && s.ads && s.analytics && s.remoteConfig && s.push && s.leaderboard &&
              s.social && s.native && s.http && s.localization);
  ASSERT_EQ(s.simulatedAd, s.ads.get());

  std::vector<std::string> events;
  s.ads->Events().rewardEarned.Subscribe(
      [&](const AdReward&, const AdInfo& i) { events.push_back("reward " + i.placement); });
  s.ads->Events().hidden.Subscribe(
      [&](const AdInfo& i) { events.push_back("hidden " + i.placement); });
  s.ads->Initialise({"key", "0123456789abcdef"});
  s.ads->LoadRewardedAd();
  const double frame = 1.0 / 60;
  // A load of 0.5 s takes 30 frames of 1/60 s, and the 31st allows for rounding. The video's 2 s
  // are 120 frames, for which the loop below allows 130.
  for (int i = 0; i < 31 && !s.ads->IsRewardedAdReady(); ++i) s.Tick(frame);
  ASSERT_TRUE(s.ads->IsRewardedAdReady());

  s.ads->ShowRewardedAd("Free_Coin");
  for (int i = 0; i < 130 && s.simulatedAd->IsPlaying(); ++i) s.Tick(frame);
  // One more frame delivers events that may still be queued from the one in which the video ended.
  s.Tick(frame);
  EXPECT_EQ(events, (std::vector<std::string>{"reward Free_Coin", "hidden Free_Coin"}));

  s.analytics->LogEvent("RVComplete", "Placement", "Free_Coin");
  EXPECT_TRUE(std::filesystem::exists(dir / "analytics.jsonl"));
  EXPECT_EQ(s.localization->Text("Claim"), "Claim");
}

TEST(LocalLeaderboard, KeepsTheBestScoreOnlyWhileSignedIn) {
  MainThreadQueue queue;
  LocalLeaderboard board(queue);
  std::vector<bool> taken;
  board.ReportScore("stages", 5, [&](bool ok) { taken.push_back(ok); });
  board.SignIn(nullptr);
  queue.RunPending();
  ASSERT_TRUE(board.IsSignedIn());
  for (std::int64_t v : {12, 9, 15})
    board.ReportScore("stages", v, [&](bool ok) { taken.push_back(ok); });
  queue.RunPending();

  // The report made before signing in is refused. The 9 is accepted although it does not beat 12:
  // true means that the score was taken, not that it is a new best.
  EXPECT_EQ(taken, (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(board.BestScore("stages"), 15);
  EXPECT_FALSE(board.BestScore("other").has_value());
}

TEST(LocalPushService, TokenIsStableUntilDeleted) {
  MainThreadQueue queue;
  LocalPushService push(queue);
  std::vector<std::string> announced;
  push.Events().tokenReceived.Subscribe([&](const std::string& t) { announced.push_back(t); });
  std::vector<std::string> tokens;
  auto keep = [&](const PushResult& r) { tokens.push_back(r.token); };

  push.GetToken(keep);
  push.GetToken(keep);
  push.DeleteToken(nullptr);
  push.GetToken(keep);
  queue.RunPending();

  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_EQ(tokens[0].size(), 32u);
  EXPECT_EQ(tokens[0], tokens[1]);
  EXPECT_NE(tokens[2], tokens[0]);
  // Three requests lead to two announcements: the second one returns the existing token, and only
  // the deletion makes the third create a new one.
  EXPECT_EQ(announced, (std::vector<std::string>{tokens[0], tokens[2]}));
}

}  // namespace
}  // namespace engine
