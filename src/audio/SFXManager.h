// The sound-effect player: clips by name from "Sounds/SFX/", played on two sources, the
// main one and an editable one whose pitch the game changes (the destroy sound rises with
// the combo). A clip plays at most once per repeat window, whichever source asks, so a
// burst of identical requests (many balls hitting blocks in one frame) sounds once. Delays
// and windows count real time: effects play while the game's time is stopped.
//
// Every request and every play is kept in a log on the manager, for tests and tools.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/KestoSingleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"

namespace engine {
class AudioSource;
}

namespace audio {

/// The effects player of a world.
class SFXManager : public app::KestoSingleton<SFXManager> {
 public:
  static constexpr const char* kClassName = "SFXManager";
  static constexpr const char* kFolder = "Sounds/SFX";
  /// Requests and plays kept in each log before the oldest are dropped.
  static constexpr size_t kLogLimit = 8192;

  std::unordered_map<std::string, engine::ClipRef> audioClips;  ///< by clip name
  engine::Handle<engine::AudioSource> audioSource;              ///< main source (own node)
  engine::Handle<engine::AudioSource> editableAudioSource;      ///< first child's source
  float volume = 1;
  /// Also writes a line per played clip to the game's log ("Sound: BlockHit").
  bool logPlays = false;

  /// Volume of both sources (1 or 0 from the effects setting).
  void SetVolume(float value);
  /// Pitch of the editable source.
  void SetPitch(float pitch);
  /// Plays a clip after `delay` real seconds (0: the next frame) unless the clip is inside
  /// its repeat window of `duration` seconds; isChainable plays it without a window.
  void PlayEffect(const std::string& name, float delay = 0, float duration = 0.05f,
                  bool isEditable = false, bool isChainable = false);
  void PlayEffect(const engine::ClipRef& clip, float delay = 0, float duration = 0.05f,
                  bool isEditable = false, bool isChainable = false);
  /// Plays a clip `loops` times on the main source: each play waits `delay` game seconds,
  /// and `interval` real seconds come between plays.
  void PlayEffectLoops(const std::string& name, int loops, float interval, float delay);
  /// Plays "Button" at once on the main source, with no window (silently nothing without it).
  void PlayButtonEffect();
  void Vibrate() {}

  // --- what was asked for and what sounded ---------------------------------------------
  struct Request {
    std::string clip;
    float delay = 0;
    float duration = 0;
    bool isEditable = false;
    bool isChainable = false;
    float pitch = 1;  ///< the editable source's pitch when asked (for editable requests)
  };
  struct Play {
    std::string clip;
    bool isEditable = false;
    float pitch = 1;     ///< pitch of the source it played on
    double time = 0;     ///< real seconds of the world when it played
    uint64_t frame = 0;  ///< frame it played in
  };
  const std::vector<Request>& Requests() const { return requests_; }
  const std::vector<Play>& Plays() const { return plays_; }
  /// Names of the clips asked for since the last call (clears the request log).
  std::vector<std::string> TakeRequested();
  /// The plays since the last call (clears the play log).
  std::vector<Play> TakePlays();
  /// Pitch of the last editable request of a clip still in the log (1 if none).
  float LastRequestPitch(const std::string& clip) const;
  /// Requests waiting for their delay, and clips inside their repeat window.
  size_t PendingCount() const { return pending_.size(); }
  size_t WindowCount() const { return windows_.size(); }

  void OnCreate() override;
  void Update() override;
  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<SFXManager>(*this);
  }

 private:
  struct Pending {
    engine::ClipRef clip;
    double remaining = 0;   ///< real seconds left to wait
    uint64_t setFrame = 0;  ///< frame it was asked in (does not count)
    float duration = 0;
    bool isEditable = false;
    bool isChainable = false;
  };
  struct Window {
    const engine::AudioClip* clip = nullptr;
    double remaining = 0;
    uint64_t setFrame = 0;
  };

  void Record(const std::string& clip, float delay, float duration, bool isEditable,
              bool isChainable);
  void PlayNow(const engine::ClipRef& clip, bool isEditable);
  bool InWindow(const engine::AudioClip* clip) const;
  engine::Sequence Loops(std::string name, int loops, float interval, float delay);

  std::vector<Pending> pending_;
  std::vector<Window> windows_;
  std::vector<Request> requests_;
  std::vector<Play> plays_;
  std::vector<std::string> reportedMissing_;
};

}  // namespace audio
