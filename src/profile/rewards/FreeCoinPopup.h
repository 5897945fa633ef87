// The free-coin offer the store leaves behind when it closes: 30 coins for a rewarded video
// (then the coin slot's 2 s wait); once paid, the popup goes.
//
// Template: an animator with "PopupOpen" and "PopupClose" (ending in "PopupClosed"); below
// it the offer's button "Button_Ads" (with a RewardTimeScript of the coin slot) and a close
// button "Button_Close".
#pragma once

#include "app/KestoPopup.h"

namespace profile {

/// The free-coin popup.
class FreeCoinPopup : public app::KestoPopup {
 public:
  static constexpr const char* kClassName = "FreeCoinPopup";
  static constexpr int FREE_COIN = 30;

  void PurchaseCoinByAds();
  void OnClickClose();
  void OnBackButtonPressed() override { OnClickClose(); }

  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<FreeCoinPopup>(*this);
  }
  void OnCreate() override;
};

}  // namespace profile
