#include "game/ui/UIManager.h"

#include "engine/core/WorldLocal.h"
#include "game/field/GameController.h"

namespace game {
namespace {
engine::WorldLocal<UIManager> g_instance;
}

UIManager* UIManager::instance() {
  return g_instance.Get();
}
void UIManager::OnCreate() {
  g_instance.Set(this);
}
void UIManager::OnDestroy() {
  g_instance.Clear(this);
}

void UIManager::ChangeUIType(UIType t) {
  uiType = t;
  if (t == UIType::Game) endmoveHighlighted = false;
}

void UIManager::ChangeFocusTime() {
  if (GameController* gc = GameController::instance()) gc->ChangeFocusTime();
}

}  // namespace game
