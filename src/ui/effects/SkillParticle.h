// A placed skill object's animation target: its event PlayPutSound plays "Put".
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace ui {

/// Sound of a skill object being put down.
class SkillParticle : public engine::Cloneable<SkillParticle, engine::Behaviour> {
 public:
  void PlayPutSound();

  const char* TypeName() const override { return "SkillParticle"; }
  void OnAnimationEvent(const std::string& event) override;
  bool WantsUpdate() const override { return false; }
};

}  // namespace ui
