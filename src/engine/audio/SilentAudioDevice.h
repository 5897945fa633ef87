// The device of worlds without sound (headless runs, tests, tools): voices are kept with
// their settings, so tests can read what would be heard, and a voice that does not loop ends
// once its clip's length has passed at its pitch (a clip without samples on the next update).
#pragma once

#include <map>

#include "engine/audio/AudioDevice.h"

namespace engine {

/// A device that plays nothing.
class SilentAudioDevice : public AudioDevice {
 public:
  /// What a live voice would sound like.
  struct VoiceState {
    ClipRef clip;
    VoiceSettings settings;
    bool paused = false;
    double played = 0;  ///< seconds of the clip played (at its pitch)
  };

  Voice Start(const ClipRef& clip, const VoiceSettings& settings) override;
  void SetVolume(Voice voice, float volume) override;
  void SetPitch(Voice voice, float pitch) override;
  void SetPaused(Voice voice, bool paused) override;
  void Stop(Voice voice) override { voices_.erase(voice); }
  bool IsAlive(Voice voice) const override { return voices_.count(voice) > 0; }
  void Update(double realDt) override;
  const char* Name() const override { return "silent"; }

  /// The live voice, or nullptr.
  const VoiceState* Find(Voice voice) const;
  const std::map<Voice, VoiceState>& Voices() const { return voices_; }
  /// Voices started since the device was made.
  uint64_t Started() const { return started_; }

 private:
  std::map<Voice, VoiceState> voices_;
  Voice next_ = 1;
  uint64_t started_ = 0;
};

}  // namespace engine
