// The application in a headless world for the reward popups' tests: the menu open, the day's
// popups already taken, a fixed clock, and helpers to reach the popups' parts, press their
// buttons and answer a rewarded video.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppWorld.h"
#include "app/KestoPopup.h"
#include "engine/core/Node.h"
#include "engine/services/FakeAnalytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "profile/Moments.h"
#include "services/AdsManager.h"

namespace profile::test {

/// 2024-03-10 15:30:00 UTC, in ticks.
inline constexpr Ticks kRewardNow = 638456814000000000;

struct RewardWorld : app::testing::AppWorld {
  /// The menu with stage files 1 .. stages (MaxStage stages + 1).
  explicit RewardWorld(int stages = 100) : AppWorld(stages) {
    // The day's bonus and gift taken: no popup of theirs opens with the menu.
    store.SetString("DAILY_BONUS_DAY", "9000000000000000000");
    store.SetString("DAILY_GIFT_DAY", "9000000000000000000");
    ProfileClock::Of(world).SetFixed(kRewardNow, 0);
  }
  void OpenMenu() {
    Open("Menu");
    Frames(2);
  }
  /// The stages whose best result is one star.
  void Stars(const std::string& stages) {
    store.SetString("SCORE1_STAGE", "{\"items\":[" + stages + "]}");
  }
  template <class T>
  T* TopAs() {
    return dynamic_cast<T*>(app::KestoPopup::Top());
  }
  int Popups() { return app::KestoPopup::GetPopupCount(); }
  /// A part of a node, by a path of names below it.
  static engine::Node* Part(engine::Component* c, const std::string& path) {
    return c ? c->GetNode()->FindPath(path) : nullptr;
  }
  static engine::Button* ButtonAt(engine::Component* c, const std::string& path) {
    engine::Node* n = Part(c, path);
    return n ? n->GetComponent<engine::Button>() : nullptr;
  }
  static std::string TextAt(engine::Component* c, const std::string& path) {
    engine::Node* n = Part(c, path);
    engine::Text* t = n ? n->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "(none)";
  }
  /// Presses a button as a tap does (nothing when it cannot be pressed).
  static bool Click(engine::Component* c, const std::string& path) {
    engine::Button* b = ButtonAt(c, path);
    if (!b || !b->interactable || !b->IsActiveAndEnabled()) return false;
    b->Click();
    return true;
  }
  /// The ads manager's request: its reward, as the ad service grants it.
  void RewardVideo() {
    auto& ads = services::AdsManager::Instance();
    ASSERT_TRUE(ads.onRewardAdsRewarded) << "no video was asked for";
    ads.onRewardAdsRewarded();
  }
  /// The placements of the coins paid ("GetCoin") or charged ("UseCoin"), in order.
  std::vector<std::string> Placements(const char* event) {
    std::vector<std::string> out;
    for (const auto& r : fakes.analytics->Records())
      if (r.kind == engine::AnalyticsRecord::Kind::Event && r.name == event)
        for (const auto& [k, v] : r.params)
          if (k == "Placement") out.push_back(v);
    return out;
  }
  void SetClock(Ticks utc) { ProfileClock::Of(world).SetFixed(utc, 0); }
};

}  // namespace profile::test
