/*
 * Owns the device a world plays on and advances it from a frame hook in real time, so voices run
 * on while the time scale is 0.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/SilentAudioDevice.h"

namespace engine {

AudioSystem::AudioSystem(World& world) {
  SetDevice(nullptr);
  world.AddFrameHook([this, &world] { device_->Update(world.Time().unscaledDeltaTime); });
}

void AudioSystem::SetDevice(std::shared_ptr<AudioDevice> device) {
  if (device) {
    device_ = std::move(device);
    silent_ = nullptr;
  } else {
    auto silent = std::make_shared<SilentAudioDevice>();
    silent_ = silent.get();
    device_ = std::move(silent);
  }
  // Makes each source drop its old voice ids the next time it asks for the device.
  ++generation_;
}

}  // namespace engine
