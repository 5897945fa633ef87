// Skills and the special (shock-ball) gauge. Only the gauge the play field feeds exists so far.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/WorldLocal.h"

namespace game {

/// The skill bar and the special gauge.
class SkillManager : public engine::SceneInstance<SkillManager> {
 public:
  int specialGauge = 0;

  const char* TypeName() const override { return "SkillManager"; }
  void SetSpecialGauge(int value);
  void AddSpecialGauge(int add);
  bool IsSkill3AnimationPlaying() const { return false; }
  /// Skill 3's safety zone: four one-hit blocks on the bottom row, x = 2..5 (right) or
  /// x = -2..-5 (left), linked to each other and to the blocks above them.
  void MakeSafetyZoneOnRight();
  void MakeSafetyZoneOnLeft();
};

}  // namespace game
