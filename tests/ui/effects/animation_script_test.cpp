// Frame animations: frames advance at their rate on the chosen clock, a sequence that does
// not loop ends in the update after its last frame was shown (sound, actions, destruction),
// a looping one pauses (hidden, if asked) before it starts again, and the frame steps stay
// inside the sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioWorld.h"
#include "engine/ui/Image.h"
#include "ui/effects/AnimationScript.h"

namespace ui {
namespace {

using audio::testing::AudioWorld;

std::vector<std::string> Frames(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back("F" + std::to_string(i));
  return out;
}

// An animation on its own image, set up before it joins the world.
AnimationScript* Make(AudioWorld& w, std::vector<std::string> sprites,
                      void (*setup)(AnimationScript&)) {
  engine::Node templ("Anim");
  templ.AddComponent<engine::Image>();
  auto* a = templ.AddComponent<AnimationScript>();
  a->sprites = std::move(sprites);
  setup(*a);
  return engine::Instantiate(templ, &w.world.SceneRoot())->GetComponent<AnimationScript>();
}

TEST(AnimationScriptTest, SixFramesAtTwelveAFrameEndInTheUpdateAfterTheLast) {
  AudioWorld w;
  w.Effects({"Pop"});
  int endedAt = -1;
  AnimationScript* a = Make(w, Frames(6), [](AnimationScript& s) {
    s.loop = false;
    s.sfxOnEnd = true;
    s.sfxName = "Pop";
    s.actionOnEnd = true;
    s.destroyOnEnd = true;
  });
  EXPECT_EQ(a->framePerSecond, 12) << "0 becomes 12";
  EXPECT_TRUE(a->IsPlay()) << "plays on awake";
  a->actionName.push_back([&] { endedAt = static_cast<int>(w.world.Time().frameCount); });
  engine::Handle<engine::Node> node(a->GetNode());
  engine::Image* image = a->image.Get();
  ASSERT_NE(image, nullptr);
  std::vector<int> shownAt(6, 0);
  for (int update = 1; update <= 30 && node; ++update) {
    w.Frame();  // 1/60 s: five updates per frame of the animation
    if (!node) break;
    if (a->index > 0 && shownAt[a->index] == 0) {
      shownAt[a->index] = update;
      EXPECT_EQ(image->sprite, "F" + std::to_string(a->index));
    }
  }
  EXPECT_EQ(shownAt, (std::vector<int>{0, 5, 10, 15, 20, 25}));
  EXPECT_EQ(endedAt, 26) << "the update after frame 5 was shown, not a frame later";
  EXPECT_FALSE(node) << "destroyed at its end";
  const auto& requests = audio::SFXManager::Instance().Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].clip, "Pop");
  EXPECT_FLOAT_EQ(requests[0].duration, 0.05f);
}

TEST(AnimationScriptTest, ALoopPausesHiddenForItsLoopDelay) {
  AudioWorld w;
  AnimationScript* a = Make(w, Frames(3), [](AnimationScript& s) {
    s.controlType = AnimationScript::ControlType::DelayPerFrame;
    s.delayPerFrame = 0.1f;
    s.loopDelayTime = 1;
    s.hideOnLoopDelay = true;
  });
  engine::Image* image = a->image.Get();
  std::vector<int> hidden;
  int restartedAt = 0;
  for (int update = 1; update <= 28; ++update) {
    w.Frame(0.05);
    if (!image->Enabled()) hidden.push_back(update);
    if (update > 4 && a->index == 0 && !restartedAt) restartedAt = update;
  }
  // Frame 2 is shown at update 4 and lasts its 0.1 s; the pause then counts 1 s, from the
  // update in which the last frame's time ran out, hidden all along.
  ASSERT_FALSE(hidden.empty());
  EXPECT_EQ(hidden.front(), 6);
  EXPECT_EQ(hidden.back(), 24);
  EXPECT_EQ(restartedAt, 25);
  EXPECT_TRUE(image->Enabled());
  EXPECT_EQ(image->sprite, "F1") << "and on it goes";
}

TEST(AnimationScriptTest, ALoopPauseInFramesCountsWholeFrames) {
  AudioWorld w;
  AnimationScript* a = Make(w, Frames(2), [](AnimationScript& s) {
    s.framePerSecond = 10;
    s.loopDelayFrame = 2;
  });
  int restartedAt = 0;
  for (int update = 1; update <= 20 && !restartedAt; ++update) {
    w.Frame(0.05);
    if (update > 2 && a->index == 0) restartedAt = update;
  }
  // Frame 1 at update 2; its 0.1 s is up at update 4, where the pause starts gathering
  // time; a pause frame counts once more than 0.1 s has gathered (updates 6 and 8).
  EXPECT_EQ(restartedAt, 8);
  EXPECT_TRUE(a->image->Enabled()) << "not hidden unless asked";
}

TEST(AnimationScriptTest, EachClockAdvancesItsOwnAnimation) {
  AudioWorld w;
  AnimationScript* game = Make(w, Frames(4), [](AnimationScript&) {});
  AnimationScript* real = Make(w, Frames(4), [](AnimationScript& s) {
    s.timescaleType = AnimationScript::TimeScaleType::Unscaled;
  });
  w.world.SetTimeScale(0);  // a pausing popup
  for (int i = 0; i < 10; ++i) w.Frame();
  EXPECT_EQ(game->index, 0);
  EXPECT_EQ(real->index, 2);
}

TEST(AnimationScriptTest, StepsStayInsideTheSequence) {
  AudioWorld w;
  AnimationScript* a = Make(w, Frames(3), [](AnimationScript& s) { s.playOnAwake = false; });
  EXPECT_FALSE(a->IsPlay());
  a->GoToPrevFrame();
  EXPECT_EQ(a->index, 0);
  a->GoToNextFrame();
  a->GoToNextFrame();
  a->GoToNextFrame();
  EXPECT_EQ(a->index, 2);
  EXPECT_TRUE(a->IsEnd());
  EXPECT_EQ(a->image->sprite, "F2");
  a->delay = 0.5f;
  a->loopFrame = 3;
  a->GoToPrevFrame();
  EXPECT_EQ(a->index, 1);
  EXPECT_EQ(a->delay, 0);
  EXPECT_EQ(a->loopFrame, 0);
  a->GoToLastFrame();
  EXPECT_EQ(a->index, 2);
  a->image->SetEnabled(false);
  a->Replay();
  EXPECT_EQ(a->index, 0);
  EXPECT_TRUE(a->IsPlay());
  EXPECT_TRUE(a->image->Enabled()) << "showing a frame shows the image";
  EXPECT_FALSE(a->SFXCheck()) << "no sound named";
  EXPECT_FALSE(a->ActionCheck());
  EXPECT_FALSE(a->HaveLoopDelay());
  // Without frames nothing breaks.
  AnimationScript* empty = Make(w, {}, [](AnimationScript&) {});
  w.Frames(30);
  EXPECT_EQ(empty->index, 0);
  EXPECT_TRUE(empty->IsEnd());
}

}  // namespace
}  // namespace ui
