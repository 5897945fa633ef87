// Sound effects by clip name ("BlockHit", "WallHit", "StageStart"). Playback comes with the
// audio backend; the requests are already made and can be observed, per world (the world
// current on the calling thread).
#pragma once

#include <string>
#include <vector>

namespace audio {

/// The sound-effect player.
class SFXManager {
 public:
  /// Plays a clip now (pitch 1).
  static void PlayEffect(const std::string& clip, float pitch = 1.0f);
  /// Clips asked for since the last call (tests and tools).
  static std::vector<std::string> TakePlayed();
  /// The pitch the clip was last asked for with (1 if it never was).
  static float LastPitch(const std::string& clip);
};

}  // namespace audio
