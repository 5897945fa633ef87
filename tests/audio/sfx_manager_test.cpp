// The effects player: a burst of requests sounds once per repeat window, windows and delays
// count real time (effects play while the game's time is stopped), chainable requests mix,
// the editable source carries the pitch, and the setting silences what is sounding at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioWorld.h"
#include "engine/log/Log.h"

namespace audio::testing {
namespace {

TEST(SFXManagerTest, FiftyHitsInOneFramePlayOnceAndAgainAfterTheWindow) {
  AudioWorld w;
  SFXManager& sfx = w.Effects();
  const double dt = 0.01;
  for (int i = 0; i < 50; ++i) sfx.PlayEffect("BlockHitSpark");
  EXPECT_EQ(w.Played("BlockHitSpark"), 0) << "a request with no delay waits for the next frame";
  w.Frame(dt);
  EXPECT_EQ(w.Played("BlockHitSpark"), 1);
  EXPECT_EQ(sfx.audioSource->OneShotCount(), 1);
  EXPECT_EQ(sfx.PendingCount(), 0u);
  // 0.04 s after the burst the clip is still inside its 0.05 s window: dropped.
  w.Frames(3, dt);
  sfx.PlayEffect("BlockHitSpark");
  w.Frame(dt);
  EXPECT_EQ(w.Played("BlockHitSpark"), 0);
  // 0.06 s after the burst it plays again.
  w.Frames(1, dt);
  sfx.PlayEffect("BlockHitSpark");
  w.Frame(dt);
  EXPECT_EQ(w.Played("BlockHitSpark"), 1);
  EXPECT_EQ(sfx.TakeRequested().size(), 52u) << "every request is in the log";
}

TEST(SFXManagerTest, TheWindowIsPerClipWhicheverSourceAsks) {
  AudioWorld w;
  SFXManager& sfx = w.Effects();
  sfx.PlayEffect("WallHit", 0, 0.1f);
  sfx.PlayEffect("WallHit", 0, 0.1f, true);  // the editable source: same clip, same window
  sfx.PlayEffect("BlockHitSpark");           // another clip has its own
  w.Frame();
  const auto plays = sfx.TakePlays();
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].clip, "WallHit");
  EXPECT_FALSE(plays[0].isEditable);
  EXPECT_EQ(plays[1].clip, "BlockHitSpark");
  // WallHit's window is 0.1 s: at 60 frames a second, a request heard 5 frames after the
  // play is dropped, one heard 6 frames (0.1 s) after it plays.
  w.Frames(4);
  sfx.PlayEffect("WallHit", 0, 0.1f);
  w.Frame();
  EXPECT_EQ(w.Played("WallHit"), 0);
  sfx.PlayEffect("WallHit", 0, 0.1f);
  w.Frame();
  const auto again = sfx.TakePlays();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_NEAR(again[0].time - plays[0].time, 0.1, 1e-9);
}

TEST(SFXManagerTest, ChainableRequestsAllPlayAndOpenNoWindow) {
  AudioWorld w;
  SFXManager& sfx = w.Effects();
  for (int i = 0; i < 3; ++i) sfx.PlayEffect("Coin", 0, 0.05f, false, true);
  sfx.PlayEffect("Coin");  // after the chain, in the same frame: still no window open
  w.Frame();
  EXPECT_EQ(w.Played("Coin"), 4);
  EXPECT_EQ(sfx.audioSource->OneShotCount(), 4) << "overlapping plays mix";
}

TEST(SFXManagerTest, EffectsPlayWhileTheGamesTimeIsStopped) {
  AudioWorld w;
  SFXManager& sfx = w.Effects();
  w.world.SetTimeScale(0);  // a pausing popup is open
  sfx.PlayEffect("Button");
  sfx.PlayEffect("Star", 0.5f);
  w.Frame();
  EXPECT_EQ(w.Played("Button"), 1);
  w.Frames(28);
  EXPECT_EQ(w.Played("Star"), 0);
  w.Frame();  // 30 frames of 1/60 s: 0.5 s of real time
  EXPECT_EQ(w.Played("Star"), 1);
  EXPECT_EQ(w.world.Time().time, 0.0);
}

TEST(SFXManagerTest, DelaysCountRealTimeWhateverTheGameSpeed) {
  AudioWorld w;
  SFXManager& sfx = w.Effects();
  w.world.SetTimeScale(3);
  sfx.PlayEffect("Danger", 0.9f);
  w.Frames(53);
  EXPECT_EQ(w.Played("Danger"), 0);
  w.Frames(1);  // 54 frames of 1/60 s = 0.9 s
  EXPECT_EQ(w.Played("Danger"), 1);
}

TEST(SFXManagerTest, TheEditableSourceCarriesThePitch) {
  AudioWorld w;
  SFXManager& sfx = w.Effects();
  std::vector<float> heard;
  for (int combo = 1; combo <= 4; ++combo) {
    sfx.SetPitch(1.0f + 5.0f * combo / 200.0f);
    sfx.PlayEffect("Destroy", 0, 0.05f, true);
    sfx.PlayEffect("Coin");
    w.Frames(4);
    for (const auto& p : sfx.TakePlays()) {
      if (p.clip == "Destroy") {
        EXPECT_TRUE(p.isEditable);
        heard.push_back(p.pitch);
      } else {
        EXPECT_FLOAT_EQ(p.pitch, 1.0f) << "the main source keeps its pitch";
      }
    }
  }
  EXPECT_EQ(heard, (std::vector<float>{1.025f, 1.05f, 1.075f, 1.1f}));
  for (auto v : sfx.editableAudioSource->Voices())
    EXPECT_FLOAT_EQ(w.Device().Find(v)->settings.pitch, 1.1f);
}

// With a log, every play is named; one on the editable source off its plain pitch says it.
TEST(SFXManagerTest, TheLogNamesEachPlayAndTheEditableSourcesPitch) {
  AudioWorld w;
  SFXManager& sfx = w.Effects();
  sfx.logPlays = true;
  std::vector<std::string> lines;
  const int sink = engine::log::AddSink([&](engine::log::Level, std::string_view line) {
    if (line.starts_with("Sound: ")) lines.emplace_back(line);
  });
  engine::log::SetConsole(false);
  sfx.PlayEffect("Destroy", 0, 0.05f, true);  // pitch 1: said plainly
  w.Frames(5);                                // past its window
  sfx.SetPitch(1.05f);
  sfx.PlayEffect("Destroy", 0, 0.05f, true);
  sfx.PlayEffect("Star");  // the main source
  w.Frames(6);
  engine::log::SetConsole(true);
  engine::log::RemoveSink(sink);
  EXPECT_EQ(lines, (std::vector<std::string>{"Sound: Destroy", "Sound: Destroy at pitch 1.050",
                                             "Sound: Star"}));
}

TEST(SFXManagerTest, TheEffectsSettingActsAtOnce) {
  AudioWorld w;
  SFXManager& sfx = w.Effects();
  sfx.PlayEffect("Star");
  sfx.PlayEffect("Destroy", 0, 0.05f, true);
  w.Frame();
  ASSERT_EQ(w.Device().Voices().size(), 2u);
  profile::GameData::Instance().SetIsSoundFxOn(false);
  EXPECT_FALSE(profile::GameData::Instance().IsSoundFxOn());
  EXPECT_EQ(w.store.GetInt("IsSoundFxOn", -1), 0);
  for (const auto& [id, v] : w.Device().Voices()) EXPECT_EQ(v.settings.volume, 0.0f);
  // Requests still run, silently.
  sfx.PlayEffect("Coin");
  w.Frame();
  EXPECT_EQ(w.Played("Coin"), 1);
  profile::GameData::Instance().SetIsSoundFxOn(true);
  EXPECT_EQ(sfx.volume, 1.0f);
  for (const auto& [id, v] : w.Device().Voices()) EXPECT_EQ(v.settings.volume, 1.0f);
}

TEST(SFXManagerTest, TheStoredSettingIsReadWhenThePlayerIsMade) {
  AudioWorld w;
  w.store.SetInt("IsSoundFxOn", 7);  // anything but 1 is off
  SFXManager& sfx = w.Effects();
  EXPECT_EQ(sfx.volume, 0.0f);
  EXPECT_EQ(sfx.audioSource->Volume(), 0.0f);
  EXPECT_EQ(sfx.editableAudioSource->Volume(), 0.0f);
  EXPECT_EQ(sfx.editableAudioSource->GetNode(), sfx.GetNode()->Child(0));
}

TEST(SFXManagerTest, AMissingClipIsLoggedOnceAndIgnored) {
  AudioWorld w;
  SFXManager& sfx = w.Effects();
  std::vector<std::string> lines;
  const int sink = engine::log::AddSink(
      [&](engine::log::Level, std::string_view line) { lines.emplace_back(line); });
  engine::log::SetConsole(false);
  for (int i = 0; i < 100; ++i) sfx.PlayEffect("Nothing");
  engine::log::SetConsole(true);
  engine::log::RemoveSink(sink);
  EXPECT_EQ(lines, std::vector<std::string>{"No audio clip : Nothing"});
  EXPECT_EQ(sfx.PendingCount(), 0u);
  w.Frame();
  EXPECT_TRUE(sfx.TakePlays().empty());
  EXPECT_EQ(sfx.TakeRequested().size(), 100u);
}

TEST(SFXManagerTest, ButtonEffectPlaysAtOnceWithoutAWindow) {
  AudioWorld w;
  SFXManager& sfx = w.Effects();
  sfx.PlayButtonEffect();
  sfx.PlayButtonEffect();
  EXPECT_EQ(w.Played("Button"), 2);
  sfx.audioClips.erase("Button");
  sfx.PlayButtonEffect();  // silently nothing
  EXPECT_EQ(w.Played("Button"), 0);
}

TEST(SFXManagerTest, LoopsWaitTheirDelayInGameTimeAndTheIntervalInRealTime) {
  AudioWorld w;
  SFXManager& sfx = w.Effects();
  w.world.SetTimeScale(0.5);
  sfx.PlayEffectLoops("Star", 3, 0.1f, 0.1f);
  std::vector<uint64_t> frames;
  for (int i = 0; i < 120; ++i) {
    w.Frame(0.01);
    for (const auto& p : sfx.TakePlays()) frames.push_back(p.frame);
  }
  // Each play waits 0.1 game seconds (20 frames at half speed), then 0.1 real seconds
  // (10 frames) pass before the next one's wait begins.
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[1] - frames[0], 30u);
  EXPECT_EQ(frames[2] - frames[1], 30u);
}

TEST(SFXManagerTest, EachWorldHasItsOwnPlayer) {
  AudioWorld a;
  SFXManager& first = a.Effects();
  {
    engine::World other;
    engine::World::Scope inOther(other);
    SFXManager& second = SFXManager::Instance();
    EXPECT_NE(&first, &second);
    second.audioClips["Coin"] = Clip("Coin");
    second.PlayEffect("Coin");
    EXPECT_TRUE(first.Requests().empty());
    EXPECT_EQ(second.Requests().size(), 1u);
  }
  EXPECT_EQ(&SFXManager::Instance(), &first);
}

}  // namespace
}  // namespace audio::testing
