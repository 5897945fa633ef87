/*
 * Offers the day's gift and passes the claim to GameData, which decides whether it is still to be
 * had. OnCreate asks first and removes the popup if not; otherwise it binds the buttons, sets the
 * title and starts the opening animation. Claiming and closing are separate steps.
 */
#include "profile/rewards/DailyGiftPopup.h"

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "profile/GameData.h"
#include "profile/rewards/RewardRows.h"

namespace profile::rewards {

void DailyGiftPopup::OnCreate() {
  engine::Node* node = GetNode();
  engine::World::Scope scope(*GetWorld());
  // Asked before anything is bound or played, so a popup that is not wanted leaves with no buttons
  // set up and no opening animation started.
  if (!GameData::Instance().IsGiftBonusAvailable()) {
    node->Destroy();
    return;
  }
  engine::Handle<DailyGiftPopup> self(this);
  if (engine::Node* n = FindDeep(*node, "Button_Claim")) {
    btnClaim.Reset(n->GetComponent<engine::Button>());
    if (engine::Button* b = btnClaim.Get())
      b->Bind("GetGiftBonus", [self] {
        if (DailyGiftPopup* p = self.Get()) p->GetGiftBonus();
      });
  }
  if (engine::Node* n = FindDeep(*node, "Button_Close"))
    if (auto* b = n->GetComponent<engine::Button>())
      b->Bind("OnClickClose", [self] {
        if (DailyGiftPopup* p = self.Get()) p->OnClickClose();
      });
  if (engine::Node* n = FindDeep(*node, "Text_Title"))
    if (auto* t = n->GetComponent<engine::Text>()) t->text = Term("DailyGift_Title");
  if (auto* animator = node->GetComponent<engine::Animator>()) animator->Play("GiftBonusOn");
}

void DailyGiftPopup::GetGiftBonus() {
  engine::World::Scope scope(*GetWorld());
  // Asks again through the claim itself, so a second press, or a gift taken since the popup
  // opened, ends here.
  if (!GameData::Instance().ClaimDailyGift()) return;
  engine::log::Info("Daily gift taken");
  // Taking the gift only switches its button off; the player closes the popup.
  ShowPressable(btnClaim.Get(), false);
}

void DailyGiftPopup::OnClickClose() {
  if (auto* animator = GetNode()->GetComponent<engine::Animator>()) animator->Play("PopupClose");
}

}  // namespace profile::rewards
