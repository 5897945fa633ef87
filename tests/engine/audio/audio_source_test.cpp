// Sources on the silent device: the own clip and one-shots mix as separate voices, volume and
// pitch reach every live voice at once, pause holds the own clip, and a source that goes
// (disabled, destroyed) or a replaced device leaves nothing sounding. Voices that do not
// loop end when their clip has played at its pitch.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace engine {
namespace {

ClipRef Tone(const std::string& name, double seconds) {
  Pcm p;
  p.sampleRate = 1000;
  p.samples.assign(static_cast<size_t>(seconds * 1000), 100);
  return std::make_shared<AudioClip>(name, std::move(p));
}

struct Rig {
  World world;
  World::Scope scope{world};
  SilentAudioDevice* device = nullptr;
  AudioSource* source = nullptr;
  Rig() {
    device = Audio(world).Silent();
    source = world.PersistentRoot().CreateChild("Source")->AddComponent<AudioSource>();
  }
  void Frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) world.RunFrame(dt, InputFrame{});
  }
  const SilentAudioDevice::VoiceState* Voice(size_t i) {
    auto voices = source->Voices();
    return i < voices.size() ? device->Find(voices[i]) : nullptr;
  }
};

TEST(AudioSourceTest, OneShotsMixOverTheOwnClip) {
  Rig r;
  ASSERT_NE(r.device, nullptr);
  r.source->clip = Tone("Music", 5);
  r.source->loop = true;
  r.source->Play();
  r.source->PlayOneShot(Tone("Hit", 0.25));
  r.source->PlayOneShot(Tone("Hit", 0.25));
  EXPECT_TRUE(r.source->IsPlaying());
  EXPECT_EQ(r.source->OneShotCount(), 2);
  ASSERT_EQ(r.source->Voices().size(), 3u);
  EXPECT_EQ(r.Voice(0)->clip->Name(), "Music");
  EXPECT_TRUE(r.Voice(0)->settings.loop);
  EXPECT_FALSE(r.Voice(1)->settings.loop);
  r.Frames(3);  // 0.3 s: the shots have played
  EXPECT_EQ(r.source->OneShotCount(), 0);
  EXPECT_TRUE(r.source->IsPlaying());
  r.Frames(100);  // a loop never ends by itself
  EXPECT_TRUE(r.source->IsPlaying());
}

TEST(AudioSourceTest, VolumeAndPitchReachLiveVoicesAtOnce) {
  Rig r;
  r.source->clip = Tone("Music", 5);
  r.source->Play();
  r.source->PlayOneShot(Tone("Hit", 1));
  r.source->SetVolume(0);
  r.source->SetPitch(1.5f);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(r.Voice(i)->settings.volume, 0.0f) << i;
    EXPECT_EQ(r.Voice(i)->settings.pitch, 1.5f) << i;
  }
  // New voices start with the source's settings; out-of-range values are clamped.
  r.source->SetVolume(3);
  r.source->SetPitch(0);
  r.source->PlayOneShot(Tone("Hit", 1));
  EXPECT_EQ(r.Voice(2)->settings.volume, 1.0f);
  EXPECT_EQ(r.Voice(2)->settings.pitch, 0.05f);
}

TEST(AudioSourceTest, PitchShortensAVoice) {
  Rig r;
  r.source->SetPitch(2);
  r.source->PlayOneShot(Tone("Hit", 1));
  r.Frames(4);  // 0.4 s at pitch 2 plays 0.8 s of the clip
  EXPECT_EQ(r.source->OneShotCount(), 1);
  r.Frames(1);
  EXPECT_EQ(r.source->OneShotCount(), 0);
}

TEST(AudioSourceTest, PauseHoldsTheOwnClip) {
  Rig r;
  r.source->clip = Tone("Music", 0.5);
  r.source->Play();
  r.Frames(2);
  r.source->Pause();
  EXPECT_FALSE(r.source->IsPlaying());
  EXPECT_TRUE(r.source->IsPaused());
  r.Frames(20);
  r.source->UnPause();
  EXPECT_TRUE(r.source->IsPlaying());
  EXPECT_NEAR(r.Voice(0)->played, 0.2, 1e-9);
  r.Frames(3);
  EXPECT_FALSE(r.source->IsPlaying());
}

TEST(AudioSourceTest, ASourceThatGoesLeavesNothingSounding) {
  struct Case {
    const char* name;
    void (*end)(Rig&);
  } cases[] = {
      {"stopped", [](Rig& r) { r.source->Stop(); }},
      {"disabled", [](Rig& r) { r.source->SetEnabled(false); }},
      {"node deactivated", [](Rig& r) { r.source->GetNode()->SetActive(false); }},
      {"destroyed", [](Rig& r) { r.source->GetNode()->DestroyImmediate(); }},
      {"device replaced", [](Rig& r) { Audio(r.world).SetDevice(nullptr); }},
  };
  for (const Case& c : cases) {
    Rig r;
    r.source->clip = Tone("Music", 5);
    r.source->Play();
    r.source->PlayOneShot(Tone("Hit", 1));
    ASSERT_EQ(r.device->Voices().size(), 2u);
    c.end(r);
    // (A replaced device is gone with its voices; the new one has none.)
    EXPECT_TRUE(Audio(r.world).Silent()->Voices().empty()) << c.name;
    if (!r.source->IsDestroyed()) {
      EXPECT_TRUE(r.source->Voices().empty()) << c.name;
      EXPECT_FALSE(r.source->IsPlaying()) << c.name;
    }
  }
}

TEST(AudioSourceTest, PlayOnAwakeStartsWhenFirstActiveAndACopyHasNoVoices) {
  World w;
  Node templ("Templ");
  auto* t = templ.AddComponent<AudioSource>();
  t->clip = Tone("Music", 5);
  t->loop = true;
  t->playOnAwake = true;
  t->SetVolume(0.3f);
  templ.SetActive(false);
  Node* live = Instantiate(templ, &w.PersistentRoot());
  auto* s = live->GetComponent<AudioSource>();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->Volume(), 0.3f);
  live->SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
  live->SetActive(false);
  live->SetActive(true);  // once only: it does not start again by itself
  EXPECT_FALSE(s->IsPlaying());
}

}  // namespace
}  // namespace engine
