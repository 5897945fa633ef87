// The store's offers: each of the four skills for 100 coins or for a rewarded video (then
// its button waits 2 s), and 30 free coins for a video (the coin area's offer, with the same
// wait). Not enough coins for a skill turns the store to its coin area and charges nothing.
//
// Layout (anywhere below the store): "Item_1".."Item_4", each with "Button_Coin" and
// "Button_Ads" (the latter with a RewardTimeScript of its skill), and "Button_FreeCoin" (with
// a RewardTimeScript of the coin slot).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace profile {

/// The store's skill shop and free coins.
class StoreScript : public engine::Cloneable<StoreScript, engine::Behaviour> {
 public:
  static constexpr int SKILL_PRICE = 100;
  static constexpr int FREE_COIN = 30;

  engine::Handle<engine::Node> skill1Button, skill2Button, skill3Button, skill4Button;

  /// Skill `skill` + 1 (skill 0..3) for 100 coins; with 99 or fewer the coin tab instead.
  void PurchaseSkillByCoin(int skill);
  /// Skill `skill` + 1 for a rewarded video, then its 2 s wait.
  void PurchaseSkillByAds(int skill);
  /// 30 coins for a rewarded video, then the coin slot's 2 s wait.
  void PurchaseCoinByAds();

  const char* TypeName() const override { return "StoreScript"; }
  void OnCreate() override;
  bool WantsUpdate() const override { return false; }
};

}  // namespace profile
