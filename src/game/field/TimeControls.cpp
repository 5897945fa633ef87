/*
 * Runs the speed steps 1 to 3, the slow motion of focus time, and the touch that turns the balls
 * during it. timeScale holds the chosen step, while the engine's scale can differ from it in focus
 * time. SpeedControl counts waitTime down and raises the step when it runs out; each change of
 * step restarts the wait.
 */
#include "game/field/GameController.h"

#include <cmath>

#include "app/KestoPopup.h"
#include "engine/core/World.h"
#include "game/field/BallManager.h"
#include "game/field/BallScript.h"
#include "game/ui/UIManager.h"

namespace game {

void GameController::SpeedControl() {
  if (!useTimeScale || app::KestoPopup::GetPopupCount() > 0) return;
  // Unscaled time, so the wait lasts equally long at every speed.
  float dt = GetWorld()->UnscaledDeltaTime();
  // Focus time sets the engine to 0.1, which fails this test, so the step does not rise by itself
  // during slow motion.
  if (timeScale < 3 && GetWorld()->TimeScale() >= 0.5f) {
    if (waitTime > 0)
      waitTime -= dt;
    else
      FasterTimeScale();
  } else if (waitTime > 0) {
    // The branch needs waitTime above 0, so the highlight comes once, in the call that crosses
    // zero.
    waitTime -= dt;
    if (waitTime <= 0)
      if (UIManager* ui = UIManager::instance()) ui->HighlightEndmove();
  }
}

void GameController::FasterTimeScale() {
  if (timeScale >= 3) return;
  // Focus time is left first because leaving it writes the remembered scale to the engine; done
  // later, it would overwrite the new step.
  if (isFocusTime) ChangeFocusTime();
  timeScale += 1;
  waitTime = DEFAULT_WAIT_TIME;
  if (UIManager* ui = UIManager::instance()) {
    ui->EnableGameUI();
    ui->PlayFasterAnimation();
  }
  SetEngineTimeScale(timeScale);
  // No faster step is left, so this longer wait leads to the end-move highlight in SpeedControl
  // instead.
  if (timeScale >= 3) waitTime = 12;
}

void GameController::SlowerTimeScale() {
  if (timeScale <= 1) return;
  if (isFocusTime) ChangeFocusTime();
  timeScale -= 1;
  waitTime = DEFAULT_WAIT_TIME;
  if (UIManager* ui = UIManager::instance()) {
    ui->EnableGameUI();
    ui->PlaySlowerAnimation();
  }
  SetEngineTimeScale(timeScale);
}

bool GameController::ChangeFocusTime() {
  if (!isFocusTime) {
    // Remembers the engine's own scale rather than timeScale, so leaving restores exactly what was
    // running.
    lastTimeScale = GetWorld()->TimeScale();
    SetEngineTimeScale(0.1f);
  } else {
    SetEngineTimeScale(lastTimeScale);
  }
  isFocusTime = !isFocusTime;
  return isFocusTime;
}

void GameController::ResetTimeScale() {
  waitTime = DEFAULT_WAIT_TIME;
  timeScale = 1;
  SetEngineTimeScale(1);
}

void GameController::MakeBallFocus() {
  if (!isFocusTime || (CurPhase != Phase::WaitForMove && CurPhase != Phase::WaitForGroup)) return;
  engine::World* w = GetWorld();
  engine::Vec2 p = w->GetCamera().ScreenToScene(w->Input().touchPosition);
  if (BallManager* bm = BallManager::instance()) {
    for (int i = 0; i < bm->BallNodeCount(); ++i) {
      BallScript* ball = bm->GetChildScript(i);
      if (!ball || !ball->GetNode()->ActiveInHierarchy()) continue;
      engine::Vec2 d = p - ball->GetNode()->ScenePosition().xy();
      // A ball right under the touch has no direction to it and gets angle 0, to the right.
      float theta = d.Length() < 0.00001f ? 0.0f : std::atan2(d.y, d.x);
      ball->SetLastCol(nullptr);
      if (ball->IsFlying()) {
        // Keeps each component at least 0.25 in size with its sign, so no ball is sent purely
        // level or upright: a touch straight above gives about (0.25, 1).
        auto keep = [](float v) { return std::fabs(v) <= 0.25f ? std::copysign(0.25f, v) : v; };
        ball->SetSpd(keep(std::cos(theta)), keep(std::sin(theta)));
      }
    }
  }
  useFocusTime = true;
  if (UIManager* ui = UIManager::instance())
    ui->ChangeFocusTime();
  else
    ChangeFocusTime();
}

}  // namespace game
