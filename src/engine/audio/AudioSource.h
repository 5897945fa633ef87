// A sound source on a node: its own clip (music: started with Play, optionally looping)
// and any number of one-shot clips over it (effects: PlayOneShot; overlapping shots mix).
// Volume and pitch belong to the source and reach every voice it has at once, so a volume
// switched to 0 silences what is already sounding. A source that is disabled or destroyed
// stops its voices.
#pragma once

#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace engine {

class World;

/// A source of sound.
class AudioSource : public Cloneable<AudioSource> {
 public:
  AudioSource() = default;
  /// Copies the settings; the copy has no voices.
  AudioSource(const AudioSource& o);

  ClipRef clip;              ///< the source's own clip (Play)
  bool loop = false;         ///< the own clip starts again at its end
  bool playOnAwake = false;  ///< Play when the source first becomes active

  float Volume() const { return volume_; }
  void SetVolume(float volume);
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch);

  /// Plays the own clip from its start (ends a previous play of it).
  void Play();
  /// Stops the own clip and every one-shot.
  void Stop();
  /// Holds the own clip where it is; UnPause goes on from there.
  void Pause();
  void UnPause();
  /// The own clip is playing (paused counts as not playing).
  bool IsPlaying() const;
  bool IsPaused() const { return paused_; }
  /// Plays a clip once over whatever the source plays.
  void PlayOneShot(const ClipRef& shot);
  /// One-shots still sounding.
  int OneShotCount() const;

  /// The device voices of this source (own clip first when it has one), for tests.
  std::vector<AudioDevice::Voice> Voices() const;

  void OnEnable() override;
  void OnDisable() override { Stop(); }
  void OnDestroy() override { Stop(); }
  bool WantsUpdate() const override { return false; }

 private:
  AudioDevice* Device() const;
  void Forget() const;  // drops voices of a replaced device

  float volume_ = 1;
  float pitch_ = 1;
  bool paused_ = false;
  bool awoken_ = false;
  mutable AudioDevice::Voice voice_ = 0;
  mutable std::vector<AudioDevice::Voice> shots_;
  mutable uint64_t generation_ = 0;
};

}  // namespace engine
