// A world driven by the headless backend, with the touch helpers tests and tools use:
// press, drag and release at scene points, run frames, run until a condition holds.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"

namespace engine {

/// Runs a world headless, frame by frame.
class HeadlessRunner {
 public:
  explicit HeadlessRunner(double frameSeconds = 1.0 / 60) : backend_(frameSeconds) {}

  World& GetWorld() { return world_; }
  const World& GetWorld() const { return world_; }
  HeadlessBackend& Backend() { return backend_; }

  /// Runs n frames.
  void Frames(uint64_t n);
  /// Runs frames until done() is true or maxFrames have run; true if done() became true.
  bool RunUntil(const std::function<bool()>& done, uint64_t maxFrames);

  /// Touch helpers in scene coordinates (converted through the camera).
  void PressScene(Vec2 scene);
  void MoveScene(Vec2 scene);
  void Release() { backend_.Release(); }
  /// Press and release at a scene point, one frame each.
  void TapScene(Vec2 scene);

 private:
  World world_;
  HeadlessBackend backend_;
};

}  // namespace engine
