// A set of animation states with a default one: the clip asset that animators play. Many
// animators may share one controller (through a shared_ptr); it must not change while they
// use it, since they keep indices into it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimState.h"

namespace engine {

/// The states an animator can play.
class AnimController {
 public:
  /// State entered when an animator is first enabled without having played one; "" = none.
  std::string defaultState;

  /// Adds a state, replacing one of the same name; its keys and events are sorted by time.
  void Add(AnimState state);
  /// Index of the state with this name, or -1.
  int Find(std::string_view name) const;
  /// The state at an index from Find.
  const AnimState& State(int index) const { return states_[index]; }
  /// Index of the state that follows a non-looping state, or -1 (none, or an unknown name).
  int Next(int index) const { return next_[index]; }
  size_t StateCount() const { return states_.size(); }

 private:
  std::vector<AnimState> states_;
  std::vector<int> next_;  ///< resolved `next` of each state
};

}  // namespace engine
