/*
 * Turns a score into the name of the animation state to start, and answers that animation's end
 * event with the sound first, then the bound actions in list order, skipping empty ones.
 */
#include "ui/effects/StarScoreScript.h"

#include "audio/SFXManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"

namespace ui {

void StarScoreScript::Play(int score) {
  if (auto* animator = GetNode()->GetComponent<engine::Animator>())
    animator->Play("UIStarScore" + std::to_string(score));
}

void StarScoreScript::ActionOnEnd() {
  // An empty sfxName makes the star silent; its actions still run.
  if (!sfxName.empty()) audio::SFXManager::Instance().PlayEffect(sfxName, 0, 0.05f);
  const auto actions = actionName;  // an action may change the list
  for (const auto& action : actions)
    if (action) action();
}

void StarScoreScript::OnAnimationEvent(const std::string& event) {
  if (event == "ActionOnEnd") ActionOnEnd();
}

}  // namespace ui
