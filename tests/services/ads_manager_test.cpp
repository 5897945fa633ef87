// The rewarded-video manager over the fake ad service: the reward contract under any order of
// the service's events, requests that replace each other, the not-ready and failed paths,
// the music held around a video, the ad events sent, the retry back-off in game time, the
// load only with a network, the retention days, and the build's secrets kept out of the log.
#include "services/AdsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ServiceWorld.h"
#include "audio/MusicManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/services/FakeAdService.h"
#include "engine/services/FakeAnalytics.h"
#include "engine/services/FakeNativeBridge.h"
#include "game/field/Define.h"
#include "profile/Moments.h"
#include "profile/Ticks.h"
#include "services/ServiceSettings.h"
#include "support/LogCapture.h"

namespace services {
namespace {

using engine::FakeShowOutcome;
using Kind = engine::AnalyticsRecord::Kind;
using Lines = std::vector<std::string>;
using testing_support::LogCapture;

// A world whose manager has started and holds a loaded ad.
struct AdsWorld : testing::ServiceWorld {
  engine::FakeAdService& ads = *fakes.ads;
  engine::FakeAnalytics& analytics = *fakes.analytics;
  Lines log;  // what the requests' actions did, in order

  AdsWorld() {
    AdsManager::Instance().sendRetentionEvents = false;
    Frames(3);  // started, initialised, loaded
  }
  AdsManager& manager() { return AdsManager::Instance(); }
  // A request whose actions write "reward NAME" and "close NAME".
  void Request(const std::string& name, const std::string& placement = "Revive") {
    manager().ShowRewardVideo([this, name] { log.push_back("reward " + name); },
                              [this, name] { log.push_back("close " + name); }, placement);
  }
};

// --- the reward contract ----------------------------------------------------------------------

TEST(AdsManager, TheRewardRunsOnceAndOnlyForARewardOfTheShownAd) {
  // The ad on screen answers by hand; each step is a report of the service (or the player
  // asking again), delivered on the frame after it.
  struct Case {
    const char* name;
    std::vector<std::function<void(AdsWorld&)>> steps;
    Lines expected;
  };
  auto reward = [](AdsWorld& w) { w.ads.Reward(); };
  auto hide = [](AdsWorld& w) { w.ads.Hide(); };
  auto fail = [](AdsWorld& w) { w.ads.FailDisplay(); };
  auto again = [](AdsWorld& w) { w.Request("B", "Free_Coin"); };
  const std::vector<Case> cases = {
      {"reward, then closed", {reward, hide}, {"reward A", "close A"}},
      {"closed before the reward", {hide}, {"close A"}},
      {"the reward reported twice", {reward, reward, hide}, {"reward A", "close A"}},
      {"closed, then the reward reported late", {hide, reward}, {"close A", "reward A"}},
      {"a late reward reported twice", {hide, reward, reward}, {"close A", "reward A"}},
      {"closed twice", {hide, hide}, {"close A"}},
      {"a display failure after the reward", {reward, fail}, {"reward A", "close A"}},
      {"a display failure, then a reward", {fail, reward}, {"close A", "reward A"}},
      {"a second request while the ad is open",
       {again, reward, hide},
       {"close B", "reward A", "close A"}},
      {"no report at all", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsWorld w;
    w.ads.AnswerNext(FakeShowOutcome::Manual);
    w.Request("A");
    w.Frames(1);  // displayed
    for (const auto& step : c.steps) {
      step(w);
      w.Frames(1);
    }
    EXPECT_EQ(w.log, c.expected);
    // Only the first request's placement went to the service.
    EXPECT_EQ(w.ads.ShowCalls(), Lines{"Revive"});
  }
}

TEST(AdsManager, HowARequestEndsDecidesTheReward) {
  struct Case {
    const char* name;
    FakeShowOutcome outcome;
    Lines expected;
    bool shown;  // the service was asked to show it
  };
  const Case cases[] = {
      {"watched", FakeShowOutcome::Rewarded, {"reward A", "close A"}, true},
      {"closed early", FakeShowOutcome::ClosedEarly, {"close A"}, true},
      {"not ready", FakeShowOutcome::NotReady, {"close A"}, false},
      {"display failure", FakeShowOutcome::DisplayFailed, {"close A"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsWorld w;
    LogCapture capture;
    w.ads.AnswerNext(c.outcome);
    const int loads = w.ads.LoadCalls();
    w.Request("A");
    w.Frames(2);
    EXPECT_EQ(w.log, c.expected);
    EXPECT_EQ(w.ads.ShowCalls().size(), c.shown ? 1u : 0u);
    EXPECT_EQ(capture.Count("RewardedAd is Not Ready"), c.shown ? 0 : 1);
    // After a shown or failed ad the next one loads at once; a request that found none ready
    // asks for nothing.
    EXPECT_EQ(w.ads.LoadCalls(), loads + (c.shown ? 1 : 0));
    EXPECT_FALSE(w.manager().IsShowing());
  }
}

TEST(AdsManager, ALaterRequestReplacesTheActions) {
  AdsWorld w;
  w.ads.AnswerNext(FakeShowOutcome::NotReady);
  w.Request("A");
  w.Request("B", "Free_Coin");
  w.Frames(2);
  EXPECT_EQ(w.log, (Lines{"close A", "reward B", "close B"}));
  // The actions stay stored until the next request.
  ASSERT_TRUE(w.manager().onRewardAdsRewarded);
  w.manager().onRewardAdsRewarded();
  EXPECT_EQ(w.log.back(), "reward B");
}

TEST(AdsManager, TheMusicIsHeldWhileTheAdIsOnScreen) {
  AdsWorld w;
  audio::MusicManager& music = audio::MusicManager::Instance();
  engine::Pcm pcm;
  pcm.sampleRate = 1000;
  pcm.samples.assign(20000, 1000);
  music.audioClips["Bgm1"] = std::make_shared<engine::AudioClip>("Bgm1", std::move(pcm));
  music.Play("Bgm1");
  w.Frames(1);
  engine::AudioSource* source = music.audioSource.Get();
  ASSERT_NE(source, nullptr);
  w.ads.AnswerNext(FakeShowOutcome::Manual);
  w.Request("A");
  EXPECT_TRUE(source->IsPaused());
  w.ads.Reward();
  w.Frames(1);
  EXPECT_TRUE(source->IsPaused());  // rewarded while still on screen
  w.ads.Hide();
  w.Frames(1);
  EXPECT_FALSE(source->IsPaused());
  // Not ready: paused and resumed at once.
  w.ads.AnswerNext(FakeShowOutcome::NotReady);
  w.Frames(2);
  w.Request("B");
  EXPECT_FALSE(source->IsPaused());
}

TEST(AdsManager, TheAdEventsGoToAttributionAndAnalytics) {
  AdsWorld w;
  w.analytics.Clear();
  w.ads.AnswerNext(FakeShowOutcome::Manual);
  w.Request("A", "Last_Chance");
  w.Frames(1);
  w.ads.Click();
  w.ads.Reward();
  w.ads.Hide();
  w.Frames(1);
  const engine::AttributionParams reward{{"af_adrev_ad_type", "Reward"}};
  std::vector<std::string> names;
  for (const auto& r : w.analytics.Records()) {
    names.push_back(r.name);
    if (r.kind == Kind::Attribution) {
      EXPECT_EQ(r.params, reward) << r.name;
    }
    if (r.name == "RVComplete") {
      EXPECT_EQ(r.params, (engine::AttributionParams{{"Placement", "Last_Chance"}}));
    }
  }
  EXPECT_EQ(names, (Lines{"af_ad_click", "af_ad_view", "af_rv_complete", "RVComplete"}));
  // A closed ad reports neither a view nor a completion.
  w.analytics.Clear();
  w.ads.AnswerNext(FakeShowOutcome::ClosedEarly);
  w.Frames(2);
  w.Request("B");
  w.Frames(2);
  EXPECT_TRUE(w.analytics.Records().empty());
}

// --- loading -------------------------------------------------------------------------------

TEST(AdsManager, FailedLoadsBackOffInGameTimeAndASuccessResetsTheWait) {
  testing::ServiceWorld w;
  engine::FakeAdService& ads = *w.fakes.ads;
  ads.SetLoadOutcome(engine::FakeLoadOutcome::Failed);
  AdsManager::Instance().sendRetentionEvents = false;
  w.Frames(2);  // started, initialised: the first load failed
  ASSERT_EQ(ads.LoadCalls(), 1);
  // Frames from now until the next load (at most `limit`).
  auto framesToNextLoad = [&](int limit) {
    const int before = ads.LoadCalls();
    int frames = 0;
    while (ads.LoadCalls() == before && frames < limit) {
      w.Frames(1);
      ++frames;
    }
    return frames;
  };
  // The loads that follow come 2, 4 and 8 seconds (of 1/60 s frames) after each failure,
  // which is told on the frame after the load.
  for (int delay : {2, 4, 8}) {
    SCOPED_TRACE(delay);
    EXPECT_NEAR(framesToNextLoad(2000), delay * 60 + 1, 1);
  }
  EXPECT_EQ(AdsManager::Instance().rewardedAdsRetryCount, 4);  // the fourth load failed too
  // While the game's time stands still the wait does not elapse.
  w.world.SetTimeScale(0);
  EXPECT_EQ(framesToNextLoad(20 * 60), 20 * 60);
  w.world.SetTimeScale(1);
  // The next load (16 s on) succeeds: the count is reset, the next failure waits 2 s.
  ads.SetLoadOutcome(engine::FakeLoadOutcome::Loaded);
  EXPECT_NEAR(framesToNextLoad(2000), 16 * 60 + 1, 1);
  w.Frames(1);
  EXPECT_EQ(AdsManager::Instance().rewardedAdsRetryCount, 0);
  ads.SetLoadOutcome(engine::FakeLoadOutcome::Failed);
  ads.SetShowOutcome(FakeShowOutcome::ClosedEarly);
  const int loads = ads.LoadCalls();
  AdsManager::Instance().ShowRewardVideo(nullptr, nullptr, "Revive");
  w.Frames(2);  // shown, hidden: the next load fails
  EXPECT_EQ(ads.LoadCalls(), loads + 1);
  EXPECT_EQ(AdsManager::Instance().rewardedAdsRetryCount, 1);
  EXPECT_NEAR(framesToNextLoad(2000), 2 * 60, 2);
  EXPECT_DOUBLE_EQ(AdsManager::RetryDelay(3), 8);
  EXPECT_GT(AdsManager::RetryDelay(5000), 1e300);  // endless, yet a number
}

TEST(AdsManager, WithoutANetworkNothingLoadsAndRequestsAreNotReady) {
  testing::ServiceWorld w;
  w.fakes.native->Device().networkReachable = false;
  AdsManager::Instance().sendRetentionEvents = false;
  w.Frames(3);
  EXPECT_EQ(w.fakes.ads->LoadCalls(), 0);
  bool closed = false, rewarded = false;
  AdsManager::Instance().ShowRewardVideo([&] { rewarded = true; }, [&] { closed = true; },
                                         "Free_Coin");
  w.Frames(2);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(rewarded);
  EXPECT_TRUE(w.fakes.ads->ShowCalls().empty());
}

// --- retention ------------------------------------------------------------------------------

TEST(AdsManager, RetentionDaysAreSentOnceOnTheirOwnDay) {
  constexpr profile::Ticks kFirst = 638457120000000000;  // a day at 00:00 UTC
  struct Case {
    int day;           // of the start, counted from the first
    const char* sent;  // the event sent, or ""
  };
  const Case cases[] = {{1, "StrictRetentionDay1"},
                        {2, "StrictRetentionDay2"},
                        {3, "StrictRetentionDay3"},
                        {4, ""},
                        {5, ""},
                        {6, ""},
                        {7, "StrictRetentionDay7"},
                        {8, ""},
                        {30, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    testing::ServiceWorld w;
    w.store.SetString(game::Define::KEY_FIRST_INSTALL, profile::TicksText(kFirst));
    // Late in the day, in a time zone where it is already the next day: UTC days count.
    profile::ProfileClock::Of(w.world).SetFixed(
        kFirst + c.day * profile::kTicksPerDay + 23 * 3600 * profile::kTicksPerSecond, 3 * 3600);
    AdsManager& m = AdsManager::Instance();
    m.SendRetentionEvents();
    m.SendRetentionEvents();  // a second start on the same day
    const std::string sent = c.sent;
    for (const char* name : {"StrictRetentionDay1", "StrictRetentionDay2", "StrictRetentionDay3",
                             "StrictRetentionDay7"}) {
      EXPECT_EQ(w.fakes.analytics->Count(Kind::Event, name), sent == name ? 1u : 0u) << name;
      EXPECT_EQ(w.store.HasKey(name), sent == name) << name;
    }
  }
}

TEST(AdsManager, TheFirstStartRecordsItsDayAndABadRecordSendsNothing) {
  testing::ServiceWorld w;
  constexpr profile::Ticks kNoon = 638457120000000000 + 12 * 3600 * profile::kTicksPerSecond;
  profile::ProfileClock::Of(w.world).SetFixed(kNoon, 0);
  w.Frames(1);  // the manager's start sends what is due
  AdsManager::Instance();
  w.Frames(1);
  EXPECT_EQ(w.store.GetString(game::Define::KEY_FIRST_INSTALL, ""),
            profile::TicksText(profile::StartOfDay(kNoon)));
  for (const char* bad : {"yesterday", "", "99999999999999999999999", "-"}) {
    SCOPED_TRACE(bad);
    w.store.SetString(game::Define::KEY_FIRST_INSTALL, bad);
    AdsManager::Instance().SendRetentionEvents();
    EXPECT_EQ(w.store.GetString(game::Define::KEY_FIRST_INSTALL, "?"), bad);
  }
  // A first start far in the past or in the future is no retention day either.
  for (profile::Ticks first : {std::numeric_limits<profile::Ticks>::min(), kNoon * 2}) {
    w.store.SetString(game::Define::KEY_FIRST_INSTALL, profile::TicksText(first));
    AdsManager::Instance().SendRetentionEvents();
  }
  EXPECT_EQ(w.fakes.analytics->Records().size(), 0u);
}

// --- the build's secrets ---------------------------------------------------------------------

TEST(AdsManager, TheSdkKeyAndAdUnitGoToTheServiceAndNeverToTheLog) {
  LogCapture capture;
  {
    testing::ServiceWorld w;
    auto& settings = w.world.Ext<ServiceSettings>();
    settings.adSdkKey = "SDK-KEY-SECRET";
    settings.adUnitId = "feedfacecafebeef";
    engine::FakeAdService& ads = *w.fakes.ads;
    ads.SetLoadOutcome(engine::FakeLoadOutcome::Failed);
    ads.SetLoadError("No fill");
    AdsManager::Instance().sendRetentionEvents = false;
    w.Frames(3);
    ASSERT_TRUE(ads.Settings().has_value());
    EXPECT_EQ(ads.Settings()->sdkKey, "SDK-KEY-SECRET");
    EXPECT_EQ(ads.Settings()->rewardedAdUnitId, "feedfacecafebeef");
    EXPECT_TRUE(ads.HasConsent());
    EXPECT_TRUE(ads.IsMuted());
    ads.SetReady(true);
    ads.AnswerNext(FakeShowOutcome::DisplayFailed);
    AdsManager::Instance().ShowRewardVideo(nullptr, nullptr, "Revive");
    w.Frames(3 * 60);
  }
  EXPECT_EQ(capture.Count("OnRewardedAdLoadFailedEvent :: No fill"), 2);
  EXPECT_EQ(capture.Count("OnRewardedAdFailedToDisplayEvent"), 1);
  for (const std::string& line : capture.Lines()) {
    EXPECT_EQ(line.find("SDK-KEY-SECRET"), std::string::npos) << line;
    EXPECT_EQ(line.find("feedfacecafebeef"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace services
