/*
 * Draws one bonus and grants it after a rewarded video. OnCreate finds the parts and hides all
 * pictures, so it has to run before Init, which picks from Candidates and shows the matching
 * picture. GetBonusChance starts the video, and its callback marks the claim, grants the bonus and
 * closes the popup. currentBonus links these steps, serving as both picture index and bonus
 * number.
 */
#include "profile/rewards/LastChancePopup.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "game/field/Define.h"
#include "game/skills/SkillManager.h"
#include "profile/rewards/OfferParts.h"
#include "services/AdsManager.h"

namespace profile::rewards {

// SKILL_1 and SKILL_4 are never filtered out, so the list holds at least two entries and Init can
// index it without an empty check. With danger alone it is {0, 1, 3, 4}; with all three flags it
// is {0, 3}.
std::vector<int> LastChancePopup::Candidates(bool danger, bool last, bool gaugeFull) {
  std::vector<int> out;
  for (int bonus = SKILL_1; bonus <= SKILL_S; ++bonus) {
    if (danger && bonus == SKILL_3) continue;
    if (last && bonus == SKILL_2) continue;
    if (gaugeFull && bonus == SKILL_S) continue;
    out.push_back(bonus);
  }
  return out;
}

void LastChancePopup::OnCreate() {
  engine::Node& node = *GetNode();
  ShowTerms(node);
  bonusTransform.Reset(FindPart(node, "Bonus"));
  buttonAds.Reset(PartOf<engine::Button>(node, "Button_Ads"));
  BindPart(*this, "Button_Ads", "GetBonusChance", &LastChancePopup::GetBonusChance);
  BindPart(*this, "Button_Close", "OnClickClose", &LastChancePopup::OnClickClose);
  if (engine::Node* bonuses = bonusTransform.Get())
    for (size_t i = 0; i < bonuses->ChildCount(); ++i) bonuses->Child(i)->SetActive(false);
  if (auto* animator = node.GetComponent<engine::Animator>()) animator->Play("PopupOpen");
}

void LastChancePopup::Init(bool danger, bool last) {
  engine::World& w = *GetWorld();
  engine::World::Scope scope(w);
  isDanger = danger;
  isLast = last;
  const game::SkillManager* skills = game::SkillManager::instance();
  // Without a skill manager the gauge counts as not full, so SKILL_S stays in the draw.
  const bool full = skills && skills->specialGauge >= game::Define::SHOCK_GAUGE_MAX;
  const std::vector<int> candidates = Candidates(danger, last, full);
  // The random number is a position in the list, not the bonus itself: with {0, 1, 3, 4}, position
  // 2 gives bonus 3, which is SKILL_4.
  currentBonus =
      candidates[static_cast<size_t>(w.Rng().Range(0, static_cast<int>(candidates.size())))];
  if (engine::Node* bonuses = bonusTransform.Get();
      bonuses && static_cast<size_t>(currentBonus) < bonuses->ChildCount())
    bonuses->Child(static_cast<size_t>(currentBonus))->SetActive(true);
  engine::log::Info("Last chance: bonus " + std::to_string(currentBonus) + " on offer");
}

void LastChancePopup::GetBonusChance() {
  engine::World::Scope scope(*GetWorld());
  if (isClaim) return;
  // currentBonus is -1 until Init has run; a tap then closes the popup without showing a video.
  if (currentBonus < SKILL_1 || currentBonus > SKILL_S) {
    OnClickClose();
    return;
  }
  engine::Handle<LastChancePopup> self(this);
  services::AdsManager::Instance().ShowRewardVideo(
      [self] {
        LastChancePopup* p = self.Get();
        // Checked again because the callback runs later: a second reward callback finds isClaim
        // set and grants nothing more.
        if (!p || p->isClaim) return;
        p->isClaim = true;
        if (engine::Button* b = p->buttonAds.Get()) b->interactable = false;
        p->GrantBonus();
        CloseByAnimation(*p);
      },
      nullptr, PLACEMENT_LAST_CHANCE);
}

void LastChancePopup::GrantBonus() {
  game::SkillManager* skills = game::SkillManager::instance();
  engine::log::Info("Last chance: bonus " + std::to_string(currentBonus) + " granted");
  if (!skills) return;
  switch (currentBonus) {
    case SKILL_2:
      return skills->Skill_MoveUpAllBlock(true);
    case SKILL_3:
      return skills->Skill_MakeSafetyZone(true);
    case SKILL_4:
      return skills->Skill_DeleteOneLine(true);
    case SKILL_S:
      return skills->SetSpecialGauge(game::Define::SHOCK_GAUGE_MAX);
    // Only SKILL_1 arrives here, since GetBonusChance has already turned away values outside the
    // range.
    default:
      return skills->Skill_MakeLifeHalf(true);
  }
}

void LastChancePopup::OnClickClose() {
  CloseByAnimation(*this);
}

}  // namespace profile::rewards
