// The store and the free rewards: skills for 100 coins (the coin tab when short), skills and
// coins for a video with their 2 s cool-down counting down on the button, the free-coin
// popup the store leaves behind, the store's tabs, dim and back key, the cool-downs against
// a clock set back, and the menu's coin label.
#include <gtest/gtest.h>

#include <string>

#include "app/MenuScript.h"
#include "app/StorePopup.h"
#include "engine/ui/Image.h"
#include "profile/GameData.h"
#include "profile/rewards/FreeCoinPopup.h"
#include "profile/rewards/MenuCoinScript.h"
#include "profile/rewards/RewardTimeScript.h"
#include "profile/rewards/RewardWorld.h"
#include "profile/rewards/StageBonusPopup.h"
#include "profile/rewards/StoreScript.h"
#include "ui/effects/GetItemPopup.h"

namespace profile {
namespace {

using app::StorePopup;
using test::kRewardNow;
using test::RewardWorld;

struct Store : RewardWorld {
  Store() { OpenMenu(); }
  StorePopup* OpenStore(int tab) {
    app::MenuScript::CallStorePopup(tab);
    Frames(1);
    return TopAs<StorePopup>();
  }
  static std::string Item(int skill, const char* part) {
    return "Panel/Area_Items/Item_" + std::to_string(skill) + "/" + part;
  }
};

// With 100 coins skill 3 is bought (0 left); with 99 the store turns to its coin tab and
// charges nothing.
TEST(Store, ASkillForAHundredCoinsOrTheCoinTab) {
  Store w;
  w.gd().SetCoin(100);
  StorePopup* s = w.OpenStore(StorePopup::TAB_ITEMS);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->CurrentTab(), StorePopup::TAB_ITEMS);
  EXPECT_TRUE(w.Part(s, "Panel/Area_Items")->ActiveSelf());
  EXPECT_FALSE(w.Part(s, "Panel/Area_Coin")->ActiveSelf());
  ASSERT_TRUE(w.Click(s, Store::Item(3, "Button_Coin")));
  EXPECT_EQ(w.gd().Coin(), 0);
  EXPECT_EQ(w.gd().Skill(3), 3);
  EXPECT_EQ(w.Placements("UseCoin"), (std::vector<std::string>{"PurchaseSkill_100"}));
  w.gd().SetCoin(99);
  ASSERT_TRUE(w.Click(s, Store::Item(1, "Button_Coin")));
  EXPECT_EQ(w.gd().Coin(), 99);
  EXPECT_EQ(w.gd().Skill(1), 2);
  EXPECT_EQ(s->CurrentTab(), StorePopup::TAB_COIN);
  EXPECT_FALSE(w.Part(s, "Panel/Area_Items")->ActiveSelf());
  EXPECT_TRUE(w.Part(s, "Panel/Area_Coin")->ActiveSelf());
  // A skill that is not one of the four costs nothing.
  w.gd().SetCoin(500);
  auto* shop = s->GetNode()->GetComponent<StoreScript>();
  shop->PurchaseSkillByCoin(4);
  shop->PurchaseSkillByCoin(-1);
  EXPECT_EQ(w.gd().Coin(), 500);
}

// Right after a free skill 4 its video button reads 00:00:02, then 00:00:01, then is on again
// with no text; the other three stay on. A failed video leaves no cool-down.
TEST(Store, AFreeSkillWaitsTwoSecondsOnItsButton) {
  Store w;
  StorePopup* s = w.OpenStore(StorePopup::TAB_ITEMS);
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(w.Click(s, Store::Item(4, "Button_Ads")));
  w.Frames(1);
  EXPECT_EQ(w.gd().Skill(4), 2);  // no reward: the video did not pay
  EXPECT_FALSE(w.store.HasKey("REWARD_TIME_SKILL4"));
  EXPECT_TRUE(w.ButtonAt(s, Store::Item(4, "Button_Ads"))->interactable);
  ASSERT_TRUE(w.Click(s, Store::Item(4, "Button_Ads")));
  w.RewardVideo();
  EXPECT_EQ(w.gd().Skill(4), 3);
  EXPECT_EQ(w.store.GetString("REWARD_TIME_SKILL4"),
            std::to_string(kRewardNow + 2 * kTicksPerSecond));
  struct Step {
    Ticks after;  // since the video paid
    const char* text;
    bool on;
  };
  const Step steps[] = {{0, "00:00:02", false},
                        {kTicksPerSecond / 2, "00:00:02", false},
                        {kTicksPerSecond, "00:00:01", false},
                        {kTicksPerSecond * 3 / 2, "00:00:01", false},
                        {2 * kTicksPerSecond + 1, "", true}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.text);
    w.SetClock(kRewardNow + step.after);
    w.Frames(1);
    EXPECT_EQ(w.TextAt(s, Store::Item(4, "Button_Ads/Text_Time")), step.text);
    EXPECT_EQ(w.ButtonAt(s, Store::Item(4, "Button_Ads"))->interactable, step.on);
    for (int other = 1; other <= 3; ++other)
      EXPECT_TRUE(w.ButtonAt(s, Store::Item(other, "Button_Ads"))->interactable);
  }
  // Asked for during the wait (past the button), nothing is offered.
  w.SetClock(kRewardNow + 3 * kTicksPerSecond);
  w.gd().AddRewardTime(3);
  s->GetNode()->GetComponent<StoreScript>()->PurchaseSkillByAds(3);
  services::AdsManager::Instance().onRewardAdsRewarded = nullptr;
  s->GetNode()->GetComponent<StoreScript>()->PurchaseSkillByAds(3);
  EXPECT_FALSE(services::AdsManager::Instance().onRewardAdsRewarded);
}

// The time label: hours, minutes and seconds, a part of a second counting as one.
TEST(Store, TheWaitIsWrittenInWholeSecondsRoundedUp) {
  const std::pair<Ticks, const char*> cases[] = {{1, "00:00:01"},
                                                 {kTicksPerSecond, "00:00:01"},
                                                 {kTicksPerSecond + 1, "00:00:02"},
                                                 {3725 * kTicksPerSecond, "01:02:05"}};
  for (const auto& [span, text] : cases) EXPECT_EQ(RewardTimeScript::Format(span), text);
}

// The store's free coins and the free-coin popup: 30 coins for a video each, the same wait.
TEST(Store, FreeCoinsInTheStoreAndInThePopupItLeavesBehind) {
  Store w;
  StorePopup* s = w.OpenStore(StorePopup::TAB_COIN);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(w.Part(s, "Panel/Area_Coin")->ActiveSelf());
  ASSERT_TRUE(w.Click(s, "Panel/Area_Coin/Button_FreeCoin"));
  w.RewardVideo();
  EXPECT_EQ(w.gd().Coin(), 530);
  EXPECT_EQ(w.Placements("GetCoin"), (std::vector<std::string>{"FreeCoinShop_30"}));
  w.Frames(1);
  EXPECT_EQ(w.TextAt(s, "Panel/Area_Coin/Button_FreeCoin/Text_Time"), "00:00:02");
  EXPECT_FALSE(w.ButtonAt(s, "Panel/Area_Coin/Button_FreeCoin")->interactable);
  // Closing the store opens the free-coin popup, waiting too.
  ASSERT_TRUE(w.Click(s, "Panel/Button_Close"));
  w.Frames(2);
  auto* free = w.TopAs<FreeCoinPopup>();
  ASSERT_NE(free, nullptr);
  EXPECT_FALSE(w.ButtonAt(free, "Panel/Button_Ads")->interactable);
  w.SetClock(kRewardNow + 3 * kTicksPerSecond);
  w.Frames(1);
  ASSERT_TRUE(w.Click(free, "Panel/Button_Ads"));
  w.RewardVideo();
  EXPECT_EQ(w.gd().Coin(), 560);
  EXPECT_EQ(w.Placements("GetCoin"),
            (std::vector<std::string>{"FreeCoinShop_30", "FreeCoinPopup_30"}));
  // Paid, the popup goes.
  w.Frames(2);
  EXPECT_EQ(w.TopAs<FreeCoinPopup>(), nullptr);
  // Its close button and the back key close it without paying.
  ASSERT_NE(w.OpenStore(StorePopup::TAB_ITEMS), nullptr);
  w.Frames(30);
  w.Back();
  w.Frames(2);
  ASSERT_NE(w.TopAs<FreeCoinPopup>(), nullptr);
  w.Frames(30);
  w.Back();
  w.Frames(2);
  EXPECT_EQ(w.TopAs<FreeCoinPopup>(), nullptr);
  EXPECT_EQ(w.TopAs<StorePopup>(), nullptr);
  EXPECT_EQ(w.gd().Coin(), 560);
}

// The store dims itself under a popup above it and, on top again, fades the dim out in a
// second; the back key closes it only with its dim off, and goes to the layer with it full.
TEST(Store, TheStoreDimsUnderAPopupAndItsBackKeyWaitsForTheDim) {
  Store w;
  StorePopup* s = w.OpenStore(StorePopup::TAB_ITEMS);
  ASSERT_NE(s, nullptr);
  w.Frames(30);
  engine::Image* dim = s->imageBlack.Get();
  ASSERT_NE(dim, nullptr);
  EXPECT_FALSE(dim->Enabled());
  app::MenuScript::CallOptionPopup();
  w.Frames(30);
  EXPECT_TRUE(dim->Enabled());
  EXPECT_FLOAT_EQ(dim->color.a, 0.7f);
  w.Back();  // the options close
  w.Frames(2);
  EXPECT_EQ(w.TopAs<StorePopup>(), s);
  // Fading: the back key waits.
  s->OnBackButtonPressed();
  w.Frames(2);
  EXPECT_EQ(w.TopAs<StorePopup>(), s);
  w.Frames(60);
  EXPECT_EQ(dim->color.a, 0);
  EXPECT_FALSE(dim->Enabled());
  s->OnBackButtonPressed();
  w.Frames(2);
  EXPECT_EQ(w.TopAs<StorePopup>(), nullptr);
  EXPECT_NE(w.TopAs<FreeCoinPopup>(), nullptr);
}

// A skill bought flies in on the reward display; the free-coin popup opened over it as the
// store closes leaves it on screen, so it lands and closes, and the next reward shows.
TEST(Store, TheRewardDisplayFinishesUnderThePopupsOpenedOverIt) {
  Store w;
  StorePopup* s = w.OpenStore(StorePopup::TAB_ITEMS);
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(w.Click(s, Store::Item(2, "Button_Coin")));
  w.Frames(1);
  ui::GetItemPopup* display = ui::GetItemPopup::Live();
  ASSERT_NE(display, nullptr);
  ASSERT_TRUE(w.Click(s, "Panel/Button_Close"));
  w.Frames(2);
  ASSERT_NE(w.TopAs<FreeCoinPopup>(), nullptr);
  EXPECT_TRUE(display->GetNode()->ActiveInHierarchy());
  w.Frames(180);
  EXPECT_EQ(ui::GetItemPopup::Live(), nullptr);
  EXPECT_EQ(w.gd().LastEarnedSkill2, 0);
  w.gd().GetCoin(30, "Test_30");
  w.Frames(1);
  ASSERT_NE(ui::GetItemPopup::Live(), nullptr);
  EXPECT_TRUE(ui::GetItemPopup::Live()->GetNode()->ActiveInHierarchy());
}

// A popup below the store that closes moves the store down the layer: one opened above it
// later still dims it.
TEST(Store, ThePopupAboveIsFoundAfterOneBelowClosed) {
  Store w;
  app::MenuScript::CallStageBonusPopup();
  w.Frames(1);
  auto* track = w.TopAs<StageBonusPopup>();
  ASSERT_NE(track, nullptr);
  StorePopup* s = w.OpenStore(StorePopup::TAB_ITEMS);
  ASSERT_NE(s, nullptr);
  track->OnClickClose();
  w.Frames(2);
  EXPECT_EQ(w.TopAs<StorePopup>(), s);
  app::MenuScript::CallOptionPopup();
  w.Frames(30);
  EXPECT_TRUE(s->imageBlack.Get()->Enabled());
  EXPECT_FLOAT_EQ(s->imageBlack.Get()->color.a, 0.7f);
}

// A locked menu: the store does not open; its launcher pressed again closes it.
TEST(Store, TheLauncherAgainClosesTheStore) {
  Store w;
  ASSERT_NE(w.OpenStore(StorePopup::TAB_ITEMS), nullptr);
  app::MenuScript::CallStorePopup(StorePopup::TAB_COIN);
  w.Frames(2);
  EXPECT_EQ(w.TopAs<StorePopup>(), nullptr);
  EXPECT_NE(w.TopAs<FreeCoinPopup>(), nullptr);
}

// A clock set back: a running cool-down keeps what was left of it (no longer, no shorter);
// one found longer than 2 s at start-up is cut to 2 s.
TEST(RewardTime, AClockSetBackNeitherLengthensNorShortensTheWait) {
  Store w;
  GameData& gd = w.gd();
  gd.AddRewardTime(static_cast<int>(RewardType::Coin));
  w.SetClock(kRewardNow + kTicksPerSecond / 2);
  EXPECT_EQ(gd.RewardTimeCoin(), kTicksPerSecond * 3 / 2);
  // An hour back: still 1.5 s to wait, then available as before.
  w.SetClock(kRewardNow + kTicksPerSecond / 2 - 3600 * kTicksPerSecond);
  EXPECT_EQ(gd.RewardTimeCoin(), kTicksPerSecond * 3 / 2);
  w.SetClock(kRewardNow + 2 * kTicksPerSecond - 3600 * kTicksPerSecond);
  EXPECT_EQ(gd.RewardTimeCoin(), 0);
  // A stored moment far ahead of the clock (set back while the game was closed): 2 s.
  w.store.SetString("REWARD_TIME_SKILL2", std::to_string(kRewardNow + 86400 * kTicksPerSecond));
  EXPECT_EQ(gd.RewardTimeSkill2(), 2 * kTicksPerSecond);
  w.SetClock(kRewardNow + 2 * kTicksPerSecond - 3600 * kTicksPerSecond + kTicksPerSecond);
  EXPECT_EQ(gd.RewardTimeSkill2(), kTicksPerSecond);
  // Unreadable or absent: available; a clock running on as usual changes nothing.
  w.store.SetString("REWARD_TIME_SKILL1", "soon");
  EXPECT_LE(gd.RewardTimeSkill1(), 0);
  EXPECT_EQ(gd.RewardTimeSkill3(), 0);
}

// The menu's coin label shows the balance and follows it; once gone, nothing is refreshed.
TEST(MenuCoin, TheLabelFollowsTheBalance) {
  Store w;
  MenuCoinScript* label = MenuCoinScript::instance();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetNode()->Name(), "Text_Coin");
  EXPECT_EQ(label->coinText.Get()->text, "500");
  w.gd().SetCoin(1234);
  EXPECT_EQ(label->coinText.Get()->text, "1234");
  label->GetNode()->SetActive(false);
  EXPECT_EQ(MenuCoinScript::instance(), nullptr);
  w.gd().SetCoin(7);
  EXPECT_EQ(label->coinText.Get()->text, "1234");
  label->GetNode()->SetActive(true);
  EXPECT_EQ(MenuCoinScript::instance(), label);
  EXPECT_EQ(label->coinText.Get()->text, "7");
}

}  // namespace
}  // namespace profile
