// The reward display end to end with the game's templates: a rise of coins or skills flies
// in and the counters count up in steps (7 coins: 1, 2, 1, 2, 1); the player's counters are
// lifted onto the panel and go home afterwards (or the display shows its own); a reward
// while closing reopens it; it never blocks the field, and it closes by itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Indicator.h"
#include "app/KestoPopup.h"
#include "audio/AudioWorld.h"
#include "content/Content.h"
#include "content/ItemTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/skills/InventoryScript.h"
#include "profile/GameData.h"
#include "ui/effects/GetItemParticle.h"
#include "ui/effects/GetItemPopup.h"

namespace ui {
namespace {

using audio::testing::AudioWorld;

// A world for one display test. gd is a shared instance, so the tests read a count first and
// compare with that rather than with a fixed number.
struct Display : AudioWorld {
  profile::GameData& gd = profile::GameData::Instance();
  std::vector<std::string> closings;

  Display() {
    content::RegisterItemTemplates();
    content::RegisterEffectTemplates();
    Effects();
  }
  // Does not create the display: a gain through SetCoin or SetSkill does that, and without one
  // this returns null. Call it once per display, since a second call before the first close would
  // add the hooks again and record each close twice.
  GetItemPopup* Open() {
    GetItemPopup* d = GetItemPopup::Live();
    if (d && closings.empty())
      for (const char* s : {"UIGetItemClose", "UIGetItemCloseInventory"})
        d->animator->AddEnterHook(s, [this, s] { closings.push_back(s); });
    return d;
  }
  // Gives a question mark when the slot has no label, which std::stoi in RunToClose would answer
  // with an exception.
  static std::string Label(engine::Node* bar, const char* slot) {
    engine::Node* n = bar->FindPath(std::string(slot) + "/Text_Count");
    return n ? n->GetComponent<engine::Text>()->text : "?";
  }
  /// Runs frames until the display has closed; the values a label showed, in order.
  std::vector<int> RunToClose(engine::Node* bar, const char* slot, int maxFrames = 600) {
    std::vector<int> shown;
    engine::Handle<engine::Node> watched(bar);  // the display's own counters go with it
    // The frame limit ends the loop if the display never closes; 600 frames are 10 s at 1/60 s
    // each.
    for (int i = 0; i < maxFrames && GetItemPopup::Live(); ++i) {
      Frame();
      // The frame just run may have removed the display and the bar with it, so both are checked
      // before the label is read.
      if (!watched || !GetItemPopup::Live()) break;
      const int v = std::stoi(Label(watched.Get(), slot));
      // Repeats are dropped: labels 10, 10, 11, 13 give 10, 11, 13, so a step of 0 leaves no trace
      // here.
      if (shown.empty() || shown.back() != v) shown.push_back(v);
    }
    return shown;
  }
};

// Differences between neighbouring values: 10, 11, 13 gives 1, 2. The first value is only the
// starting point, and fewer than two values give no steps.
std::vector<int> Steps(const std::vector<int>& shown) {
  std::vector<int> out;
  for (size_t i = 1; i < shown.size(); ++i) out.push_back(shown[i] - shown[i - 1]);
  return out;
}

// A bar of the player's counters in the scene, as the HUD or the menu has.
engine::Node* SceneBar(engine::Node& parent) {
  engine::Node* bar = parent.CreateChild("Inventory_Bar");
  for (const char* slot : {"Coin", "Skill1", "Skill2", "Skill3", "Skill4"})
    bar->CreateChild(slot)->CreateChild("Text_Count")->AddComponent<engine::Text>();
  // Added last because the script fills the labels as it joins: a test reads the count from them
  // with no frame run in between.
  bar->AddComponent<game::InventoryScript>();
  return bar;
}

TEST(GetItemPopupTest, SevenCoinsArriveInStepsOfOneTwoOneTwoOne) {
  Display d;
  const int before = d.gd.Coin();
  d.gd.SetCoin(before + 7);
  GetItemPopup* popup = d.Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(d.gd.Coin(), before + 7) << "stored at once";
  EXPECT_EQ(d.gd.LastEarnedCoin, 7);
  EXPECT_EQ(app::KestoPopup::GetPopupCount(), 0) << "in the stack from its first frame";
  d.Frame();
  EXPECT_EQ(app::KestoPopup::GetPopupCount(), 1);
  EXPECT_FALSE(app::KestoPopup::IsBlackFade()) << "its own panel dims; the field still plays";
  // No counters on screen: it shows its own.
  engine::Node* own = popup->Inventory.Get();
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(own->ActiveSelf());
  EXPECT_EQ(Display::Label(own, "Coin"), std::to_string(before));
  std::vector<int> shown = d.RunToClose(own, "Coin");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), before);
  EXPECT_EQ(Steps(shown), (std::vector<int>{1, 2, 1, 2, 1}));
  // This closing state goes with the display's own counters; with a lifted bar it is
  // UIGetItemClose.
  EXPECT_EQ(d.closings, std::vector<std::string>{"UIGetItemCloseInventory"});
  EXPECT_EQ(GetItemPopup::Live(), nullptr);
  EXPECT_EQ(app::KestoPopup::GetPopupCount(), 0);
  EXPECT_EQ(d.gd.LastEarnedCoin, 0);
  int coinIns = 0;
  // Each comparison adds 0 or 1, so this counts the landing sounds, one for each of the five
  // steps.
  for (const auto& r : audio::SFXManager::Instance().Requests()) coinIns += r.clip == "CoinIn";
  EXPECT_EQ(coinIns, 5);
}

// The expected steps match rounding the running total, value times i over 5. For 7 the totals are
// 1.4, 2.8, 4.2, 5.6 and 7, rounded to 1, 3, 4, 6, 7, which gives steps 1, 2, 1, 2, 1. Small
// amounts leave some steps at 0.
TEST(GetItemPopupTest, TheStepsOfAnyAmountAddUpToIt) {
  struct Case {
    int value;
    std::vector<int> steps;
  } cases[] = {{7, {1, 2, 1, 2, 1}},  {1, {0, 0, 1, 0, 0}},  {3, {1, 0, 1, 0, 1}},
               {10, {2, 2, 2, 2, 2}}, {12, {2, 3, 2, 3, 2}}, {100, {20, 20, 20, 20, 20}}};
  AudioWorld w;
  for (const Case& c : cases) {
    auto* p = w.world.SceneRoot().CreateChild("Group")->AddComponent<GetItemParticle>();
    p->Init(GetItemPopup::ItemType::Coin, c.value, 0);
    EXPECT_FLOAT_EQ(p->startDelay, 0.01f) << "0 counts as 0.01";
    std::vector<int> steps;
    int total = 0;
    for (int i = 0; i < 5; ++i) {
      p->Step();
      steps.push_back(p->curValue);
      // curValue is what the latest step brought, not the running total, so the five must be added
      // up.
      total += p->curValue;
    }
    EXPECT_EQ(steps, c.steps) << c.value;
    EXPECT_EQ(total, c.value) << c.value;
  }
}

TEST(GetItemPopupTest, ThePlayersCountersAreLiftedAndGoHome) {
  Display d;
  engine::Node* hud = d.world.SceneRoot().CreateChild("HUD");
  engine::Node* bar = SceneBar(*hud);
  const int before = d.gd.Coin();
  EXPECT_EQ(Display::Label(bar, "Coin"), std::to_string(before));
  d.gd.SetCoin(before + 5);
  GetItemPopup* popup = d.Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(bar->Parent(), popup->Image_Black.Get()) << "above the dark panel";
  EXPECT_FALSE(popup->Inventory->ActiveSelf()) << "its own counters stay hidden";
  EXPECT_EQ(Display::Label(bar, "Coin"), std::to_string(before)) << "the coins are still flying";
  std::vector<int> shown = d.RunToClose(bar, "Coin");
  EXPECT_EQ(Steps(shown), (std::vector<int>{1, 1, 1, 1, 1}));
  EXPECT_EQ(d.closings, std::vector<std::string>{"UIGetItemClose"});
  EXPECT_EQ(bar->Parent(), hud) << "back where it was";
  EXPECT_EQ(Display::Label(bar, "Coin"), std::to_string(before + 5));
}

// The icons land on the counter of their kind wherever the screen has it (a bar's counters
// sit anywhere; with no bar on screen, on the display's own), found as they take off.
TEST(GetItemPopupTest, TheIconsLandOnTheCounterOfTheirKind) {
  for (bool sceneBar : {true, false}) {
    Display d;
    engine::Node* bar = nullptr;
    if (sceneBar) {
      bar = SceneBar(*d.world.SceneRoot().CreateChild("HUD"));
      bar->SetLocalPosition(100, -300);
      bar->Find("Coin")->SetLocalPosition(85, 890);
      bar->Find("Skill4")->SetLocalPosition(-250, 40);
    }
    // Two kinds of reward make two groups, in this order; the counters array below relies on it.
    d.gd.SetCoin(d.gd.Coin() + 7);
    d.gd.SetSkill(4, d.gd.Skill(4) + 8);
    GetItemPopup* popup = d.Open();
    ASSERT_NE(popup, nullptr);
    if (!sceneBar) bar = popup->Inventory.Get();
    // The display has already been made and has lifted the bar, so a target stored at that time
    // would now be out of date.
    if (sceneBar) bar->SetLocalPosition(120, -310);  // moved before the icons take off
    std::vector<GetItemParticle*> groups;
    popup->GetNode()->GetComponentsInChildren(groups, true);
    ASSERT_EQ(groups.size(), 2u);
    std::vector<engine::Handle<engine::Node>> nodes;
    for (GetItemParticle* g : groups) nodes.emplace_back(g->GetNode());
    // Stops as soon as no group is busy, while the display is still there and the icons rest where
    // they landed.
    for (int i = 0; i < 300 && popup->BusyGroups() > 0; ++i) d.Frame();
    ASSERT_EQ(popup->BusyGroups(), 0);
    const char* counters[] = {"Coin", "Skill4"};
    for (size_t g = 0; g < 2; ++g) {
      ASSERT_TRUE(nodes[g]);
      const engine::Vec3 at = bar->Find(counters[g])->ScenePosition();
      for (int i = 1; i <= 5; ++i) {
        const engine::Vec3 p = nodes[g]->FindPath("Icon" + std::to_string(i))->ScenePosition();
        EXPECT_NEAR(p.x, at.x, 0.01f) << sceneBar << " " << counters[g] << " " << i;
        EXPECT_NEAR(p.y, at.y, 0.01f) << sceneBar << " " << counters[g] << " " << i;
      }
    }
  }
}

TEST(GetItemPopupTest, ACounterWhoseScreenWentIsRemoved) {
  Display d;
  engine::Node* hud = d.world.SceneRoot().CreateChild("HUD");
  engine::Handle<engine::Node> bar(SceneBar(*hud));
  d.gd.SetCoin(d.gd.Coin() + 2);
  ASSERT_NE(d.Open(), nullptr);
  // The bar hangs on the display's panel by now, so it does not go with the HUD, but the place it
  // would return to is gone.
  hud->Destroy();
  for (int i = 0; i < 600 && GetItemPopup::Live(); ++i) d.Frame();
  EXPECT_EQ(GetItemPopup::Live(), nullptr);
  EXPECT_EQ(d.closings, std::vector<std::string>{"UIGetItemCloseInventory"});
  // One more frame lets the pending destruction finish, which empties the handle.
  d.Frame();
  EXPECT_FALSE(bar);
}

TEST(GetItemPopupTest, ARewardWhileClosingReopensIt) {
  Display d;
  const int before = d.gd.Coin();
  d.gd.SetCoin(before + 2);
  GetItemPopup* popup = d.Open();
  int closes = 0;
  // The capture copies the old callback before the assignment replaces it, and calling it keeps
  // the display's own closing work in place.
  popup->onClose = [&, restore = popup->onClose] {
    ++closes;
    restore();
  };
  for (int i = 0; i < 600 && d.closings.empty(); ++i) d.Frame();
  ASSERT_EQ(d.closings.size(), 1u);
  d.Frame();
  ASSERT_TRUE(popup->IsClosing());
  EXPECT_EQ(GetItemPopup::instance(), popup) << "the closing display takes the reward";
  d.gd.SetCoin(d.gd.Coin() + 3);
  d.Frame();
  EXPECT_EQ(popup->animator->CurrentState(), "UIGetItemOpen");
  EXPECT_FLOAT_EQ(popup->endTimer, GetItemPopup::END_DELAY);
  engine::Node* own = popup->Inventory.Get();
  std::vector<int> shown = d.RunToClose(own, "Coin");
  EXPECT_EQ(shown.back(), before + 5);
  // The hooks from the first Open are still on the animator, so the second close is recorded
  // without calling it again.
  EXPECT_EQ(d.closings.size(), 2u);
  EXPECT_EQ(GetItemPopup::Live(), nullptr);
  EXPECT_EQ(d.gd.LastEarnedCoin, 0);
}

TEST(GetItemPopupTest, GroupsWaitWhileTheDisplayOpensAndNotAfter) {
  Display d;
  d.gd.SetCoin(d.gd.Coin() + 1);
  GetItemPopup* popup = d.Open();
  // Collected afresh at each call, because every reward here adds a group; the index is the order
  // in which they came.
  auto groups = [&] {
    std::vector<GetItemParticle*> out;
    popup->GetNode()->GetComponentsInChildren(out, true);
    return out;
  };
  ASSERT_EQ(groups().size(), 1u);
  EXPECT_FLOAT_EQ(groups()[0]->startDelay, GetItemPopup::FIRST_DELAY);
  d.gd.SetSkill(1, d.gd.Skill(1) + 1);  // still opening
  EXPECT_FLOAT_EQ(groups()[1]->startDelay, GetItemPopup::FIRST_DELAY);
  d.Frames(30);  // 0.5 s: the display is open
  EXPECT_FLOAT_EQ(popup->delayCurrent, GetItemPopup::FIRST_DELAY);
  d.gd.SetSkill(4, d.gd.Skill(4) + 1);
  // 0.01 is what Init makes of a delay of 0, so this group does not wait.
  EXPECT_FLOAT_EQ(groups()[2]->startDelay, 0.01f);
}

// Skill 2 arrives in one piece of 3. Skills 3 and 4 are split over five steps: 6 has running
// totals 1.2, 2.4, 3.6, 4.8 and 6, rounded to 1, 2, 4, 5, 6, hence 1, 1, 2, 1, 1.
TEST(GetItemPopupTest, SkillsLandAtOnceOrInFiveSteps) {
  struct Case {
    int skill;
    int gain;
    const char* flight;
    std::vector<int> steps;
  } cases[] = {{2, 3, "GetItemSkill2", {3}},
               {3, 7, "GetItemsSkill3", {1, 2, 1, 2, 1}},
               {4, 6, "GetItemsSkill4", {1, 1, 2, 1, 1}}};
  for (const Case& c : cases) {
    Display d;
    const char* slots[] = {"", "Skill1", "Skill2", "Skill3", "Skill4"};
    const int before = d.gd.Skill(c.skill);
    d.gd.SetSkill(c.skill, before + c.gain);
    EXPECT_EQ(d.gd.Skill(c.skill), before + c.gain);
    EXPECT_EQ(*d.gd.LastEarnedSkill(c.skill), c.gain);
    GetItemPopup* popup = d.Open();
    ASSERT_NE(popup, nullptr);
    std::vector<GetItemParticle*> groups;
    popup->GetNode()->GetComponentsInChildren(groups, true);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->FlightState(), c.flight);
    std::vector<int> shown = d.RunToClose(popup->Inventory.Get(), slots[c.skill]);
    EXPECT_EQ(shown.front(), before) << c.flight;
    EXPECT_EQ(Steps(shown), c.steps) << c.flight;
    EXPECT_EQ(*d.gd.LastEarnedSkill(c.skill), 0);
  }
}

TEST(GetItemPopupTest, NothingToShowShowsNothing) {
  {
    Display d;
    // instance makes a display when there is none, where Live only reports one.
    GetItemPopup* popup = GetItemPopup::instance();
    ASSERT_NE(popup, nullptr);
    // With an amount of 0 and nothing else in flight the display ends within Init, before a frame
    // runs.
    popup->Init(GetItemPopup::ItemType::Coin, 0);
    EXPECT_EQ(GetItemPopup::Live(), nullptr);
    EXPECT_TRUE(popup->GetNode()->IsDestroyed());
  }
  {
    // A spend, or no change, opens nothing and plays the coin sound.
    Display d;
    d.gd.SetCoin(d.gd.Coin() - 10);
    d.gd.SetSkill(1, d.gd.Skill(1));
    EXPECT_EQ(GetItemPopup::Live(), nullptr);
    d.Frame();
    EXPECT_EQ(d.Played("Coin"), 1);
  }
  {
    Display d;
    d.gd.IsGetItemDisplayOn = false;
    d.gd.SetCoin(d.gd.Coin() + 10);
    EXPECT_EQ(GetItemPopup::Live(), nullptr);
    // The gain is still recorded; the flag just keeps the display from opening.
    EXPECT_EQ(d.gd.LastEarnedCoin, 10);
  }
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

TEST(GetItemPopupTest, ASceneChangeShowsEveryRewardAsArrived) {
  Display d;
  d.world.Scenes().Register("Menu", [](engine::World&, engine::Node&) {});
  d.gd.SetCoin(d.gd.Coin() + 4);
  d.gd.SetSkill(2, d.gd.Skill(2) + 9);
  ASSERT_NE(GetItemPopup::Live(), nullptr);
  app::Indicator::Instance().FadeScene("Menu", 0, 0, 1, 0.5f);
  // Checked before a frame runs: the earned amounts are cleared by the call itself, not when the
  // scene loads.
  EXPECT_EQ(d.gd.LastEarnedCoin, 0);
  EXPECT_EQ(d.gd.LastEarnedSkill2, 0);
  // The scene goes behind the fade's cover, and the display with it.
  const uint64_t loads = d.world.Scenes().LoadCount();
  for (int i = 0; i < 120 && d.world.Scenes().LoadCount() == loads; ++i) d.Frame();
  EXPECT_GT(d.world.Scenes().LoadCount(), loads);
  EXPECT_EQ(GetItemPopup::Live(), nullptr);
  EXPECT_EQ(app::KestoPopup::GetPopupCount(), 0);
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

TEST(GetItemPopupTest, NothingToShowOnAnOpenDisplayPutsTheCountersBack) {
  Display d;
  engine::Node* hud = d.world.SceneRoot().CreateChild("HUD");
  engine::Handle<engine::Node> bar(SceneBar(*hud));
  d.gd.SetCoin(d.gd.Coin() + 3);
  GetItemPopup* popup = d.Open();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(bar->Parent(), popup->Image_Black.Get());
  // An amount of 0 ends the open display at once. The bar has to leave the panel before the node
  // is removed, or it would be destroyed as its child.
  popup->Init(GetItemPopup::ItemType::Coin, 0);
  EXPECT_TRUE(popup->GetNode()->IsDestroyed());
  d.Frame();
  ASSERT_TRUE(bar) << "the player's counters are not destroyed with the display";
  EXPECT_EQ(bar->Parent(), hud);
}

}  // namespace
}  // namespace ui
