#include "game/skills/SkillManager.h"

#include <algorithm>

#include "engine/core/WorldLocal.h"
#include "game/field/Define.h"

namespace game {

void SkillManager::SetSpecialGauge(int value) {
  specialGauge = std::clamp(value, 0, Define::SHOCK_GAUGE_MAX);
}
void SkillManager::AddSpecialGauge(int add) {
  SetSpecialGauge(specialGauge + add);
}

}  // namespace game
