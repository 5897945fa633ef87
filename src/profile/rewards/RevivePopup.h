// The revive, offered when a block reaches the bottom line: go on for a rewarded video
// ("Revive", once a stage) or for coins (any number of times, at the price of the revive's
// number), or give up (the stage is lost and the lose popup opens). A revive clears the
// three lowest rows with horizontal beams and hands the turn back to the player; a revive
// bought with coins also fills the shock gauge. The back key does nothing; the turn
// controller opens the popup again whenever it is gone while the stage waits for the answer.
//
// One price table serves the price shown and the price charged: 100, 150, 200, then 300
// coins from the fourth coin revive of a stage on.
//
// Template: an animator with "PopupOpen" and "PopupClose"; "Area_Revive" holding the video
// button "Button_Ads", the coin button "Button_Coin" with its "Text_Price", and the give-up
// button "Button_NoRevive".
#pragma once

#include "app/KestoPopup.h"
#include "engine/core/Handle.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace profile::rewards {

/// The revive popup.
class RevivePopup : public app::KestoPopup {
 public:
  static constexpr const char* kClassName = "RevivePopup";
  static constexpr const char* PLACEMENT_REVIVE = "Revive";

  engine::Handle<engine::Node> videoObject;  ///< the video button ("Button_Ads")
  engine::Handle<engine::Text> revivePrice;  ///< the coin price ("Text_Price")

  /// The open revive popup of the current world, or nullptr.
  static RevivePopup* instance();
  /// The coin price of a revive after `reviveCount` coin revives in the stage.
  static int PriceFor(int reviveCount);

  /// A revive for a rewarded video (isAds) or for coins.
  void UseRevive(bool isAds);
  void UseReviveAds() { UseRevive(true); }
  void UseReviveCoin() { UseRevive(false); }
  /// Gives up: the stage is lost, the lose popup opens.
  void NoRevive();
  void OnClickClose();
  /// The back key does nothing here.
  void OnBackButtonPressed() override {}

  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<RevivePopup>(*this);
  }
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Revive();
};

}  // namespace profile::rewards
