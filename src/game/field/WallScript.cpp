/*
 * Lights a wall in hitColor for 0.05 seconds and plays the hit sound.
 */
#include "game/field/WallScript.h"

#include "audio/SFXManager.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"

namespace game {

void WallScript::OnCreate() {
  image.Reset(GetNode()->GetComponent<engine::Image>());
  if (engine::Image* img = image.Get()) img->color = defaultColor;
}

void WallScript::SetWallHit() {
  // Otherwise an earlier hit's pending reset would cut the new flash short.
  StopSequence(WallHitColor);
  audio::SFXManager::Instance().PlayEffect("WallHit", 0, 0.1f);
  if (engine::Image* img = image.Get()) img->color = hitColor;
  // self is a parameter, not a capture: the coroutine outlives the temporary lambda.
  WallHitColor = StartSequence([](WallScript* self) -> engine::Sequence {
    co_await engine::WaitSeconds(0.05);
    if (engine::Image* img = self->image.Get()) img->color = self->defaultColor;
  }(this));
}

}  // namespace game
