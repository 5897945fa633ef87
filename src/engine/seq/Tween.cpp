/*
 * Moves values linearly from one number to another over time, handing each value to a callback.
 * Stopping or finishing only zeroes an entry's id; Tick erases such entries after its loop, so
 * callbacks may stop tweens without shifting the indices in use.
 */
#include "engine/seq/Tween.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

// Applies the starting value at once, so it already shows during the delay.
TweenId TweenRunner::Start(TweenSpec params) {
  uint64_t id = nextId_++;
  Entry e;
  e.id = id;
  e.params = std::move(params);
  e.owner.Reset(e.params.owner);
  if (e.params.apply) e.params.apply(e.params.from);
  tweens_.push_back(std::move(e));
  return TweenId{id};
}

void TweenRunner::Stop(TweenId id) {
  for (auto& e : tweens_)
    if (e.id == id.value) e.id = 0;
}

bool TweenRunner::IsRunning(TweenId id) const {
  // Id 0 is ruled out first, as stopped entries awaiting removal carry it.
  return id &&
         std::any_of(tweens_.begin(), tweens_.end(), [&](auto& e) { return e.id == id.value; });
}

void TweenRunner::Tick(double dt, double realDt) {
  size_t n = tweens_.size();  // tweens started by a callback begin next frame
  for (size_t i = 0; i < n; ++i) {
    if (tweens_[i].id == 0) continue;
    // An owner was given but its handle is now empty: the tween ends without onComplete.
    if (tweens_[i].params.owner && !tweens_[i].owner) {
      tweens_[i].id = 0;
      continue;
    }
    Entry& e = tweens_[i];
    e.elapsed += e.params.realTime ? realDt : dt;
    double t = e.elapsed - e.params.delay;
    if (t < 0) continue;
    // From 10 to 20 over 0.5 s, t = 0.1 gives k = 0.2 and the value 12. A duration of zero or less
    // jumps straight to the end.
    float k =
        e.params.duration <= 0 ? 1.0f : static_cast<float>(std::min(1.0, t / e.params.duration));
    if (e.params.apply) e.params.apply(e.params.from + (e.params.to - e.params.from) * k);
    if (k >= 1) {
      // Moved out first, since the callback may start tweens and so relocate the entries.
      auto done = std::move(tweens_[i].params.onComplete);
      tweens_[i].id = 0;
      if (done) done();
    }
  }
  std::erase_if(tweens_, [](auto& e) { return e.id == 0; });
}

}  // namespace engine
