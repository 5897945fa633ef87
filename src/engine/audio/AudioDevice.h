// The sound output the engine plays voices on: a real device (OpenAL Soft, in engine/openal)
// or the silent one. A voice is one clip playing once or in a loop with its own volume and
// pitch; voices mix. Game code never talks to a device: it plays AudioSources.
#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

/// How a voice starts.
struct VoiceSettings {
  float volume = 1;  ///< 0..1
  float pitch = 1;   ///< playback rate: 2 plays an octave higher and twice as fast
  bool loop = false;
};

/// A sound output.
class AudioDevice {
 public:
  /// Identifies a voice; 0 is "none". Ids are not reused while the device lives.
  using Voice = uint64_t;

  virtual ~AudioDevice() = default;

  /// Starts a voice; 0 when the clip has no samples or no voice can be had.
  virtual Voice Start(const ClipRef& clip, const VoiceSettings& settings) = 0;
  virtual void SetVolume(Voice voice, float volume) = 0;
  virtual void SetPitch(Voice voice, float pitch) = 0;
  /// Holds a voice where it is, or lets it go on.
  virtual void SetPaused(Voice voice, bool paused) = 0;
  virtual void Stop(Voice voice) = 0;
  /// The voice is playing or paused (not finished, not stopped).
  virtual bool IsAlive(Voice voice) const = 0;
  /// Once per frame: finished voices are let go.
  virtual void Update(double realDt) = 0;
  /// What the device is ("silent", "OpenAL Soft").
  virtual const char* Name() const = 0;
};

/// Clamps a volume into 0..1 and a pitch into the range every device plays.
inline float ClampVolume(float v) {
  return v != v ? 0.0f : (v < 0 ? 0.0f : (v > 1 ? 1.0f : v));
}
inline float ClampPitch(float p) {
  return p != p ? 1.0f : (p < 0.05f ? 0.05f : (p > 8 ? 8.0f : p));
}

}  // namespace engine
