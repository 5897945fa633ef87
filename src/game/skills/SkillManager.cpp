#include "game/skills/SkillManager.h"

#include <algorithm>

#include "engine/core/WorldLocal.h"
#include "game/field/Define.h"

namespace game {

SkillManager* SkillManager::instance() {
  return engine::WorldLocal<SkillManager>::Get();
}
void SkillManager::OnCreate() {
  engine::WorldLocal<SkillManager>::Set(this);
}
void SkillManager::OnDestroy() {
  engine::WorldLocal<SkillManager>::Clear(this);
}

void SkillManager::SetSpecialGauge(int value) {
  specialGauge = std::clamp(value, 0, Define::SHOCK_GAUGE_MAX);
}
void SkillManager::AddSpecialGauge(int add) {
  SetSpecialGauge(specialGauge + add);
}

}  // namespace game
