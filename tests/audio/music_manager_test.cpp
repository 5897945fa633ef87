// The music player: the setting scales to 0.3, Play fades in over 0.3 s from the source's
// volume, Stop cuts or fades out over 1 s, FadeOut never raises the volume, Pause and Resume
// hold the track, and switching the setting mid-fade wins at once.
#include <gtest/gtest.h>

#include "AudioWorld.h"
#include "engine/log/Log.h"

namespace audio::testing {
namespace {

// Reads the source's level, which a fade moves; m.volume is the set level and need not match it
// while a fade runs.
float SourceVolume(MusicManager& m) {
  return m.audioSource->Volume();
}

TEST(MusicManagerTest, TheSettingScalesTheVolume) {
  AudioWorld w;
  MusicManager& m = w.Music();
  EXPECT_FLOAT_EQ(m.volume, 0.3f) << "music is on on a fresh profile";
  EXPECT_FLOAT_EQ(SourceVolume(m), 0.3f);
  // No frame runs between the setter and the checks, so the change has to reach both the player
  // and its source inside this call.
  profile::GameData::Instance().SetIsMusicOn(false);
  EXPECT_FLOAT_EQ(m.volume, 0.0f);
  EXPECT_FLOAT_EQ(SourceVolume(m), 0.0f);
  // The default of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(w.store.GetInt("IsMusicOn", -1), 0);
  profile::GameData::Instance().SetIsMusicOn(true);
  EXPECT_FLOAT_EQ(m.volume, 0.3f) << "on is 0.3, not 1";
  EXPECT_FLOAT_EQ(SourceVolume(m), 0.3f);
  EXPECT_TRUE(profile::GameData::Instance().IsMusicOn());
}

TEST(MusicManagerTest, MusicOffWhenMadeStartsSilent) {
  AudioWorld w;
  // Stored before w.Music() is called, because no setter runs here that could tell the player
  // later.
  w.store.SetInt("IsMusicOn", 0);
  MusicManager& m = w.Music();
  EXPECT_FLOAT_EQ(m.volume, 0.0f);
}

TEST(MusicManagerTest, PlayFadesInFromWhereTheVolumeWas) {
  AudioWorld w;
  MusicManager& m = w.Music();
  // 0.1 is neither silence nor the set level, so a fade that began from 0 or from 0.3 would fail
  // the checks below.
  m.audioSource->SetVolume(0.1f);
  m.Play("Bgm2");
  EXPECT_TRUE(m.audioSource->IsPlaying());
  EXPECT_EQ(m.audioSource->clip->Name(), "Bgm2");
  EXPECT_FLOAT_EQ(SourceVolume(m), 0.1f);
  w.world.SetTimeScale(0);  // real time: the fade runs while the game is paused
  w.Frames(9);              // 0.15 s: halfway
  // 0.15 s of the 0.3 s fade: 0.1 + (0.3 - 0.1) × 0.5 = 0.2.
  EXPECT_NEAR(SourceVolume(m), 0.2f, 1e-4);
  w.Frames(9);
  EXPECT_NEAR(SourceVolume(m), 0.3f, 1e-6);
  // The device hears it.
  ASSERT_EQ(m.audioSource->Voices().size(), 1u);
  EXPECT_NEAR(w.Device().Find(m.audioSource->Voices()[0])->settings.volume, 0.3f, 1e-6);
  EXPECT_TRUE(w.Device().Find(m.audioSource->Voices()[0])->settings.loop);
}

TEST(MusicManagerTest, PlayOfAnUnknownTrackChangesNothing) {
  AudioWorld w;
  MusicManager& m = w.Music();
  m.Play("Bgm1");
  engine::log::SetConsole(false);
  m.Play("Bgm9");
  engine::log::SetConsole(true);
  EXPECT_EQ(m.audioSource->clip->Name(), "Bgm1");
  EXPECT_TRUE(m.audioSource->IsPlaying());
}

TEST(MusicManagerTest, StopCutsOrFadesOut) {
  AudioWorld w;
  MusicManager& m = w.Music();
  m.Play("Bgm1");
  // 0.5 s, longer than the 0.3 s fade-in, so the fade-out starts from the full 0.3.
  w.Frames(30);
  m.Stop(true);
  w.Frames(30);
  // Halfway through the 1 s fade: 0.3 × 0.5 = 0.15.
  EXPECT_NEAR(SourceVolume(m), 0.15f, 1e-4);
  w.Frames(30);
  EXPECT_NEAR(SourceVolume(m), 0.0f, 1e-6);
  EXPECT_TRUE(m.audioSource->IsPlaying()) << "faded out, it keeps playing silently";
  // The cut needs no frame: the voice is gone from the device when the call returns.
  m.Stop(false);
  EXPECT_FALSE(m.audioSource->IsPlaying());
  EXPECT_TRUE(w.Device().Voices().empty());
}

TEST(MusicManagerTest, FadeOutNeverRaisesTheVolume) {
  AudioWorld w;
  MusicManager& m = w.Music();
  m.Play("Bgm1");
  w.Frames(30);
  m.FadeOut(0.1f);
  w.Frames(20);
  EXPECT_NEAR(SourceVolume(m), 0.1f, 1e-6);
  // The cap is the player's set volume, not the source's present level: the source stands at 0.1
  // here and climbs back to 0.3, but not to the 1 asked for.
  m.FadeOut(1.0f);  // to min(volume, 1) = 0.3
  w.Frames(20);
  EXPECT_NEAR(SourceVolume(m), 0.3f, 1e-6);
}

TEST(MusicManagerTest, SwitchingMusicOffDuringAFadeInWins) {
  AudioWorld w;
  MusicManager& m = w.Music();
  m.audioSource->SetVolume(0);
  m.Play("Bgm1");
  // About 0.083 s into the 0.3 s fade, so it is still under way when the setting changes; the 30
  // frames after that outlast what was left of it.
  w.Frames(5);
  profile::GameData::Instance().SetIsMusicOn(false);
  w.Frames(30);
  EXPECT_FLOAT_EQ(SourceVolume(m), 0.0f) << "the fade must not bring the music back";
}

TEST(MusicManagerTest, PauseAndResumeHoldTheTrack) {
  AudioWorld w;
  MusicManager& m = w.Music();
  m.Play("Bgm1");
  w.Frames(60);
  m.Pause();
  EXPECT_FALSE(m.audioSource->IsPlaying());
  // A paused source still lists its voice, and the same id is used after Resume to show that the
  // track went on instead of starting over.
  const auto voice = m.audioSource->Voices().at(0);
  const double at = w.Device().Find(voice)->played;
  w.Frames(120);  // an advert
  EXPECT_DOUBLE_EQ(w.Device().Find(voice)->played, at);
  m.Resume();
  EXPECT_TRUE(m.audioSource->IsPlaying());
  w.Frames(60);
  EXPECT_NEAR(w.Device().Find(voice)->played, at + 1.0, 1e-6);
}

TEST(MusicManagerTest, TheTemplatesTrackStartsInTheFirstFrame) {
  AudioWorld w;
  MusicManager& m = w.Music();
  // Set after the player is made but before its first frame, which is when the track is started.
  m.startClip = "Bgm1";
  EXPECT_FALSE(m.audioSource->IsPlaying());
  w.Frame();
  EXPECT_TRUE(m.audioSource->IsPlaying());
  EXPECT_FLOAT_EQ(SourceVolume(m), 0.3f) << "at the set volume, without a fade";
}

}  // namespace
}  // namespace audio::testing
