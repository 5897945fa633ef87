// Tweens of one float property (an alpha, a volume) from a start to an end value over a
// duration, in scaled game time or real time. A tween stops by itself when its owner is
// destroyed; Stop() ends it where it is, without the completion callback.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class Component;

/// Identifies a running tween; 0 is "none".
struct TweenId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

/// Parameters of one tween.
struct TweenSpec {
  float from = 0;
  float to = 1;
  float duration = 1;                ///< seconds; 0 sets the end value on the next tick
  bool realTime = false;             ///< count real seconds instead of game seconds
  float delay = 0;                   ///< seconds before it starts moving
  std::function<void(float)> apply;  ///< receives each new value
  std::function<void()> onComplete;  ///< runs once after the end value was applied
  Component* owner = nullptr;        ///< optional: the tween dies with it
};

/// Runs the tweens of a world.
class TweenRunner {
 public:
  TweenId Start(TweenSpec params);
  void Stop(TweenId id);
  bool IsRunning(TweenId id) const;
  void Tick(double dt, double realDt);
  size_t Count() const { return tweens_.size(); }

 private:
  struct Entry {
    uint64_t id = 0;
    TweenSpec params;
    double elapsed = 0;
    Handle<Component> owner;
  };
  std::vector<Entry> tweens_;
  uint64_t nextId_ = 1;
};

}  // namespace engine
