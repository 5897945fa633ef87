#include "game/skills/SkillManager.h"

#include <algorithm>

#include "game/field/Define.h"

namespace game {
namespace {
engine::Handle<SkillManager> g_instance;
}

SkillManager* SkillManager::instance() {
  return g_instance.Get();
}
void SkillManager::OnCreate() {
  g_instance.Reset(this);
}
void SkillManager::OnDestroy() {
  if (g_instance.Get() == this) g_instance.Reset();
}

void SkillManager::SetSpecialGauge(int value) {
  specialGauge = std::clamp(value, 0, Define::SHOCK_GAUGE_MAX);
}
void SkillManager::AddSpecialGauge(int add) {
  SetSpecialGauge(specialGauge + add);
}

}  // namespace game
