// A world for the sound players: a profile that is not kept, the players' own sources on
// the silent device, and short clips made in memory under the game's clip names.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/MusicManager.h"
#include "audio/SFXManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "profile/GameData.h"

namespace audio::testing {

inline engine::ClipRef Clip(const std::string& name, double seconds = 0.2) {
  engine::Pcm p;
  p.sampleRate = 1000;
  p.samples.assign(static_cast<size_t>(seconds * 1000), 1000);
  return std::make_shared<engine::AudioClip>(name, std::move(p));
}

struct AudioWorld {
  engine::MemoryPreferenceStore store;  // outlives the world
  engine::World world;
  engine::World::Scope scope{world};

  AudioWorld() { profile::GameData::SetStore(world, &store); }

  /// The effects player with clips of these names.
  SFXManager& Effects(std::initializer_list<const char*> clips = {
                          "BlockHitSpark", "WallHit", "Danger", "Destroy", "Button", "Coin",
                          "CoinIn", "Item", "Put", "Star"}) {
    SFXManager& sfx = SFXManager::Instance();
    for (const char* c : clips) sfx.audioClips[c] = Clip(c);
    return sfx;
  }
  /// The music player with two tracks.
  MusicManager& Music() {
    MusicManager& m = MusicManager::Instance();
    m.audioClips["Bgm1"] = Clip("Bgm1", 20);
    m.audioClips["Bgm2"] = Clip("Bgm2", 20);
    return m;
  }
  engine::SilentAudioDevice& Device() { return *engine::Audio(world).Silent(); }

  void Frame(double dt = 1.0 / 60) { world.RunFrame(dt, engine::InputFrame{}); }
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  /// Number of plays of a clip since the last call.
  int Played(const std::string& clip) {
    int n = 0;
    for (const auto& p : SFXManager::Instance().TakePlays()) n += p.clip == clip;
    return n;
  }
};

}  // namespace audio::testing
