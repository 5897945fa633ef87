/*
 * Pays coins for a watched rewarded video and then removes the popup's own node. OnCreate binds
 * the two buttons through handles, so a late click on a dead popup does nothing. The claim runs
 * from button to video, and the payment sits in the video's callback.
 */
#include "profile/rewards/FreeCoinPopup.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "profile/GameData.h"
#include "profile/rewards/RewardKit.h"

namespace profile {

void FreeCoinPopup::OnCreate() {
  engine::Node& node = *GetNode();
  engine::Handle<FreeCoinPopup> self(this);
  if (engine::Button* ads = rewards::ButtonIn(node, "Button_Ads"))
    ads->Bind("PurchaseCoinByAds", [self] {
      if (FreeCoinPopup* p = self.Get()) p->PurchaseCoinByAds();
    });
  if (engine::Button* close = rewards::ButtonIn(node, "Button_Close"))
    close->Bind("OnClickClose", [self] {
      if (FreeCoinPopup* p = self.Get()) p->OnClickClose();
    });
  if (auto* animator = node.GetComponent<engine::Animator>()) animator->Play("PopupOpen");
}

void FreeCoinPopup::PurchaseCoinByAds() {
  engine::World::Scope scope(*GetWorld());
  // While the coin slot's wait is still running the tap is ignored and no video starts.
  if (GameData::Instance().RewardTime(RewardType::Coin) > 0) return;
  engine::Handle<FreeCoinPopup> self(this);
  rewards::ShowRewardVideo("Free_Coin", [self] {
    // The payment goes through GameData and needs no popup, so the coins arrive even if the popup
    // has gone during the video.
    GameData& gd = GameData::Instance();
    gd.AddRewardTime(static_cast<int>(RewardType::Coin));
    gd.GetCoin(FREE_COIN, "FreeCoinPopup_" + std::to_string(FREE_COIN));
    // Paid: the offer goes.
    if (FreeCoinPopup* p = self.Get()) p->GetNode()->Destroy();
  });
}

void FreeCoinPopup::OnClickClose() {
  if (auto* animator = GetNode()->GetComponent<engine::Animator>()) animator->Play("PopupClose");
}

}  // namespace profile
