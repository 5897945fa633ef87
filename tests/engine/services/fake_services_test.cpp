#include "engine/services/FakeServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdRecorder.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

TEST(FakeAdService, ScriptedOutcomesOfAShownAd) {
  struct Case {
    const char* name;
    FakeShowOutcome outcome;
    bool ready;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {"rewarded",
       FakeShowOutcome::Rewarded,
       true,
       {"displayed Bonus_Stack", "revenue Bonus_Stack", "reward Bonus_Stack",
        "hidden Bonus_Stack"}},
      {"closed early",
       FakeShowOutcome::ClosedEarly,
       true,
       {"displayed Bonus_Stack", "revenue Bonus_Stack", "hidden Bonus_Stack"}},
      {"display failed", FakeShowOutcome::DisplayFailed, true, {"display failed Bonus_Stack"}},
      {"not ready wins over a rewarded script",
       FakeShowOutcome::Rewarded,
       false,
       {"display failed Bonus_Stack"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainThreadQueue queue;
    FakeAdService ads(queue);
    testing::AdRecorder recorder(ads);
    ads.SetShowOutcome(c.outcome);
    ads.SetReady(c.ready);
    ads.ShowRewardedAd("Bonus_Stack");
    EXPECT_TRUE(recorder.Take().empty());  // nothing before the frame runs
    queue.RunPending();
    EXPECT_EQ(recorder.Take(), c.expected);
    EXPECT_FALSE(ads.IsRewardedAdReady());
    EXPECT_EQ(ads.ShowCalls(), Lines{"Bonus_Stack"});
  }
}

TEST(FakeAdService, LoadsSucceedFailOrWaitForTheTest) {
  MainThreadQueue queue;
  FakeAdService ads(queue);
  testing::AdRecorder recorder(ads);

  ads.LoadRewardedAd();
  queue.RunPending();
  EXPECT_TRUE(ads.IsRewardedAdReady());

  ads.SetReady(false);
  ads.SetLoadOutcome(FakeLoadOutcome::Failed);
  ads.LoadRewardedAd();
  ads.LoadRewardedAd();
  queue.RunPending();
  EXPECT_FALSE(ads.IsRewardedAdReady());

  ads.SetLoadOutcome(FakeLoadOutcome::Manual);
  ads.LoadRewardedAd();
  queue.RunPending();
  EXPECT_FALSE(ads.IsRewardedAdReady());
  ads.CompleteLoad();
  queue.RunPending();
  EXPECT_TRUE(ads.IsRewardedAdReady());

  EXPECT_EQ(ads.LoadCalls(), 4);
  EXPECT_EQ(recorder.Take(), (Lines{"loaded", "load failed", "load failed", "loaded"}));
}

TEST(FakeRemoteConfig, ScriptedFetchOutcomes) {
  struct Case {
    const char* name;
    FetchOutcome outcome;
    bool throttled;
    FetchOutcome reported;
    std::optional<FetchStatus> status;
    FetchFailureReason reason;
    std::int64_t value;  // ADS_TIME_LIMIT after activation
  };
  const std::vector<Case> cases = {
      {"success", FetchOutcome::Succeeded, false, FetchOutcome::Succeeded, FetchStatus::Success,
       FetchFailureReason::None, 120},
      {"failure", FetchOutcome::Failed, false, FetchOutcome::Failed, FetchStatus::Failure,
       FetchFailureReason::Error, 60},
      {"throttled", FetchOutcome::Succeeded, true, FetchOutcome::Failed, FetchStatus::Failure,
       FetchFailureReason::Throttled, 60},
      {"cancelled", FetchOutcome::Cancelled, false, FetchOutcome::Cancelled, std::nullopt,
       FetchFailureReason::None, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainThreadQueue queue;
    FakeRemoteConfig config(queue);
    config.SetServerValues({{"ADS_TIME_LIMIT", std::int64_t{120}}});
    config.SetFetchOutcome(c.outcome);
    if (c.throttled) config.SetThrottledUntil(std::chrono::system_clock::now());
    config.SetDefaults({{"ADS_TIME_LIMIT", std::int64_t{60}}}, nullptr);
    std::optional<FetchOutcome> reported;
    config.Fetch(std::chrono::seconds(0), [&](FetchOutcome o) { reported = o; });
    config.Activate(nullptr);
    queue.RunPending();

    EXPECT_EQ(reported, c.reported);
    ASSERT_EQ(config.Info().has_value(), c.status.has_value());
    if (c.status) {
      EXPECT_EQ(config.Info()->lastStatus, *c.status);
      EXPECT_EQ(config.Info()->failureReason, c.reason);
    }
    EXPECT_EQ(config.GetLong("ADS_TIME_LIMIT"), c.value);
  }
}

TEST(FakeServices, WiredToOneQueueAndScriptable) {
  FakeServices fakes = MakeFakeServices();
  Services& s = fakes.services;
  ASSERT_TRUE(s.mainThread && s.ads && s.analytics && s.remoteConfig && s.push && s.leaderboard &&
              s.social && s.native && s.http && s.localization);

  // Push: a failed token request reports the error; deletion still works.
  fakes.push->SetGetTokenError("SERVICE_NOT_AVAILABLE");
  std::vector<std::string> push;
  s.push->GetToken([&](const PushResult& r) { push.push_back(r.ok ? "got" : r.error); });
  s.push->DeleteToken([&](const PushResult& r) { push.push_back(r.ok ? "deleted" : r.error); });
  s.push->Events().messageReceived.Subscribe(
      [&](const PushMessage& m) { push.push_back(m.notification ? "notified" : "data only"); });
  fakes.push->EmitMessage({"sender", std::nullopt});

  // Leaderboard: the sign-in answer arrives with the frame; reports are recorded.
  fakes.leaderboard->SetSignInResult(false);
  bool signedIn = true;
  s.leaderboard->SignIn([&](bool ok) { signedIn = ok; });

  // HTTP: held requests wait for the test's answer.
  fakes.http->SetHold(true);
  int httpStatus = 0;
  s.http->PostForm({"https://x/Analytics/logPlay", {{"params", "abc"}}, 60},
                   [&](const HttpResponse& r) { httpStatus = r.status; });

  fakes.RunPending();
  EXPECT_EQ(push, (Lines{"SERVICE_NOT_AVAILABLE", "deleted", "data only"}));
  EXPECT_FALSE(signedIn);
  EXPECT_FALSE(s.leaderboard->IsSignedIn());
  EXPECT_EQ(httpStatus, 0);

  ASSERT_TRUE(fakes.http->Answer({503, "", ""}));
  fakes.RunPending();
  EXPECT_EQ(httpStatus, 503);
  EXPECT_EQ(fakes.http->Requests().at(0).form.at("params"), "abc");

  // Analytics and the native bridge record what the game asked for.
  s.analytics->SetUserProperty("Locale", "KR");
  s.analytics->SetUserProperty("Locale", "JP");
  EXPECT_EQ(fakes.analytics->UserProperty("Locale"), "JP");
  fakes.native->Device().localeCountryCode = "KR";
  EXPECT_EQ(s.native->LocaleCountryCode(), "KR");
  s.native->ComposeEmail("help@example.com", "Hi", "Body");
  ASSERT_EQ(fakes.native->Emails().size(), 1u);
  EXPECT_EQ(fakes.native->Emails()[0].recipient, "help@example.com");
}

}  // namespace
}  // namespace engine
