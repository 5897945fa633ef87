/*
 * Plays one track at a time on a single source, taking clips from a table filled when the manager
 * is created. Play, FadeOut and a fading Stop change the volume through FadeTo, which ends the
 * running tween before starting another, so two fades don't fight over the source. SetVolumn
 * instead ends the fade and writes the source directly. OnCreate has to run before Start or Play,
 * because it sets both the source handle and the clip table.
 */
#include "audio/MusicManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "profile/GameData.h"

namespace audio {

void MusicManager::OnCreate() {
  KestoSingleton<MusicManager>::OnCreate();
  if (GetNode()->IsDestroyed()) return;  // a duplicate
  engine::AudioSource* source = GetNode()->GetComponent<engine::AudioSource>();
  if (!source) {
    source = GetNode()->AddComponent<engine::AudioSource>();
    // Looping is set only on a source created here; one already on the node keeps its own setting.
    source->loop = true;
  }
  audioSource.Reset(source);
  SetVolumn(profile::GameData::Instance().IsMusicOn() ? 1.0f : 0.0f);
  for (auto& [name, clip] : engine::ListClipFolder(kFolder)) audioClips[name] = clip;
}

void MusicManager::Start() {
  // The template's track starts at the set volume, without a fade.
  engine::AudioSource* source = audioSource.Get();
  auto it = audioClips.find(startClip);
  if (!source || it == audioClips.end()) return;
  source->clip = it->second;
  source->Play();
  if (logPlays) engine::log::Info("Music: " + startClip);
}

void MusicManager::StopFade() {
  if (engine::World* w = GetWorld(); w && fade_) w->Tweens().Stop(fade_);
  fade_ = {};
}

void MusicManager::FadeTo(float to, float seconds) {
  engine::World* w = GetWorld();
  engine::AudioSource* source = audioSource.Get();
  if (!w || !source) return;
  StopFade();
  engine::TweenSpec fade;
  fade.from = source->Volume();
  fade.to = to;
  fade.duration = seconds;
  fade.realTime = true;
  fade.owner = this;
  // The tween looks the source up at each step, so a step after the source is gone does nothing.
  engine::Handle<engine::AudioSource> handle(source);
  fade.apply = [handle](float v) {
    if (auto* s = handle.Get()) s->SetVolume(v);
  };
  fade_ = w->Tweens().Start(std::move(fade));
}

void MusicManager::SetVolumn(float value) {
  volume = value * kVolumeScale;
  // A fade still running would carry the old volume back: the setting wins at once.
  StopFade();
  if (auto* s = audioSource.Get()) s->SetVolume(volume);
}

void MusicManager::Play(const std::string& name) {
  auto it = audioClips.find(name);
  if (it == audioClips.end()) {
    engine::log::Info("No audio clip : " + name);
    return;
  }
  engine::AudioSource* source = audioSource.Get();
  if (!source) return;
  source->clip = it->second;
  StopFade();
  source->Play();
  if (logPlays) engine::log::Info("Music: " + name);
  // After a faded Stop this climbs from 0 to 0.3; with music switched off the target is 0.
  FadeTo(volume, kFadeIn);
}

void MusicManager::Stop(bool withFade) {
  engine::AudioSource* source = audioSource.Get();
  if (!source) return;
  if (!withFade) {
    StopFade();
    source->Stop();
    return;
  }
  if (source->Volume() > 0) FadeTo(0, kFadeOutStop);
}

void MusicManager::FadeOut(float value) {
  // At volume 0.3, a value of 0.1 fades to 0.1, but 1 fades only to 0.3.
  FadeTo(std::min(volume, value), kFadeIn);
}

void MusicManager::Pause() {
  if (auto* s = audioSource.Get()) s->Pause();
}

void MusicManager::Resume() {
  if (auto* s = audioSource.Get()) s->UnPause();
}

}  // namespace audio
