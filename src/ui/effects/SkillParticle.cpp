/*
 * Lets an animation trigger the put-down sound by event name; events with other names do nothing.
 */
#include "ui/effects/SkillParticle.h"

#include "audio/SFXManager.h"

namespace ui {

void SkillParticle::PlayPutSound() {
  audio::SFXManager::Instance().PlayEffect("Put");
}

void SkillParticle::OnAnimationEvent(const std::string& event) {
  if (event == "PlayPutSound") PlayPutSound();
}

}  // namespace ui
