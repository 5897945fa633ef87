#include "game/ui/UIManager.h"

#include "engine/core/WorldLocal.h"
#include "game/field/GameController.h"

namespace game {

UIManager* UIManager::instance() {
  return engine::WorldLocal<UIManager>::Get();
}
void UIManager::OnCreate() {
  engine::WorldLocal<UIManager>::Set(this);
}
void UIManager::OnDestroy() {
  engine::WorldLocal<UIManager>::Clear(this);
}

void UIManager::ChangeUIType(UIType t) {
  uiType = t;
  if (t == UIType::Game) endmoveHighlighted = false;
}

void UIManager::ChangeFocusTime() {
  if (GameController* gc = GameController::instance()) gc->ChangeFocusTime();
}

}  // namespace game
