/*
 * Active arms the wait; Update then opens the result popup once the balls are home and no other
 * popup shows. Reset disarms it and refills the countdown, which Active leaves alone.
 */
#include "game/field/ClearScript.h"

#include "app/KestoPopup.h"
#include "app/MenuScript.h"
#include "engine/colliders/Collider.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "game/field/BallManager.h"
#include "game/field/FieldTouch.h"
#include "game/field/GameController.h"

namespace game {

void ClearScript::Reset() {
  isActive = false;
  GetNode()->SetLocalPosition(engine::Vec3{0, 0, 0});
  callMenu = 1;
}

void ClearScript::Active(bool) {
  isActive = true;
}

void ClearScript::Update() {
  if (!isActive) return;
  BallManager* bm = BallManager::instance();
  if (bm && bm->nxtBall != bm->maxBall) return;
  if (app::KestoPopup::GetPopupCount() > 0) return;
  engine::World* w = GetWorld();
  // Reached only when both checks above pass, so waiting for balls or popups uses up no time.
  callMenu -= w->DeltaTime();
  bool open = false;
  // A touch decides its frame alone: off the field, it delays even a finished countdown.
  if (w->Input().touchDown) {
    engine::Collider* c = ColliderUnderTouch(*w);
    open = c && IsFieldTag(c->tag);
  } else {
    open = callMenu <= 0;
  }
  if (!open) return;
  GameController* gc = GameController::instance();
  bool won = gc && gc->GetPhase() == Phase::Win;
  isActive = false;  // the popup now holds the flow (it is opened once)
  if (won)
    app::MenuScript::CallWinPopup();
  else
    app::MenuScript::CallLosePopup();
}

}  // namespace game
