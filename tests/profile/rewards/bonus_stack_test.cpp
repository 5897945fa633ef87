// The bonus stack: full stacks of 15 stars open for 60 coins each, or twice that for a video;
// the stack is lowered before the box pays, one stack at a time in real time; the back key
// waits for the box; a box cut short pays the rest of its claim and nothing more; the menu's
// counter reads the stack every half second.
#include <gtest/gtest.h>

#include <string>

#include "app/MenuScript.h"
#include "engine/ui/Text.h"
#include "profile/GameData.h"
#include "profile/rewards/BonusStackPopup.h"
#include "profile/rewards/BonusStackScript.h"
#include "profile/rewards/RewardWorld.h"
#include "ui/effects/GetItemPopup.h"

namespace profile {
namespace {

using test::RewardWorld;

struct Stack : RewardWorld {
  explicit Stack(int stack) {
    store.SetInt("BONUS_STACK", stack);
    store.SetInt("COIN", 0);
    OpenMenu();
  }
  BonusStackPopup* OpenPopup() {
    app::MenuScript::CallBonusStackPopup();
    Frames(1);
    return TopAs<BonusStackPopup>();
  }
  // Frames until the coins reach `coins` (real time); how many it took, or -1.
  int FramesUntilCoins(int coins, int max = 600) {
    for (int i = 1; i <= max; ++i) {
      Frames(1);
      if (gd().Coin() >= coins) return i;
    }
    return -1;
  }
};

// 37 stars: two stacks, 7 left over; the normal claim pays 60 twice, at the box's opening and
// 0.85 s later.
TEST(BonusStack, ANormalClaimOfTwoStacksLeavesTheRestAndPaysTwice) {
  Stack w(37);
  BonusStackPopup* p = w.OpenPopup();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->bonusCoin, 2);
  EXPECT_EQ(w.TextAt(p, "Panel/Text_PrizeCount"), "(x2)");
  EXPECT_TRUE(w.Part(p, "Panel/Button_Ads/Image_Glow")->ActiveSelf());
  ASSERT_TRUE(w.Click(p, "Panel/Button_Normal"));
  // Taken off the stack before anything is paid.
  EXPECT_EQ(w.store.GetInt("BONUS_STACK"), 7);
  EXPECT_EQ(w.gd().Coin(), 0);
  EXPECT_TRUE(p->isClaim);
  EXPECT_TRUE(p->playAnimation);
  EXPECT_FALSE(w.ButtonAt(p, "Panel/Button_Normal")->interactable);
  EXPECT_FALSE(w.ButtonAt(p, "Panel/Button_Ads")->interactable);
  EXPECT_FALSE(w.Part(p, "Panel/Button_Ads/Image_Glow")->ActiveSelf());
  // The box opens (its animation says when): the first 60 and the coins burst out.
  const int opened = w.FramesUntilCoins(60);
  ASSERT_GT(opened, 0);
  EXPECT_TRUE(w.Part(p, "Panel/Image_Box/Effect_Coin")->ActiveSelf());
  // One flight a stack on the reward display, over the popup, which stays on screen.
  w.Frames(1);
  EXPECT_NE(ui::GetItemPopup::Live(), nullptr);
  EXPECT_TRUE(p->GetNode()->ActiveInHierarchy());
  const int second = w.FramesUntilCoins(120);
  EXPECT_GE(second, 50);  // 0.85 s of real time
  EXPECT_LE(second, 52);
  w.Frames(120);
  EXPECT_EQ(w.gd().Coin(), 120);
  EXPECT_EQ(w.Placements("GetCoin"), (std::vector<std::string>{"BonusStack_60", "BonusStack_60"}));
  // Claimed once: pressing again does nothing.
  p->ClaimBonus_Normal();
  w.Frames(120);
  EXPECT_EQ(w.gd().Coin(), 120);
  EXPECT_EQ(w.store.GetInt("BONUS_STACK"), 7);
}

// A video doubles it: four payments of 60, each 0.45 s after the one before from the second
// on, the prize text (x4) in orange; a video that fails changes nothing.
TEST(BonusStack, AVideoClaimPaysFourTimesAndAFailedOneNothing) {
  Stack w(37);
  BonusStackPopup* p = w.OpenPopup();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(w.Click(p, "Panel/Button_Ads"));
  // No reward yet (the video is closed without it): nothing changed, and it can be tried again.
  w.Frames(5);
  EXPECT_EQ(w.store.GetInt("BONUS_STACK"), 37);
  EXPECT_FALSE(p->isClaim);
  EXPECT_TRUE(w.ButtonAt(p, "Panel/Button_Ads")->interactable);
  ASSERT_TRUE(w.Click(p, "Panel/Button_Ads"));
  w.RewardVideo();
  w.RewardVideo();  // a reward reported twice is given once
  EXPECT_EQ(w.store.GetInt("BONUS_STACK"), 7);
  EXPECT_EQ(w.TextAt(p, "Panel/Text_PrizeCount"), "(x4)");
  const engine::Color orange =
      w.Part(p, "Panel/Text_PrizeCount")->GetComponent<engine::Text>()->color;
  EXPECT_FLOAT_EQ(orange.r, 1);
  EXPECT_FLOAT_EQ(orange.g, 0.5f);
  EXPECT_FLOAT_EQ(orange.b, 0);
  ASSERT_GT(w.FramesUntilCoins(60), 0);
  const int second = w.FramesUntilCoins(120);
  const int third = w.FramesUntilCoins(180);
  const int fourth = w.FramesUntilCoins(240);
  EXPECT_NEAR(second, 51, 1);
  EXPECT_NEAR(third, 27, 1);
  EXPECT_NEAR(fourth, 27, 1);
  w.Frames(120);
  EXPECT_EQ(w.gd().Coin(), 240);
  EXPECT_EQ(w.Placements("GetCoin").size(), 4u);
}

// Exactly 15: one stack and no multiplier; 0 left, the counter reads 0 / 15, disabled.
// Fewer than 15: nothing can be claimed.
TEST(BonusStack, OneFullStackLeavesNothingAndFewerOpenNothing) {
  {
    Stack w(15);
    engine::Node* counter = w.Find("Button_StackCounter");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(w.TextAt(counter->GetComponent<BonusStackScript>(), "Text_Count"), "15 / 15");
    EXPECT_TRUE(counter->GetComponent<engine::Button>()->interactable);
    EXPECT_TRUE(counter->Find("Image_Highlight")->ActiveSelf());
    BonusStackPopup* p = w.OpenPopup();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(w.TextAt(p, "Panel/Text_PrizeCount"), "");
    ASSERT_TRUE(w.Click(p, "Panel/Button_Normal"));
    EXPECT_EQ(w.store.GetInt("BONUS_STACK"), 0);
    ASSERT_GT(w.FramesUntilCoins(60), 0);
    w.Frames(30);  // the counter looks again within half a second
    EXPECT_EQ(w.TextAt(counter->GetComponent<BonusStackScript>(), "Text_Count"), "0 / 15");
    EXPECT_FALSE(counter->GetComponent<engine::Button>()->interactable);
    EXPECT_FALSE(counter->Find("Image_Highlight")->ActiveSelf());
    w.Frames(120);
    EXPECT_EQ(w.gd().Coin(), 60);
  }
  {
    Stack w(14);
    EXPECT_FALSE(w.Find("Button_StackCounter")->GetComponent<engine::Button>()->interactable);
    BonusStackPopup* p = w.OpenPopup();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(w.Click(p, "Panel/Button_Normal"));
    EXPECT_FALSE(w.Click(p, "Panel/Button_Ads"));
    EXPECT_FALSE(w.Part(p, "Panel/Button_Ads/Image_Glow")->ActiveSelf());
    p->ClaimBonus_Normal();
    p->ClaimBonus_Ads();
    w.Frames(120);
    EXPECT_EQ(w.store.GetInt("BONUS_STACK"), 14);
    EXPECT_EQ(w.gd().Coin(), 0);
  }
}

// The counter reads more than 15 and follows the stack every half second of real time.
TEST(BonusStack, TheCounterFollowsTheStackEveryHalfSecond) {
  Stack w(22);
  auto* counter = w.Find("Button_StackCounter")->GetComponent<BonusStackScript>();
  EXPECT_EQ(w.TextAt(counter, "Text_Count"), "22 / 15");
  w.gd().SetBonusStack(3);
  int frames = 0;
  while (w.TextAt(counter, "Text_Count") != "3 / 15" && frames < 60) {
    w.Frames(1);
    ++frames;
  }
  EXPECT_LE(frames, 32);
  EXPECT_EQ(w.TextAt(counter, "Text_Count"), "3 / 15");
}

// The back key waits for the box; a box cut short (its popup closed, or its scene left) pays
// what is left of its claim at once, and nothing more.
TEST(BonusStack, TheBackKeyWaitsForTheBoxAndABoxCutShortPaysTheRest) {
  Stack w(47);  // three stacks, 2 left
  BonusStackPopup* p = w.OpenPopup();
  ASSERT_NE(p, nullptr);
  w.Frames(30);
  ASSERT_TRUE(w.Click(p, "Panel/Button_Ads"));
  w.RewardVideo();  // six payments
  ASSERT_GT(w.FramesUntilCoins(60), 0);
  engine::Handle<BonusStackPopup> popup(p);
  p->OnBackButtonPressed();
  w.Frames(10);
  ASSERT_TRUE(popup);
  EXPECT_FALSE(p->IsClosed());
  // The popup closes with payments still to come: they are paid at once.
  w.Frames(51);
  EXPECT_EQ(w.gd().Coin(), 120);
  p->OnClickClose();
  w.Frames(2);
  EXPECT_FALSE(popup);
  EXPECT_EQ(w.gd().Coin(), 360);
  EXPECT_EQ(w.store.GetInt("BONUS_STACK"), 2);
  w.Frames(300);
  EXPECT_EQ(w.gd().Coin(), 360);
  EXPECT_EQ(w.Placements("GetCoin").size(), 6u);
  // A scene left mid-way: the same.
  w.gd().SetBonusStack(30);
  BonusStackPopup* q = w.OpenPopup();
  ASSERT_NE(q, nullptr);
  ASSERT_TRUE(w.Click(q, "Panel/Button_Normal"));
  ASSERT_GT(w.FramesUntilCoins(420), 0);
  w.Open("Menu");
  w.Frames(2);
  EXPECT_EQ(w.gd().Coin(), 480);
  EXPECT_EQ(w.store.GetInt("BONUS_STACK"), 0);
  // Once the box is done the back key closes the popup.
  q = w.OpenPopup();
  ASSERT_NE(q, nullptr);
  w.Frames(30);
  w.Back();
  w.Frames(5);
  EXPECT_EQ(w.TopAs<BonusStackPopup>(), nullptr);
}

}  // namespace
}  // namespace profile
