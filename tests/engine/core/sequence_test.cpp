// Timed sequences: waits in game and real time under time scales 0, 1 and 3, next-frame and
// condition waits, nesting, stopping by id and by the owner going away; tweens.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/seq/Sequence.h"
#include "engine/seq/Tween.h"

namespace engine {
namespace {

constexpr double kDt = 1.0 / 60;

// Has no hooks of its own; it is there so that a sequence can belong to a behaviour.
struct Owner : Cloneable<Owner, Behaviour> {};

// Notes the frame on which each wait ends. The vector is used through a pointer for as long as the
// sequence lives, so it must outlast it. Each wait counts afresh from the frame the last one ended
// on: 0.04 s waits end on frames 3, 6 and 9, not 3, 5 and 8 as they would if the time left over
// were carried on.
Sequence Mark(std::vector<uint64_t>* frames, double seconds, bool real, int times) {
  for (int i = 0; i < times; ++i) {
    if (real)
      co_await WaitRealSeconds(seconds);
    else
      co_await WaitSeconds(seconds);
    frames->push_back(World::Current()->Time().frameCount);
  }
}

void RunFrames(World& w, int frames) {
  for (int i = 0; i < frames; ++i) w.RunFrame(kDt, InputFrame{});
}

TEST(SequenceTest, WaitSecondsFollowsTimeScale) {
  struct Case {
    double scale;
    bool real;
    std::vector<uint64_t> expect;  // frames on which the 0.04 s waits end, started on frame 0
  } cases[] = {
      {1, false, {3, 6, 9}},  // 0.04 s needs three 1/60 s frames
      {3, false, {1, 2, 3}},  // 0.05 s of game time per frame
      {0, false, {}},         // game time stopped: never ends
      {0, true, {3, 6, 9}},   // real time ignores the scale
  };
  for (auto& c : cases) {
    std::vector<uint64_t> frames;
    World w;
    w.SetTimeScale(c.scale);
    w.Sequences().Start(Mark(&frames, 0.04, c.real, 3), nullptr, 0);
    // Twelve frames go past the last expected one, so a mark too many would show as well.
    RunFrames(w, 12);
    EXPECT_EQ(frames, c.expect) << "scale " << c.scale << " real " << c.real;
  }
}

TEST(SequenceTest, RunsAtOnceUntilFirstWait) {
  World w;
  int steps = 0;
  // The counter is passed as a parameter because a coroutine keeps its parameters in its own
  // frame, while captures stay in the lambda object.
  auto seq = [](int* s) -> Sequence {
    ++*s;
    co_await NextFrame();
    ++*s;
  };
  w.Sequences().Start(seq(&steps), nullptr, 0);
  // The first step has already run inside Start, before any frame.
  EXPECT_EQ(steps, 1);
  RunFrames(w, 1);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(w.Sequences().Count(), 0u);
}

TEST(SequenceTest, WaitUntilAndNesting) {
  World w;
  bool open = false;
  std::vector<int> order;
  auto inner = [](std::vector<int>* o) -> Sequence {
    o->push_back(1);
    co_await NextFrame();
    o->push_back(2);
  };
  auto outer = [&](std::vector<int>* o, bool* flag) -> Sequence {
    co_await WaitUntil([flag] { return *flag; });
    co_await inner(o);
    o->push_back(3);
  };
  w.Sequences().Start(outer(&order, &open), nullptr, 0);
  RunFrames(w, 5);
  EXPECT_TRUE(order.empty());
  open = true;
  RunFrames(w, 1);
  // The frame that finds the condition true also enters the inner sequence and runs it up to its
  // first wait.
  EXPECT_EQ(order, (std::vector<int>{1}));
  RunFrames(w, 1);
  // When the inner sequence ends, the outer one goes on in the same frame, so 2 and 3 arrive
  // together.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(SequenceTest, StopByIdAndByOwner) {
  std::vector<uint64_t> a, b, c;
  World w;
  Node* n = w.SceneRoot().CreateChild("Owner");
  auto* owner = n->AddComponent<Owner>();
  // 0.01 s is shorter than a frame, so each sequence marks once per frame, and 100 rounds keep it
  // from ending by itself during the test.
  SequenceId ia = w.Sequences().Start(Mark(&a, 0.01, false, 100), nullptr, 0);
  SequenceId ib = owner->StartSequence(Mark(&b, 0.01, false, 100));
  Node* n2 = w.SceneRoot().CreateChild("Owner2");
  n2->AddComponent<Owner>()->StartSequence(Mark(&c, 0.01, false, 100));
  RunFrames(w, 2);
  w.Sequences().Stop(ia);
  EXPECT_FALSE(w.Sequences().IsRunning(ia));
  n->SetActive(false);  // an inactive owner's sequences end
  n2->Destroy();
  RunFrames(w, 5);
  EXPECT_EQ(a.size(), 2u);
  EXPECT_EQ(b.size(), 2u);
  // Destroy takes effect at the end of the frame, so this owner's sequence may still get one more
  // mark than the others.
  EXPECT_LE(c.size(), 3u);
  EXPECT_FALSE(w.Sequences().IsRunning(ib));
  EXPECT_EQ(w.Sequences().Count(), 0u);
}

TEST(SequenceTest, SequenceMayStopItself) {
  World w;
  SequenceId self;
  int after = 0;
  auto seq = [](World* world, SequenceId* id, int* count) -> Sequence {
    co_await NextFrame();
    // The id is filled in only when Start returns. Reading it here is fine because the wait above
    // puts this line in a later frame.
    world->Sequences().Stop(*id);
    co_await NextFrame();
    ++*count;
  };
  self = w.Sequences().Start(seq(&w, &self, &after), nullptr, 0);
  RunFrames(w, 4);
  EXPECT_EQ(after, 0);
}

TEST(TweenTest, GameAndRealTime) {
  World w;
  // The -1 start values show that Start itself applies the tween's first value, before any frame.
  float alpha = -1, volume = -1;
  bool done = false;
  w.Tweens().Start(
      TweenSpec{0, 1, 0.5f, false, 0, [&](float v) { alpha = v; }, [&] { done = true; }});
  w.Tweens().Start(TweenSpec{1, 0, 0.5f, true, 0, [&](float v) { volume = v; }, nullptr});
  EXPECT_FLOAT_EQ(alpha, 0);
  w.SetTimeScale(0);
  RunFrames(w, 15);
  EXPECT_FLOAT_EQ(alpha, 0);        // game time stopped
  // 15 frames are 0.25 s, half of the tween's length, so the volume is halfway from 1 to 0.
  EXPECT_NEAR(volume, 0.5f, 1e-4);  // real time went on
  w.SetTimeScale(1);
  RunFrames(w, 30);
  EXPECT_FLOAT_EQ(alpha, 1);
  EXPECT_TRUE(done);
  TweenId id =
      w.Tweens().Start(TweenSpec{0, 10, 1, false, 0, [&](float v) { alpha = v; }, nullptr});
  RunFrames(w, 6);
  // Stopping leaves the value where it is, after about 0.1 s of the 1 s tween, and does not jump
  // to the end value.
  w.Tweens().Stop(id);
  float stoppedAt = alpha;
  RunFrames(w, 6);
  EXPECT_FLOAT_EQ(alpha, stoppedAt);
}

}  // namespace
}  // namespace engine
