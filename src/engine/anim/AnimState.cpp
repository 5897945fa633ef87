#include "engine/anim/AnimState.h"

#include <algorithm>

namespace engine {

float SampleTrack(const AnimTrack& track, float t) {
  const auto& k = track.keys;
  if (t <= k.front().time) return k.front().value;
  if (t >= k.back().time) return k.back().value;
  // First key strictly after t; keys are few, so a binary search is plenty.
  auto hi = std::upper_bound(k.begin(), k.end(), t,
                             [](float time, const AnimKey& key) { return time < key.time; });
  auto lo = hi - 1;
  float span = hi->time - lo->time;
  if (span <= 0) return hi->value;
  float u = (t - lo->time) / span;
  return lo->value + (hi->value - lo->value) * u;
}

}  // namespace engine
