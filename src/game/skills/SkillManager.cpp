#include "game/skills/SkillManager.h"

#include <algorithm>

#include "engine/core/WorldLocal.h"
#include "game/field/Define.h"

namespace game {
namespace {
engine::WorldLocal<SkillManager> g_instance;
}

SkillManager* SkillManager::instance() {
  return g_instance.Get();
}
void SkillManager::OnCreate() {
  g_instance.Set(this);
}
void SkillManager::OnDestroy() {
  g_instance.Clear(this);
}

void SkillManager::SetSpecialGauge(int value) {
  specialGauge = std::clamp(value, 0, Define::SHOCK_GAUGE_MAX);
}
void SkillManager::AddSpecialGauge(int add) {
  SetSpecialGauge(specialGauge + add);
}

}  // namespace game
