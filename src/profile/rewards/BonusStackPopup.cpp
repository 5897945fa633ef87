/*
 * Turns full stacks of stars into coins and spreads the payments over the box's animation.
 * OnCreate counts the full stacks; a claim button, directly or after a watched video, leads to
 * Claim, which lowers the stored stack and hands the number of payments to BonusStackAnimation
 * through Init. The box's "GetCoin" event then pays the first one, and Update pays the others on a
 * timer. Init also sets the popup's playAnimation, which holds off the back button until the
 * "AnimationEnd" event clears it.
 */
#include "profile/rewards/BonusStackPopup.h"

#include <algorithm>
#include <string>

#include "audio/SFXManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "profile/GameData.h"
#include "profile/rewards/RewardKit.h"

namespace profile {
namespace {

// Built from the prize, so it reads "BonusStack_60" and changes when the prize does.
const std::string kPlacement = "BonusStack_" + std::to_string(BonusStackPopup::BONUS_STACK_PRIZE);

void SetInteractable(const engine::Handle<engine::Button>& b, bool on) {
  if (engine::Button* button = b.Get()) button->interactable = on;
}

}  // namespace

// --- the box -------------------------------------------------------------------------------

void BonusStackAnimation::Init(BonusStackPopup* pop, int Coin) {
  // Coin counts payments of BONUS_STACK_PRIZE, not coins: two full stacks claimed with a video
  // arrive here as 4.
  popup.Reset(pop);
  bonusCoin = Coin;
  if (pop) pop->AnimationStart();
}

void BonusStackAnimation::OnAnimationEvent(const std::string& event) {
  if (event == "GetCoin")
    GetCoin();
  else if (event == "AnimationEnd")
    AnimationEnd();
}

void BonusStackAnimation::GetCoin() {
  // A repeated "GetCoin" event would pay one more stack ahead of the timer, and an event without a
  // claim has nothing to pay, so both end here.
  if (StartGetCoin || bonusCoin <= 0) return;
  engine::Node* node = GetNode();
  if (node->ChildCount() > 0) node->Child(0)->SetActive(true);
  audio::SFXManager& sfx = audio::SFXManager::Instance();
  sfx.PlayEffect("Score3");
  sfx.PlayEffect("BoxOpen");
  StartGetCoin = true;
  PayOne();
}

void BonusStackAnimation::PayOne() {
  if (bonusCoin <= 0) return;
  // Lowered on every call, which is what ends the loop in OnDestroy and lets Update see that the
  // claim is paid out.
  --bonusCoin;
  GameData::Instance().GetCoin(BonusStackPopup::BONUS_STACK_PRIZE, kPlacement);
}

void BonusStackAnimation::Update() {
  if (!StartGetCoin) return;
  if (bonusCoin <= 0) {
    StartGetCoin = false;
    return;
  }
  // Real time, so the payments go on while the game's time is stopped or slowed.
  GetCoinTime -= GetWorld()->UnscaledDeltaTime();
  if (GetCoinTime > 0) return;
  // Added rather than assigned, so a late frame shortens the next wait: a first frame of 1.0 s
  // takes 0.85 to -0.15, and the next payment is due after 0.30 s. At most one stack is paid in a
  // frame.
  GetCoinTime += BonusStackPopup::DEFAULT_COIN_TIME;
  PayOne();
}

void BonusStackAnimation::AnimationEnd() {
  // Only gives the back button its use again. Payments still due go on in Update, which does not
  // depend on the animation.
  if (BonusStackPopup* p = popup.Get()) p->AnimationEnd();
}

void BonusStackAnimation::OnDestroy() {
  if (bonusCoin <= 0) return;
  // Cut short: the stacks of the claim, already taken off the stack, are paid now, without
  // their flight (the screen they would fly on is going).
  GameData& gd = GameData::Instance();
  // The former value is kept and put back, because the flag lives in GameData and outlasts this
  // box.
  const bool display = gd.IsGetItemDisplayOn;
  gd.IsGetItemDisplayOn = false;
  engine::log::Info("Bonus stack: the box was cut short, " + std::to_string(bonusCoin) +
                    " stacks paid at once");
  while (bonusCoin > 0) PayOne();
  gd.IsGetItemDisplayOn = display;
}

// --- the popup -----------------------------------------------------------------------------

void BonusStackPopup::OnCreate() {
  engine::World::Scope scope(*GetWorld());
  engine::Node& node = *GetNode();
  if (engine::Node* box = engine::FindDeep(node, "Image_Box"))
    imageBox.Reset(box->GetComponent<engine::Animator>());
  buttonNormal.Reset(rewards::ButtonIn(node, "Button_Normal"));
  buttonAds.Reset(rewards::ButtonIn(node, "Button_Ads"));
  if (engine::Button* ads = buttonAds.Get()) glow.Reset(ads->GetNode()->Find("Image_Glow"));
  bonusNormal.Reset(rewards::TextIn(node, "Text_Normal"));
  prizeCount.Reset(rewards::TextIn(node, "Text_PrizeCount"));

  // The buttons hold a handle, not a bare pointer, so a press that comes after the popup has gone
  // does nothing.
  engine::Handle<BonusStackPopup> self(this);
  auto bind = [&](const engine::Handle<engine::Button>& b, const char* operation,
                  void (BonusStackPopup::*action)()) {
    if (engine::Button* button = b.Get())
      button->Bind(operation, [self, action] {
        if (BonusStackPopup* p = self.Get()) (p->*action)();
      });
  };
  bind(buttonNormal, "ClaimBonus_Normal", &BonusStackPopup::ClaimBonus_Normal);
  bind(buttonAds, "ClaimBonus_Ads", &BonusStackPopup::ClaimBonus_Ads);
  bind(engine::Handle<engine::Button>(rewards::ButtonIn(node, "Button_Close")), "OnClickClose",
       &BonusStackPopup::OnClickClose);

  // Whole stacks only: 47 stars give 3, shown as "(x3)", and 2 stars are left over. A single stack
  // shows no count, and with none both claim buttons are off.
  bonusCoin = GameData::Instance().BonusStack() / BONUS_STACK_MAX;
  const bool some = bonusCoin > 0;
  SetInteractable(buttonNormal, some);
  SetInteractable(buttonAds, some);
  if (engine::Node* g = glow.Get()) g->SetActive(some);
  if (engine::Text* t = prizeCount.Get())
    t->text = bonusCoin > 1 ? "(x" + std::to_string(bonusCoin) + ")" : "";
  if (auto* animator = node.GetComponent<engine::Animator>()) animator->Play("PopupOpen");
}

void BonusStackPopup::ClaimBonus_Normal() {
  if (isClaim || bonusCoin <= 0) return;
  engine::World::Scope scope(*GetWorld());
  Claim(1);
}

void BonusStackPopup::ClaimBonus_Ads() {
  if (isClaim || bonusCoin <= 0) return;
  engine::World::Scope scope(*GetWorld());
  engine::Handle<BonusStackPopup> self(this);
  rewards::ShowRewardVideo("Bonus_Stack", [self] {
    BonusStackPopup* p = self.Get();
    if (!p) {
      // The popup went while the video played: the reward earned is paid all the same.
      GameData& gd = GameData::Instance();
      const int stacks = gd.BonusStack() / BONUS_STACK_MAX;
      gd.SetBonusStack(gd.BonusStack() % BONUS_STACK_MAX);
      for (int i = 0; i < 2 * stacks; ++i) gd.GetCoin(BONUS_STACK_PRIZE, kPlacement);
      return;
    }
    // The buttons stay active while a video plays, so a claim may have been made before this
    // answer comes. The popup pays for one claim only.
    if (p->isClaim) return;
    p->Claim(2);
    // Set after Claim, which may have lowered bonusCoin: 2 stacks opened with the video read
    // "(x4)".
    if (engine::Text* t = p->prizeCount.Get()) {
      t->text = "(x" + std::to_string(2 * p->bonusCoin) + ")";
      t->color = p->adsColor;
    }
  });
}

void BonusStackPopup::Claim(int times) {
  GameData& gd = GameData::Instance();
  // What the stack holds now decides the claim (never more than it holds).
  const int stack = gd.BonusStack();
  bonusCoin = std::min(bonusCoin, stack / BONUS_STACK_MAX);
  // Set before anything is paid and even when no full stack is left, so neither a second press nor
  // a late video answer gets into Claim again.
  isClaim = true;
  SetInteractable(buttonNormal, false);
  SetInteractable(buttonAds, false);
  if (engine::Node* g = glow.Get()) g->SetActive(false);
  if (bonusCoin <= 0) return;
  // Taken off the stack first: a game cut off before the box has paid never pays it twice.
  gd.SetBonusStack(stack % BONUS_STACK_MAX);
  const int payments = times * bonusCoin;
  engine::log::Info("Bonus stack: " + std::to_string(bonusCoin) + " stacks opened" +
                    (times > 1 ? " with a video" : "") + ", " + std::to_string(payments) +
                    " payments of " + std::to_string(BONUS_STACK_PRIZE) + " coins");
  engine::Animator* box = imageBox.Get();
  // The paying component is looked for on the animator's own node, since that is where the box's
  // animation events are meant to reach it.
  auto* animation = box ? box->GetNode()->GetComponent<BonusStackAnimation>() : nullptr;
  if (!animation) {
    // No box to open: the coins come at once.
    for (int i = 0; i < payments; ++i) gd.GetCoin(BONUS_STACK_PRIZE, kPlacement);
    return;
  }
  // Init comes before Play: the "GetCoin" event pays from bonusCoin, and would find 0 and pay
  // nothing if it fired first.
  animation->Init(this, payments);
  box->Play("BonusStackOpen");
}

void BonusStackPopup::OnClickClose() {
  if (auto* animator = GetNode()->GetComponent<engine::Animator>()) animator->Play("PopupClose");
}

void BonusStackPopup::OnBackButtonPressed() {
  // Only the back button waits for the animation. The close button calls OnClickClose directly,
  // and what the box still owes is then paid in its OnDestroy.
  if (playAnimation) return;
  OnClickClose();
}

}  // namespace profile
