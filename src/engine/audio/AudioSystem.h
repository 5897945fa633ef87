// The sound output of a world. Every world starts silent; the program installs a real
// device when it has one. The device is updated once per frame (a frame hook), and voices
// of a device that was replaced are forgotten by their sources. The game installs its
// effects player here too, so that code below the game (a closing popup's click) can ask
// for an effect by clip name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/core/World.h"

namespace engine {

class SilentAudioDevice;

/// The world's audio device.
class AudioSystem : public WorldExtension {
 public:
  explicit AudioSystem(World& world);

  /// Plays through this device from now on; nullptr makes the world silent again.
  void SetDevice(std::shared_ptr<AudioDevice> device);
  AudioDevice& Device() { return *device_; }
  /// The silent device when no real one is installed, else nullptr.
  SilentAudioDevice* Silent() { return silent_; }
  /// Changes whenever the device is replaced.
  uint64_t Generation() const { return generation_; }

  /// Who plays effects by clip name in this world (the game's effects player); none drops them.
  using EffectPlayer = std::function<void(const std::string& clip)>;
  void SetEffectPlayer(EffectPlayer player) { effects_ = std::move(player); }
  /// Asks the world's effects player for a clip (its delay, window and source rules apply).
  void PlayEffect(const std::string& clip) const {
    if (effects_) effects_(clip);
  }

 private:
  EffectPlayer effects_;
  std::shared_ptr<AudioDevice> device_;
  SilentAudioDevice* silent_ = nullptr;
  uint64_t generation_ = 1;
};

/// The audio system of a world (created silent on first use).
inline AudioSystem& Audio(World& world) {
  return world.Ext<AudioSystem>();
}

}  // namespace engine
