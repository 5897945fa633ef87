#include "game/ui/UIManager.h"

#include "engine/core/WorldLocal.h"
#include "game/field/GameController.h"

namespace game {

void UIManager::ChangeUIType(UIType t) {
  uiType = t;
  if (t == UIType::Game) endmoveHighlighted = false;
}

void UIManager::ChangeFocusTime() {
  if (GameController* gc = GameController::instance()) gc->ChangeFocusTime();
}

}  // namespace game
