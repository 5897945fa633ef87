// The music player: clips by name from "Sounds/Music/", one looping source. Its volume is
// the setting (1 or 0) times 0.3; Play fades a track in over 0.3 s, Stop can fade it out,
// and Pause/Resume hold it around rewarded videos. Fades count real time, so they run the
// same at any game speed and while the game is paused.
#pragma once

#include <string>
#include <unordered_map>

#include "app/KestoSingleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/seq/Tween.h"

namespace engine {
class AudioSource;
}

namespace audio {

/// The music player of a world.
class MusicManager : public app::KestoSingleton<MusicManager> {
 public:
  static constexpr const char* kClassName = "MusicManager";
  static constexpr const char* kFolder = "Sounds/Music";
  static constexpr float kVolumeScale = 0.3f;
  static constexpr float kFadeIn = 0.3f;
  static constexpr float kFadeOutStop = 1.0f;

  std::unordered_map<std::string, engine::ClipRef> audioClips;  ///< by clip name
  engine::Handle<engine::AudioSource> audioSource;              ///< on the player's node
  float volume = kVolumeScale;                                  ///< the target volume
  /// The track the source holds and starts with in the player's first frame ("" = none).
  std::string startClip;
  /// Also writes a line to the game's log when a track starts ("Music: Bgm1").
  bool logPlays = false;

  /// volume = value × 0.3, applied to the source at once (a fade in progress ends).
  void SetVolumn(float value);
  /// Plays a track from its start, fading in from the source's volume to `volume`.
  void Play(const std::string& name);
  /// Stops at once, or fades the source to 0 over 1 s (it keeps playing, silent).
  void Stop(bool withFade);
  /// Fades the source to the smaller of `volume` and value over 0.3 s.
  void FadeOut(float value);
  void Pause();
  void Resume();

  void OnCreate() override;
  void Start() override;
  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<MusicManager>(*this);
  }

 private:
  void FadeTo(float to, float seconds);
  void StopFade();
  engine::TweenId fade_;
};

}  // namespace audio
