/*
 * Plays a source's own clip as one voice and its one-shots as a list of further voices on the
 * world's audio device. Each operation that touches voices gets the device from Device(), which
 * first drops ids left over from a replaced device. Volume and pitch are kept in the source, so
 * they can be set without a world and still apply to the next voice started.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"

namespace engine {

// Leaves awoken_ false, so an instance cloned from a template still obeys playOnAwake on its own
// first enable.
AudioSource::AudioSource(const AudioSource& o)
    : Cloneable<AudioSource>(o),
      clip(o.clip),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      volume_(o.volume_),
      pitch_(o.pitch_) {}

AudioDevice* AudioSource::Device() const {
  World* w = GetWorld();
  if (!w) return nullptr;
  AudioSystem& audio = Audio(*w);
  // An id means something only to the device that issued it: the silent device counts from 1, so
  // an old id could name another voice on its replacement. A new source holds 0 and the system is
  // at 2 once constructed, so the first call always syncs.
  if (generation_ != audio.Generation()) {
    Forget();
    generation_ = audio.Generation();
  }
  return &audio.Device();
}

void AudioSource::Forget() const {
  voice_ = 0;
  shots_.clear();
}

void AudioSource::SetVolume(float volume) {
  volume_ = ClampVolume(volume);
  AudioDevice* d = Device();
  if (!d) return;
  if (voice_) d->SetVolume(voice_, volume_);
  for (AudioDevice::Voice v : shots_) d->SetVolume(v, volume_);
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = ClampPitch(pitch);
  AudioDevice* d = Device();
  if (!d) return;
  if (voice_) d->SetPitch(voice_, pitch_);
  for (AudioDevice::Voice v : shots_) d->SetPitch(v, pitch_);
}

void AudioSource::Play() {
  AudioDevice* d = Device();
  if (!d) return;
  if (voice_) d->Stop(voice_);
  // Without this, a clip replayed after Pause would sound while IsPlaying still said no.
  paused_ = false;
  voice_ = clip ? d->Start(clip, VoiceSettings{volume_, pitch_, loop}) : 0;
}

void AudioSource::Stop() {
  paused_ = false;
  AudioDevice* d = Device();
  if (d) {
    if (voice_) d->Stop(voice_);
    for (AudioDevice::Voice v : shots_) d->Stop(v);
  }
  Forget();
}

// Affects only the own clip; one-shots play on. A finished voice is refused, so the source cannot
// become paused with nothing to resume.
void AudioSource::Pause() {
  AudioDevice* d = Device();
  if (!d || !voice_ || !d->IsAlive(voice_)) return;
  paused_ = true;
  d->SetPaused(voice_, true);
}

void AudioSource::UnPause() {
  AudioDevice* d = Device();
  if (!d || !paused_) return;
  paused_ = false;
  if (voice_) d->SetPaused(voice_, false);
}

bool AudioSource::IsPlaying() const {
  AudioDevice* d = Device();
  return d && voice_ && !paused_ && d->IsAlive(voice_);
}

void AudioSource::PlayOneShot(const ClipRef& shot) {
  AudioDevice* d = Device();
  if (!d || !shot) return;
  // Prunes finished shots before adding one, so the list does not grow with every effect played.
  std::erase_if(shots_, [d](AudioDevice::Voice v) { return !d->IsAlive(v); });
  if (AudioDevice::Voice v = d->Start(shot, VoiceSettings{volume_, pitch_, false}))
    shots_.push_back(v);
}

int AudioSource::OneShotCount() const {
  AudioDevice* d = Device();
  if (!d) return 0;
  return static_cast<int>(
      std::count_if(shots_.begin(), shots_.end(), [d](auto v) { return d->IsAlive(v); }));
}

std::vector<AudioDevice::Voice> AudioSource::Voices() const {
  std::vector<AudioDevice::Voice> out;
  AudioDevice* d = Device();
  if (!d) return out;
  if (voice_ && d->IsAlive(voice_)) out.push_back(voice_);
  for (AudioDevice::Voice v : shots_)
    if (d->IsAlive(v)) out.push_back(v);
  return out;
}

void AudioSource::OnEnable() {
  // Set on the first enable even when playOnAwake is off. Disabling stops the voices, and enabling
  // again does not restart them.
  if (awoken_) return;
  awoken_ = true;
  if (playOnAwake) Play();
}

}  // namespace engine
