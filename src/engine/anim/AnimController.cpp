/*
 * Stores animation states by index and prepares them for playback, with keys and events in time
 * order and followers as indices.
 */
#include "engine/anim/AnimController.h"

#include <algorithm>

namespace engine {

void AnimController::Add(AnimState state) {
  // The sort is stable, so two keys at one time keep their given order and make a jump.
  for (auto& track : state.tracks)
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
  std::stable_sort(state.events.begin(), state.events.end(),
                   [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
  if (int i = Find(state.name); i >= 0)
    states_[i] = std::move(state);
  else
    states_.push_back(std::move(state));
  // Links are resolved here once so that transitions need no name lookups.
  next_.resize(states_.size());
  // Every link is redone, since the new state may be the one an earlier state named in vain.
  for (size_t i = 0; i < states_.size(); ++i)
    next_[i] = states_[i].next.empty() ? -1 : Find(states_[i].next);
}

int AnimController::Find(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
