// Skills and the special (shock-ball) gauge. Only the gauge the play field feeds exists so far.
#pragma once

#include "engine/core/Component.h"

namespace game {

/// The skill bar and the special gauge.
class SkillManager : public engine::Cloneable<SkillManager, engine::Behaviour> {
 public:
  static SkillManager* instance();
  int specialGauge = 0;

  const char* TypeName() const override { return "SkillManager"; }
  void SetSpecialGauge(int value);
  void AddSpecialGauge(int add);
  bool IsSkill3AnimationPlaying() const { return false; }

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace game
