// The sounds the build made: every clip the game asks for exists under Sounds/SFX of the
// build folder's assets, the two music tracks under Sounds/Music, each a readable 16-bit
// mono clip that starts and ends in silence, is normalised, short, and has no clicks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/resources/Resources.h"
#include "game/field/Define.h"

namespace {

// The build folder's assets, found from the test program's place in the build folder.
struct BuildAssets {
  std::string before = engine::Resources::Root();
  BuildAssets() { EXPECT_TRUE(engine::Resources::FindRoot("")); }
  ~BuildAssets() { engine::Resources::SetRoot(before); }
  std::string Root() const { return engine::Resources::Root(); }
};

void ExpectCleanClip(const engine::ClipRef& clip, double maxSeconds) {
  const engine::Pcm* pcm = clip->Data();
  ASSERT_NE(pcm, nullptr) << clip->Name();
  EXPECT_EQ(pcm->channels, 1) << clip->Name();
  EXPECT_EQ(pcm->sampleRate, 44100) << clip->Name();
  EXPECT_GT(pcm->Seconds(), 0.03) << clip->Name();
  EXPECT_LE(pcm->Seconds(), maxSeconds) << clip->Name();
  const auto& s = pcm->samples;
  int peak = 0;
  double sum = 0;
  for (int16_t v : s) {
    peak = std::max(peak, std::abs(int(v)));
    sum += double(v) * v;
  }
  const double rms = std::sqrt(sum / double(s.size())) / 32767;
  EXPECT_GE(peak, int(0.5 * 32767)) << clip->Name() << ": normalised";
  EXPECT_LE(peak, int(0.86 * 32767)) << clip->Name() << ": headroom";
  EXPECT_LE(rms, 0.29) << clip->Name() << ": not louder than the rest";
  // Silence at both ends, and fades into it: no step at the start or end.
  EXPECT_EQ(s.front(), 0) << clip->Name();
  EXPECT_EQ(s.back(), 0) << clip->Name();
  for (size_t i = 1; i < 8; ++i) {
    EXPECT_LT(std::abs(int(s[i])), 2000) << clip->Name() << " starts softly";
    EXPECT_LT(std::abs(int(s[s.size() - 1 - i])), 2000) << clip->Name() << " ends softly";
  }
}

TEST(ClipTableTest, EveryClipTheGameAsksForWasMade) {
  BuildAssets assets;
  auto clips = engine::ListClipFolder("Sounds/SFX");
  const char* asked[] = {"StageStart", "StageWin", "StageLose",  "WallHit", "BlockHitSpark",
                         "BlockHit",   "Destroy",  "Dynamite",   "Danger",  "GetItem",
                         "Laser",      "Endmove",  "ReadyShock", "Coin",    "Score3",
                         "BoxOpen",    "CoinIn",   "Item",       "Put",     "Button",
                         "Star",       "Pop"};
  for (const char* name : asked) {
    ASSERT_TRUE(clips.count(name)) << name << " missing under " << assets.Root();
    ExpectCleanClip(clips[name], 1.6);
  }
  EXPECT_EQ(clips.size(), std::size(asked)) << "no clip nobody plays";
  EXPECT_TRUE(clips.count(game::Define::SFX_BUTTON));
}

TEST(ClipTableTest, TwoMusicTracksLoopWithoutAClick) {
  BuildAssets assets;
  auto music = engine::ListClipFolder("Sounds/Music");
  ASSERT_EQ(music.size(), 2u);
  for (const char* name : {game::Define::BGM_MAIN, game::Define::BGM_GAME}) {
    ASSERT_TRUE(music.count(name)) << name;
    const engine::Pcm* pcm = music[name]->Data();
    ASSERT_NE(pcm, nullptr);
    EXPECT_GE(pcm->Seconds(), 8.0) << name;
    EXPECT_LE(pcm->Seconds(), 40.0) << name << ": short";
    // The loop point: the end runs into the start without a jump.
    const auto& s = pcm->samples;
    EXPECT_LT(std::abs(int(s.back()) - int(s.front())), 200) << name;
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    EXPECT_GE(peak, int(0.5 * 32767)) << name;
    EXPECT_LE(peak, int(0.81 * 32767)) << name;
  }
}

}  // namespace
