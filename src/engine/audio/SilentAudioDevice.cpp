/*
 * Simulates playback by bookkeeping alone: Start records a voice in a map, the setters edit that
 * record, and Update advances it and erases it when finished. A voice is alive exactly while it is
 * in the map, so calls with 0 or an ended id do nothing.
 */
#include "engine/audio/SilentAudioDevice.h"

namespace engine {

AudioDevice::Voice SilentAudioDevice::Start(const ClipRef& clip, const VoiceSettings& settings) {
  if (!clip) return 0;
  VoiceState v;
  v.clip = clip;
  v.settings = settings;
  v.settings.volume = ClampVolume(settings.volume);
  v.settings.pitch = ClampPitch(settings.pitch);
  ++started_;
  Voice id = next_++;
  voices_.emplace(id, std::move(v));
  return id;
}

void SilentAudioDevice::SetVolume(Voice voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end())
    it->second.settings.volume = ClampVolume(volume);
}

void SilentAudioDevice::SetPitch(Voice voice, float pitch) {
  if (auto it = voices_.find(voice); it != voices_.end())
    it->second.settings.pitch = ClampPitch(pitch);
}

void SilentAudioDevice::SetPaused(Voice voice, bool paused) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

const SilentAudioDevice::VoiceState* SilentAudioDevice::Find(Voice voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

void SilentAudioDevice::Update(double realDt) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    VoiceState& v = it->second;
    // Counts clip seconds, not real ones: a 2 s clip at pitch 2 gains 1.0 per 0.5 s update and
    // ends after two. Paused voices neither advance nor end.
    if (!v.paused) v.played += realDt * v.settings.pitch;
    const Pcm* pcm = v.clip->Data();
    const double length = pcm ? pcm->Seconds() : 0.0;
    if (!v.settings.loop && !v.paused && v.played >= length)
      it = voices_.erase(it);
    else
      ++it;
  }
}

}  // namespace engine
