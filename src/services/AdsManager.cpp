/*
 * Takes rewarded videos from loading to payout and sends the retention and ad analytics events.
 * Start initialises the service, whose answer mutes ads and asks for the first load; a failed load
 * schedules another after a growing delay. ShowRewardVideo keeps the caller's two actions, pauses
 * the music and opens the ad, and the handlers subscribed in OnEnable then pay the reward and run
 * the close action. The request numbers and the open and rewarded flags decide which of the
 * service's reports still count.
 */
#include "services/AdsManager.h"

#include <algorithm>
#include <cmath>

#include "audio/MusicManager.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/seq/Sequence.h"
#include "engine/services/IAdService.h"
#include "engine/services/Platform.h"
#include "engine/services/Services.h"
#include "game/field/Define.h"
#include "profile/GameData.h"
#include "profile/Moments.h"
#include "services/ServiceSettings.h"

namespace services {
namespace {

using engine::log::Error;
using engine::log::Info;

// The retention days that have an event, and the keys that remember it was sent.
struct RetentionKey {
  int day;
  const char* key;
};
constexpr RetentionKey kRetentionKeys[] = {
    {1, game::Define::KEY_STRICT_RETENTION_DAY1},
    {2, game::Define::KEY_STRICT_RETENTION_DAY2},
    {3, game::Define::KEY_STRICT_RETENTION_DAY3},
    {7, game::Define::KEY_STRICT_RETENTION_DAY7},
};

// Waits `seconds` of game time, then loads again (the manager stops it when it goes away).
engine::Sequence RetryLoad(double seconds, std::function<void()> load) {
  co_await engine::WaitSeconds(seconds);
  load();
}

}  // namespace

// Two to the power of the count: the first failure waits 2 seconds, the fifth 32. A negative count
// is taken as 0 and gives 1 second.
double AdsManager::RetryDelay(int retryCount) {
  // 2, 4, 8 … seconds without an upper bound; past 2^1000 the wait is as good as endless.
  return std::ldexp(1.0, std::clamp(retryCount, 0, 1000));
}

// Expects two starts of days, so the division gives whole calendar days: installed on the 1st and
// opened on the 4th is 3, which has an entry, while the 5th gives 4 and no result.
std::optional<int> AdsManager::RetentionDay(profile::Ticks firstInstall, profile::Ticks today) {
  // A clock set back can put the install after today; leaving here also keeps the unsigned
  // subtraction below from wrapping to a huge number.
  if (firstInstall > today) return std::nullopt;
  // In unsigned arithmetic the difference of any two stored moments fits.
  const uint64_t apart = static_cast<uint64_t>(today) - static_cast<uint64_t>(firstInstall);
  const uint64_t days = apart / static_cast<uint64_t>(profile::kTicksPerDay);
  for (const RetentionKey& k : kRetentionKeys)
    if (days == static_cast<uint64_t>(k.day)) return k.day;
  return std::nullopt;
}

// Looked up at each call, so it follows the services installed now. It needs a world, which
// LoadRewardedAd and Unsubscribe check for themselves.
engine::IAdService& AdsManager::Ads() const {
  return *engine::Platform::Of(*GetWorld()).ads;
}

void AdsManager::Start() {
  engine::World& world = *GetWorld();
  engine::Services& services = engine::Platform::Of(world);
  // 1. The SDK key, the user's consent, the service's start.
  const ServiceSettings& settings = world.Ext<ServiceSettings>();
  Ads().SetHasUserConsent(true);
  Ads().Initialise({settings.adSdkKey, settings.adUnitId});
  // 2. The advertising identifier, when the platform has it.
  engine::Handle<AdsManager> self(this);
  // The identifier may arrive after this manager has gone, so the callback goes through a handle
  // and gives up when it is empty.
  services.native->RequestAdvertisingId([self](const std::string& id) {
    AdsManager* m = self.Get();
    if (!m) return;
    Info("Advertising ID : " + id);
    Info("Screen ScreenDensity : " + std::to_string(m->Ads().ScreenDensity()));
  });
  // 3. The retention event of the day.
  if (sendRetentionEvents) SendRetentionEvents();
}

// The first run only stores the install day and sends nothing. Days are UTC dates, not spans of 24
// hours: a game installed at 23:50 and opened again ten minutes later is already on day 1.
void AdsManager::SendRetentionEvents() {
  engine::World& world = *GetWorld();
  engine::PreferenceStore& store = profile::GameData::StoreOf(world);
  const profile::Ticks today = profile::StartOfDay(profile::ProfileClock::Of(world).UtcNow());
  if (!store.HasKey(game::Define::KEY_FIRST_INSTALL)) {
    store.SetString(game::Define::KEY_FIRST_INSTALL, profile::TicksText(today));
    return;
  }
  const auto first = profile::ParseTicks(store.GetString(game::Define::KEY_FIRST_INSTALL, ""));
  // Stored text that cannot be read as a moment ends the matter; it is not replaced by today.
  if (!first) return;
  const std::optional<int> day = RetentionDay(*first, today);
  if (!day) return;
  const std::string name = "StrictRetentionDay" + std::to_string(*day);
  // The event's name is also its stored key, so further starts on the same day do not send it
  // again.
  if (store.HasKey(name)) return;
  engine::Platform::Of(world).analytics->LogEvent(name);
  store.SetInt(name, 1);
}

void AdsManager::OnEnable() {
  Subscribe();
}

void AdsManager::OnDisable() {
  Unsubscribe();
  // Keeps a disabled manager from asking for a load when the wait runs out.
  StopSequence(retry_);
}

void AdsManager::Subscribe() {
  if (subscribed_) return;
  engine::IAdService& ads = Ads();
  engine::AdEvents& e = ads.Events();
  // Serves both as the guard against subscribing twice and as the identity Unsubscribe compares
  // with the installed service.
  subscribed_ = &ads;
  // These handlers capture a bare this, so they must be removed before the manager is destroyed;
  // OnDisable does that.
  subInitialised_ = e.initialised.Subscribe([this](bool ok) { OnInitialised(ok); });
  subLoaded_ = e.loaded.Subscribe([this](const engine::AdInfo&) { OnLoaded(); });
  subLoadFailed_ =
      e.loadFailed.Subscribe([this](const engine::AdError& err) { OnLoadFailed(err); });
  subDisplayFailed_ =
      e.displayFailed.Subscribe([this](const engine::AdError& err, const engine::AdInfo& info) {
        OnDisplayFailed(err, info);
      });
  subRewarded_ = e.rewardEarned.Subscribe(
      [this](const engine::AdReward&, const engine::AdInfo& info) { OnRewarded(info); });
  subHidden_ = e.hidden.Subscribe([this](const engine::AdInfo&) { OnHidden(); });
  subClicked_ = e.clicked.Subscribe([this](const engine::AdInfo&) { OnClicked(); });
}

void AdsManager::Unsubscribe() {
  if (!subscribed_) return;
  engine::World* world = GetWorld();
  // The service set may already be gone when the world closes: only the one subscribed to.
  engine::Services* services = world ? engine::Platform::Installed(*world) : nullptr;
  if (!services && world) services = &engine::Platform::Of(*world);
  // subscribed_ may point to a service that no longer exists, so it is compared first and followed
  // only when the installed one is the same. Otherwise the subscriptions are just forgotten.
  if (services && services->ads.get() == subscribed_) {
    engine::AdEvents& e = subscribed_->Events();
    e.initialised.Unsubscribe(subInitialised_);
    e.loaded.Unsubscribe(subLoaded_);
    e.loadFailed.Unsubscribe(subLoadFailed_);
    e.displayFailed.Unsubscribe(subDisplayFailed_);
    e.rewardEarned.Unsubscribe(subRewarded_);
    e.hidden.Unsubscribe(subHidden_);
    e.clicked.Unsubscribe(subClicked_);
  }
  subscribed_ = nullptr;
}

void AdsManager::LoadRewardedAd() {
  engine::World* world = GetWorld();
  if (!world) return;
  engine::Services& services = engine::Platform::Of(*world);
  // Offline no request is made, so the failure count and the next delay stay as they are.
  if (!services.native->IsNetworkReachable()) return;
  services.ads->LoadRewardedAd();
}

void AdsManager::OnInitialised(bool ok) {
  engine::World::Scope scope(*GetWorld());
  Info(std::string("OnAdsSdkInitializedEvent : ") +
       (Ads().IsInitialised() && ok ? "True" : "False"));
  Ads().SetMuted(true);
  LoadRewardedAd();
}

void AdsManager::OnLoaded() {
  // The next failure starts again from a 2 second wait.
  rewardedAdsRetryCount = 0;
}

void AdsManager::OnLoadFailed(const engine::AdError& error) {
  engine::World::Scope scope(*GetWorld());
  Error("OnRewardedAdLoadFailedEvent :: " + error.message);
  // Raised before the delay is worked out, so the third failure in a row waits 8 seconds.
  ++rewardedAdsRetryCount;
  // One retry waits at a time: a load that fails while one is due replaces it.
  StopSequence(retry_);
  engine::Handle<AdsManager> self(this);
  retry_ = StartSequence(RetryLoad(RetryDelay(rewardedAdsRetryCount), [self] {
    if (AdsManager* m = self.Get()) m->LoadRewardedAd();
  }));
}

// onClose runs whichever way the request ends: refused because an ad is open, not ready, failed to
// display, or hidden. onSuccess runs only on a reward report for this request.
void AdsManager::ShowRewardVideo(std::function<void()> onSuccess, std::function<void()> onClose,
                                 const std::string& placementName) {
  engine::World::Scope scope(*GetWorld());
  if (adOpen_) {
    // One ad at a time: the one on screen keeps its actions (its reward stays its own).
    Error("RewardedAd is already on screen: '" + placementName + "' is not shown");
    if (onClose) onClose();
    return;
  }
  onRewardAdsRewarded = std::move(onSuccess);
  onRewardAdsClosed = std::move(onClose);
  // Counted even if no ad turns out to be ready. Say ad 1 was shown and a second request finds
  // none: request_ is 2, shownRequest_ stays 1, and a late reward for ad 1 cannot pay the second
  // caller.
  ++request_;
  PauseMusic();
  if (Ads().IsRewardedAdReady()) {
    // This state is set before ShowRewardedAd so that an event raised inside that call finds the
    // ad open; otherwise OnDisplayFailed would return without running the close action.
    shownRequest_ = request_;
    adOpen_ = true;
    rewarded_ = false;
    placement_ = placementName;
    Ads().ShowRewardedAd(placementName);
    return;
  }
  Error("RewardedAd is Not Ready");
  ResumeMusic();
  if (std::function<void()> close = onRewardAdsClosed) close();
}

void AdsManager::OnRewarded(const engine::AdInfo& info) {
  engine::World::Scope scope(*GetWorld());
  // Only the ad of the current request rewards, and only once.
  if (shownRequest_ == 0 || shownRequest_ != request_ || rewarded_) {
    Info("Rewarded ad: a reward report with no reward due is ignored");
    return;
  }
  // Set before the action runs, so a second report arriving meanwhile is ignored.
  rewarded_ = true;
  // A copy is called, because the action may itself ask for a video and replace the member while
  // it is running. The close actions are called the same way.
  if (std::function<void()> reward = onRewardAdsRewarded) reward();
  engine::Services& services = engine::Platform::Of(*GetWorld());
  services.analytics->LogAttributionEvent("af_ad_view", {{AD_TYPE_PARAM, AD_TYPE_REWARD}});
  services.analytics->LogAttributionEvent("af_rv_complete", {{AD_TYPE_PARAM, AD_TYPE_REWARD}});
  services.analytics->LogEvent("RVComplete", "Placement",
                               info.placement.empty() ? placement_ : info.placement);
}

void AdsManager::OnHidden() {
  engine::World::Scope scope(*GetWorld());
  if (!adOpen_) return;  // that ad's end was already told
  EndShownAd();
}

void AdsManager::OnDisplayFailed(const engine::AdError& error, const engine::AdInfo& info) {
  engine::World::Scope scope(*GetWorld());
  // What the service says of the ad: its network and placement (never the ad unit).
  Error("OnRewardedAdFailedToDisplayEvent [network " + info.networkName + ", placement '" +
        info.placement + "', code " + std::to_string(error.code) + ": " + error.message + "]");
  if (!adOpen_) return;
  EndShownAd();
}

// Common end for a hidden ad and one that failed to display. The flag drops before the close
// action, which could otherwise not open another video: ShowRewardVideo would refuse it as already
// on screen.
void AdsManager::EndShownAd() {
  adOpen_ = false;
  if (std::function<void()> close = onRewardAdsClosed) close();
  LoadRewardedAd();
  ResumeMusic();
}

void AdsManager::OnClicked() {
  engine::World::Scope scope(*GetWorld());
  engine::Platform::Of(*GetWorld())
      .analytics->LogAttributionEvent("af_ad_click", {{AD_TYPE_PARAM, AD_TYPE_REWARD}});
}

// The same test ShowRewardVideo makes before opening an ad, asked of the service afresh.
bool AdsManager::IsRewardVideoLoaded() const {
  return Ads().IsRewardedAdReady();
}

bool AdsManager::IsTablet() const {
  return Ads().IsTablet();
}

void AdsManager::ShowMediationDebugger() {
  Ads().ShowMediationDebugger();
}

void AdsManager::PauseMusic() {
  // LiveIn gives null while no music manager exists, and then there is nothing to pause.
  if (audio::MusicManager* music = audio::MusicManager::LiveIn(*GetWorld())) music->Pause();
}

void AdsManager::ResumeMusic() {
  if (audio::MusicManager* music = audio::MusicManager::LiveIn(*GetWorld())) music->Resume();
}

}  // namespace services
