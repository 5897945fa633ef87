/*
 * Steps the world through RunLoop with scripted touches, turning scene points into screen points
 * at the moment each touch is queued.
 */
#include "engine/headless/HeadlessRunner.h"

#include "engine/platform/GameLoop.h"

namespace engine {

void HeadlessRunner::Frames(uint64_t n) {
  RunLoop(world_, backend_, n);
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& done, uint64_t maxFrames) {
  for (uint64_t i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    RunLoop(world_, backend_, 1);
  }
  // The last frame may have met the condition; with maxFrames 0 this is the only check.
  return done();
}

void HeadlessRunner::PressScene(Vec2 scene) {
  backend_.Press(world_.GetCamera().SceneToScreen(scene));
}
void HeadlessRunner::MoveScene(Vec2 scene) {
  backend_.Move(world_.GetCamera().SceneToScreen(scene));
}

void HeadlessRunner::TapScene(Vec2 scene) {
  PressScene(scene);
  Frames(1);
  Release();
  Frames(1);
}

}  // namespace engine
