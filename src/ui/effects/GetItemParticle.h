// One flying reward group of the reward display: coin or skill icons that fly into the
// inventory counters. The flight is an animation state; its events deliver the reward in
// steps (five steps of about a fifth each, the rounding remainder carried from step to step),
// lowering the profile's "still flying" counter so the counters count up as icons land.
// Events: "CoinIn", "CoinEnd", "SkillsIn:<n>", "SkillsEnd:<n>", "SkillIn:<n>", "SkillEnd:<n>".
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec.h"
#include "ui/effects/GetItemPopup.h"

namespace ui {

/// A group of reward icons in flight.
class GetItemParticle : public engine::Cloneable<GetItemParticle, engine::Behaviour> {
 public:
  GetItemPopup::ItemType itemType = GetItemPopup::ItemType::Coin;
  int maxValue = 0;     ///< the amount this group delivers
  int curValue = 0;     ///< the last step delivered
  float leftValue = 0;  ///< rounding remainder carried between steps
  float startDelay = 0.01f;

  /// Starts a group delivering `value` after `delay` real seconds (0 counts as 0.01).
  void Init(GetItemPopup::ItemType type, int value, float delay);
  /// The flight state this group plays ("GetItemCoin", "GetItemSkill2", "GetItemsSkill2").
  std::string FlightState() const;
  /// One step of the delivery: about a fifth of maxValue, remainders carried.
  void Step();
  /// Makes the flight land on a counter: as the icons take off, every position track of the
  /// group's states is made to end where the counter then is, instead of where the
  /// template's path ends (the group gets a controller of its own).
  void LandOn(engine::Node* counter) { landing.Reset(counter); }
  engine::Handle<engine::Node> landing;  ///< the counter the icons fly into; none: the path's end

  void CoinIn();
  void CoinEnd();
  void SkillsIn(int skill);
  void SkillsEnd(int skill);
  void SkillIn(int skill);
  void SkillEnd(int skill);

  const char* TypeName() const override { return "GetItemParticle"; }
  void Update() override;
  void OnAnimationEvent(const std::string& event) override;

 private:
  void Deliver(int skill, int amount);
  void Retarget(engine::Vec2 scenePoint);
};

}  // namespace ui
