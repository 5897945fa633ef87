#include "game/ui/UIManager.h"

#include "game/field/GameController.h"

namespace game {
namespace {
engine::Handle<UIManager> g_instance;
}

UIManager* UIManager::instance() {
  return g_instance.Get();
}
void UIManager::OnCreate() {
  g_instance.Reset(this);
}
void UIManager::OnDestroy() {
  if (g_instance.Get() == this) g_instance.Reset();
}

void UIManager::ChangeUIType(UIType t) {
  uiType = t;
  if (t == UIType::Game) endmoveHighlighted = false;
}

void UIManager::ChangeFocusTime() {
  if (GameController* gc = GameController::instance()) gc->ChangeFocusTime();
}

}  // namespace game
