// One state of an animation state machine, as data: how long it lasts, whether it loops,
// which state follows it, the property tracks it plays and the events placed on it.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimProperty.h"

namespace engine {

/// A value at a time of a track; values between keys are interpolated linearly.
struct AnimKey {
  float time = 0;   ///< seconds from the start of the state
  float value = 0;  ///< value written to the property
};

/// One property of one node driven over the state's time.
struct AnimTrack {
  std::string target;  ///< child path from the animator's node ("A/B"); "" = the node itself
  AnimProperty property = AnimProperty::PositionX;
  std::vector<AnimKey> keys;  ///< sorted by time (the controller sorts them)
};

/// A named moment of a state; reaching it calls OnAnimationEvent(name) on the node's components.
struct AnimEvent {
  float time = 0;    ///< seconds from the start of the state
  std::string name;  ///< passed to OnAnimationEvent
};

/// A state of an animation state machine.
struct AnimState {
  std::string name;
  float duration = 0;  ///< seconds of one pass
  bool loop = false;   ///< start again at 0 after each pass
  std::string next;    ///< state entered when a non-looping pass ends; "" = hold the last frame
  std::vector<AnimTrack> tracks;
  std::vector<AnimEvent> events;  ///< sorted by time (the controller sorts them)
  /// Entering it calls OnStateEnter on the node's components (the state carries their
  /// hooks); a state that only plays its motion on the way to another leaves them out.
  bool notifiesEnter = true;
};

/// The track's value at time t: held before the first key and after the last.
/// The track must have at least one key.
float SampleTrack(const AnimTrack& track, float t);

}  // namespace engine
