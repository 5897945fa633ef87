/*
 * Waits out a delay in real time, then plays a flight state whose events subtract the reward from
 * the profile's last-earned counters and refresh the inventory. Init arms the delay. LandOn must
 * be called before the delay runs out, because the target is read once, at take-off. The events
 * ending in "End" also deactivate the node, which is how the popup knows that the group has
 * finished.
 */
#include "ui/effects/GetItemParticle.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include "audio/SFXManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/math/Rounding.h"
#include "game/skills/InventoryScript.h"
#include "profile/GameData.h"

namespace ui {

void GetItemParticle::Init(GetItemPopup::ItemType type, int value, float delay) {
  itemType = type;
  maxValue = value;
  curValue = 0;
  leftValue = 0;
  GetNode()->SetActive(true);
  // Zero would read as already launched in Update and the flight would never start.
  startDelay = delay == 0 ? 0.01f : delay;
}

std::string GetItemParticle::FlightState() const {
  if (itemType == GetItemPopup::ItemType::Coin) return "GetItemCoin";
  const std::string n = std::to_string(static_cast<int>(itemType));
  // Skill amounts below 6 use the "GetItemSkill" states and larger ones "GetItemsSkill": 5 of
  // Skill2 plays "GetItemSkill2", 6 plays "GetItemsSkill2".
  return (maxValue < 6 ? "GetItemSkill" : "GetItemsSkill") + n;
}

void GetItemParticle::Update() {
  if (startDelay <= 0) return;
  startDelay -= static_cast<float>(GetWorld()->Time().unscaledDeltaTime);
  if (startDelay > 0) return;
  startDelay = 0;
  // The counter's position is taken now rather than in LandOn, so a counter that moved during the
  // delay is still hit.
  if (engine::Node* counter = landing.Get(); counter && !counter->IsDestroyed()) {
    const engine::Vec3 at = counter->ScenePosition();
    Retarget({at.x, at.y});
  }
  if (auto* animator = GetNode()->GetComponent<engine::Animator>()) animator->Play(FlightState());
}

// Works on a copy of the states, so the controller that the animator had keeps its path. Only the
// last key of each position track changes; the earlier keys still shape the flight.
void GetItemParticle::Retarget(engine::Vec2 scenePoint) {
  auto* animator = GetNode()->GetComponent<engine::Animator>();
  if (!animator || !animator->Controller()) return;
  const engine::AnimController& path = *animator->Controller();
  const engine::Vec2 at = GetNode()->SceneToLocal(scenePoint);
  auto own = std::make_shared<engine::AnimController>();
  own->defaultState = path.defaultState;
  for (size_t i = 0; i < path.StateCount(); ++i) {
    engine::AnimState state = path.State(static_cast<int>(i));
    for (engine::AnimTrack& track : state.tracks) {
      if (track.keys.empty()) continue;
      if (track.property == engine::AnimProperty::PositionX) track.keys.back().value = at.x;
      if (track.property == engine::AnimProperty::PositionY) track.keys.back().value = at.y;
    }
    own->Add(std::move(state));
  }
  // Must come last: path refers to the controller being replaced here.
  animator->SetController(std::move(own));
}

// The remainder may be negative after rounding up. For maxValue 7 the sums 1.4, 1.8, 1.2, 1.6 and
// 1.0 give steps of 1, 2, 1, 2 and 1, which add up to 7.
void GetItemParticle::Step() {
  const float s = leftValue + static_cast<float>(maxValue) * 0.2f;
  curValue = engine::RoundToInt(s);
  leftValue = s - static_cast<float>(curValue);
}

void GetItemParticle::Deliver(int skill, int amount) {
  // A skill number without a counter yields null and changes nothing.
  if (int* earned = profile::GameData::Instance().LastEarnedSkill(skill)) *earned -= amount;
}

void GetItemParticle::CoinIn() {
  audio::SFXManager::Instance().PlayEffect("CoinIn");
  Step();
  profile::GameData::Instance().LastEarnedCoin -= curValue;
  game::InventoryScript::CheckInventory();
}

void GetItemParticle::CoinEnd() {
  audio::SFXManager::Instance().PlayEffect("CoinIn");
  Step();
  profile::GameData::Instance().LastEarnedCoin -= curValue;
  GetNode()->SetActive(false);
  game::InventoryScript::CheckInventory();
}

void GetItemParticle::SkillsIn(int skill) {
  audio::SFXManager::Instance().PlayEffect("Item");
  Step();
  Deliver(skill, curValue);
  game::InventoryScript::CheckInventory();
}

void GetItemParticle::SkillsEnd(int skill) {
  // The last of the five steps, as the coins' last step is: the five deliver maxValue.
  audio::SFXManager::Instance().PlayEffect("Item");
  Step();
  Deliver(skill, curValue);
  GetNode()->SetActive(false);
  game::InventoryScript::CheckInventory();
}

// Subtracts the whole maxValue in one event, without Step and its carry.
void GetItemParticle::SkillIn(int skill) {
  audio::SFXManager::Instance().PlayEffect("Item");
  Deliver(skill, maxValue);
  game::InventoryScript::CheckInventory();
}

void GetItemParticle::SkillEnd(int skill) {
  audio::SFXManager::Instance().PlayEffect("Item");
  Deliver(skill, maxValue);
  GetNode()->SetActive(false);
  game::InventoryScript::CheckInventory();
}

// Splits a skill event at the colon: "SkillsIn:2" calls SkillsIn(2). Text after the colon that is
// not a number reads as 0, and names that are not listed are ignored.
void GetItemParticle::OnAnimationEvent(const std::string& event) {
  if (event == "CoinIn") return CoinIn();
  if (event == "CoinEnd") return CoinEnd();
  const size_t colon = event.find(':');
  if (colon == std::string::npos) return;
  const std::string name = event.substr(0, colon);
  const int skill = std::atoi(event.c_str() + colon + 1);
  if (name == "SkillsIn") SkillsIn(skill);
  if (name == "SkillsEnd") SkillsEnd(skill);
  if (name == "SkillIn") SkillIn(skill);
  if (name == "SkillEnd") SkillEnd(skill);
}

}  // namespace ui
