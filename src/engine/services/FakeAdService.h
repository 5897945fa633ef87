// Scriptable ad service for tests and tools: the test decides whether loads succeed, whether
// an ad is ready and how a shown ad ends (for every request, or for the next one:
// AnswerNext(Rewarded | ClosedEarly | NotReady | DisplayFailed | Manual)), and reads back
// every call. Events go through the
// main-thread queue like a real service's, so a test runs the queue to deliver them.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/IAdService.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

/// What a LoadRewardedAd call leads to.
enum class FakeLoadOutcome {
  Loaded,  ///< `loaded` is raised and an ad is ready
  Failed,  ///< `loadFailed` is raised
  Manual,  ///< nothing until the test calls CompleteLoad or FailLoad
};

/// How a request for an ad is answered.
enum class FakeShowOutcome {
  Rewarded,       ///< displayed, reward earned, hidden
  ClosedEarly,    ///< displayed, hidden
  DisplayFailed,  ///< display failed
  NotReady,       ///< no ad is ready for it (IsRewardedAdReady says no)
  Manual,         ///< displayed; then the test calls Reward, Hide or FailDisplay
};

/// Ad service whose behaviour the test scripts.
class FakeAdService : public IAdService {
 public:
  explicit FakeAdService(MainThreadQueue& queue) : poster_(queue) {}

  void SetHasUserConsent(bool consent) override { consent_ = consent; }
  void Initialise(const AdServiceSettings& settings) override;
  bool IsInitialised() const override { return settings_.has_value(); }
  void SetMuted(bool muted) override { muted_ = muted; }
  void LoadRewardedAd() override;
  /// A NotReady answer is given to the readiness check of the request it answers.
  bool IsRewardedAdReady() const override {
    if (!answers_.empty() && answers_.front() == FakeShowOutcome::NotReady) {
      answers_.pop_front();
      return false;
    }
    return ready_ && showOutcome_ != FakeShowOutcome::NotReady;
  }
  void ShowRewardedAd(const std::string& placement) override;
  bool IsTablet() const override { return tablet_; }
  double ScreenDensity() const override { return 2.0; }
  void ShowMediationDebugger() override { ++debuggerCalls_; }

  // Scripting.
  /// Sets what later loads lead to (default Loaded).
  void SetLoadOutcome(FakeLoadOutcome outcome) { loadOutcome_ = outcome; }
  /// Sets the error text of failed loads.
  void SetLoadError(std::string message) { loadError_ = std::move(message); }
  /// Sets how later shown ads end (default Rewarded).
  void SetShowOutcome(FakeShowOutcome outcome) { showOutcome_ = outcome; }
  /// Answers the next request this way, once (answers queue up in order); later requests
  /// go back to the outcome SetShowOutcome set.
  void AnswerNext(FakeShowOutcome outcome) { answers_.push_back(outcome); }
  /// The ad on screen (a Manual one) earns its reward.
  void Reward();
  /// The ad on screen is closed.
  void Hide();
  /// The ad on screen fails to display.
  void FailDisplay(const std::string& message = "Display failed");
  /// Sets what `initialised` reports (default true).
  void SetInitialisedResult(bool ok) { initialisedResult_ = ok; }
  /// Makes an ad ready, or not, at once and without events.
  void SetReady(bool ready) { ready_ = ready; }
  /// Sets the tablet test's answer.
  void SetTablet(bool tablet) { tablet_ = tablet; }
  /// Finishes a pending manual load with success.
  void CompleteLoad();
  /// Finishes a pending manual load with a failure.
  void FailLoad(const std::string& message);
  /// Raises `clicked` for the ad on screen.
  void Click();

  // Inspection.
  /// Settings given to Initialise, if it was called.
  const std::optional<AdServiceSettings>& Settings() const { return settings_; }
  /// Number of LoadRewardedAd calls.
  int LoadCalls() const { return loadCalls_; }
  /// Placements of every ShowRewardedAd call, in order.
  const std::vector<std::string>& ShowCalls() const { return showCalls_; }
  /// Whether consent was given.
  bool HasConsent() const { return consent_; }
  /// Whether the ads' sound is muted.
  bool IsMuted() const { return muted_; }
  /// Number of ShowMediationDebugger calls.
  int DebuggerCalls() const { return debuggerCalls_; }

 private:
  AdInfo MakeInfo(const std::string& placement) const;
  FakeShowOutcome NextOutcome() const { return answers_.empty() ? showOutcome_ : answers_.front(); }

  ScopedPoster poster_;
  std::optional<AdServiceSettings> settings_;
  FakeLoadOutcome loadOutcome_ = FakeLoadOutcome::Loaded;
  FakeShowOutcome showOutcome_ = FakeShowOutcome::Rewarded;
  std::string loadError_ = "No fill";
  bool initialisedResult_ = true;
  bool ready_ = false;
  bool tablet_ = false;
  bool consent_ = false;
  bool muted_ = false;
  int loadCalls_ = 0;
  int debuggerCalls_ = 0;
  std::vector<std::string> showCalls_;
  mutable std::deque<FakeShowOutcome> answers_;  // a readiness check takes a NotReady
  std::string lastPlacement_;
};

}  // namespace engine
