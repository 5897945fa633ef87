// The daily gift: once a local calendar day, 100 coins and one of each skill. A popup made
// while the gift is not available removes itself at once; otherwise it plays "GiftBonusOn"
// and stays until closed, taken or not.
//
// Template: an animator with "GiftBonusOn" and "PopupClose" (ending in "PopupClosed"); the
// buttons "Button_Claim" and "Button_Close" anywhere below it.
#pragma once

#include "app/KestoPopup.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
}

namespace profile::rewards {

/// The daily gift popup.
class DailyGiftPopup : public engine::Cloneable<DailyGiftPopup, app::KestoPopup> {
 public:
  static constexpr const char* kClassName = "DailyGiftPopup";

  engine::Handle<engine::Button> btnClaim;

  /// Takes today's gift; nothing when it was taken today.
  void GetGiftBonus();
  void OnClickClose();
  void OnBackButtonPressed() override { OnClickClose(); }

  void OnCreate() override;
  const char* TypeName() const override { return kClassName; }
};

}  // namespace profile::rewards
