/*
 * Drives the simulated rewarded-ad service through loading, showing, finishing and closing, and
 * checks the events it reports. Simulated time moves through Update, so the tests pick exact
 * seconds and never sleep. Events travel through the main-thread queue to a recorder, which is why
 * the tests run the queue before they read the recorded lines. The fixture holds one initialised
 * service, while two of the tests build their own to control its start.
 */
#include "engine/services/DesktopAdService.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AdRecorder.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

class DesktopAdServiceTest : public ::testing::Test {
 protected:
  // A load takes 1 s and a video 5 s; the times used in the tests below follow from these two
  // numbers.
  DesktopAdServiceTest() : ads(queue, DesktopAdConfig{1.0, 5.0}), recorder(ads) {
    ads.Initialise({"sdk-key", "0123456789abcdef"});
    queue.RunPending();
    // Drops the line for the initialisation, so that each test starts with an empty record.
    recorder.Take();
  }

  // Loads an ad and lets the simulated load finish.
  void LoadAndWait() {
    ads.LoadRewardedAd();
    ads.Update(1.0);
    queue.RunPending();
    recorder.Take();
  }

  // The order matters: the service is built with the queue and the recorder subscribes to the
  // service, and members are built from top to bottom.
  MainThreadQueue queue;
  DesktopAdService ads;
  testing::AdRecorder recorder;
};

TEST_F(DesktopAdServiceTest, BecomesReadyOnlyAfterTheSimulatedLoad) {
  ads.LoadRewardedAd();
  ads.Update(0.6);
  queue.RunPending();
  EXPECT_FALSE(ads.IsRewardedAdReady());
  EXPECT_EQ(ads.GetState(), DesktopAdService::State::Loading);

  // 0.6 + 0.4 reaches the full second of loading.
  ads.Update(0.4);
  queue.RunPending();
  EXPECT_TRUE(ads.IsRewardedAdReady());
  EXPECT_EQ(recorder.Take(), Lines{"loaded"});
}

TEST_F(DesktopAdServiceTest, LoadBeforeInitialiseFails) {
  MainThreadQueue q;
  DesktopAdService fresh(q);
  testing::AdRecorder rec(fresh);
  fresh.LoadRewardedAd();
  // Far more time than a load needs passes, yet the failure stays the only event: an early request
  // is refused, not postponed until initialisation.
  fresh.Update(10.0);
  q.RunPending();
  EXPECT_EQ(rec.Take(), Lines{"load failed"});
  EXPECT_FALSE(fresh.IsRewardedAdReady());
}

struct ShowCase {
  const char* name;
  bool load;                                     // load an ad before showing
  std::function<void(DesktopAdService&)> watch;  // what the player does once it shows
  Lines expected;
};

TEST_F(DesktopAdServiceTest, HowTheVideoEndsDecidesTheReward) {
  const std::vector<ShowCase> cases = {
      {"watched to the end",
       true,
       [](DesktopAdService& a) {
         // 2 + 3 seconds add up to the full 5, so the reward is earned without any call from the
         // UI.
         a.Update(2.0);
         a.Update(3.0);
       },
       {"displayed Revive", "revenue Revive", "reward Revive", "hidden Revive"}},
      {"finished by the UI",
       true,
       [](DesktopAdService& a) { a.FinishWatching(); },
       {"displayed Revive", "revenue Revive", "reward Revive", "hidden Revive"}},
      {"closed early",
       true,
       [](DesktopAdService& a) {
         // Closing 0.1 s before the end costs the reward, but the revenue was already reported
         // when the video appeared.
         a.Update(4.9);
         a.CloseEarly();
         a.Update(1.0);  // time after closing earns nothing
       },
       {"displayed Revive", "revenue Revive", "hidden Revive"}},
      {"not ready", false, [](DesktopAdService&) {}, {"display failed Revive"}},
  };
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new queue and service for each case keep an ad loaded in one from being ready in the next.
    MainThreadQueue q;
    DesktopAdService a(q, DesktopAdConfig{1.0, 5.0});
    a.Initialise({"sdk-key", "0123456789abcdef"});
    testing::AdRecorder rec(a);
    if (c.load) {
      a.LoadRewardedAd();
      a.Update(1.0);
    }
    q.RunPending();
    rec.Take();

    a.ShowRewardedAd("Revive");
    c.watch(a);
    q.RunPending();
    EXPECT_EQ(rec.Take(), c.expected);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_FALSE(a.IsRewardedAdReady());  // a shown ad is used up
  }
}

TEST_F(DesktopAdServiceTest, PlayingVideoExposesItsStateToTheUi) {
  LoadAndWait();
  ads.ShowRewardedAd("Free_Coin");
  EXPECT_TRUE(ads.IsPlaying());
  EXPECT_EQ(ads.Placement(), "Free_Coin");
  EXPECT_DOUBLE_EQ(ads.SecondsLeft(), 5.0);

  ads.Update(1.5);
  EXPECT_DOUBLE_EQ(ads.SecondsLeft(), 3.5);
  queue.RunPending();
  EXPECT_EQ(recorder.Take(), (Lines{"displayed Free_Coin", "revenue Free_Coin"}));

  // Exactly the 3.5 s left over from 5.0 - 1.5 ends the video, and the placement is cleared with
  // it.
  ads.Update(3.5);
  EXPECT_FALSE(ads.IsPlaying());
  EXPECT_DOUBLE_EQ(ads.SecondsLeft(), 0.0);
  EXPECT_EQ(ads.Placement(), "");
}

TEST_F(DesktopAdServiceTest, SecondShowWhilePlayingFailsWithoutDisturbingTheFirst) {
  LoadAndWait();
  ads.ShowRewardedAd("Revive");
  ads.ShowRewardedAd("Free_Coin");
  ads.FinishWatching();
  queue.RunPending();
  // The lines keep the order of the calls: the refused show reports its own placement between the
  // start and the end of the first video.
  EXPECT_EQ(recorder.Take(), (Lines{"displayed Revive", "revenue Revive",
                                    "display failed Free_Coin", "reward Revive", "hidden Revive"}));
}

TEST_F(DesktopAdServiceTest, NextAdLoadsAfterTheLastOneWasShown) {
  LoadAndWait();
  ads.ShowRewardedAd("Revive");
  ads.FinishWatching();
  // The next load is accepted before the queue has run, so the service's state does not wait for
  // the delivery of its events.
  ads.LoadRewardedAd();
  ads.Update(1.0);
  queue.RunPending();
  EXPECT_TRUE(ads.IsRewardedAdReady());
}

}  // namespace
}  // namespace engine
