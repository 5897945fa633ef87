// Animator: state entry order (first frame, OnStateEnter, hooks, events at 0), a state that
// leaves the components' OnStateEnter out, chaining into the next state, event timing and looping,
// property tracks, scaled and real time, and the guards against missing targets and endless chains.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// The fixed step turns frame counts into times: 30 frames are 0.5 s, 12 are 0.2 s.
constexpr double kDt = 1.0 / 60;

// Logs "enter:<state>@<frame>" and "event:<name>@<frame>".
class Probe : public Cloneable<Probe, Behaviour> {
 public:
  // Without a log the probe still records scaleAtEnter.
  explicit Probe(std::vector<std::string>* log = nullptr) : log_(log) {}
  void OnStateEnter(const std::string& state) override { Add("enter:" + state); }
  void OnAnimationEvent(const std::string& event) override { Add("event:" + event); }
  float scaleAtEnter = -1;  ///< node scale seen by the last OnStateEnter

 private:
  void Add(const std::string& what) {
    // Read inside the callback, so it shows whether the state's first frame was applied before the
    // components were told.
    if (what.starts_with("enter:")) scaleAtEnter = GetNode()->LocalScale().x;
    // The count is 0 until the first RunFrame, so "@0" marks something that happened inside Play
    // itself.
    if (log_) log_->push_back(what + "@" + std::to_string(GetWorld()->Time().frameCount));
  }
  // Not owned, may be null, and must outlive the world. A copy made by Instantiate writes to the
  // same vector, which the default state test relies on.
  std::vector<std::string>* log_;
};

// Plays a state from its own OnCreate, before the animator is enabled.
class PlaysOnCreate : public Cloneable<PlaysOnCreate, Behaviour> {
 public:
  // Needs an Animator on the same node: the lookup's result is used unchecked.
  void OnCreate() override { GetNode()->GetComponent<Animator>()->Play("Open"); }
};

// Makes a two-key ramp from time 0 to duration. An empty target means the animator's own node;
// otherwise it is a path below that node, such as "Panel/Label".
AnimTrack Line(AnimProperty property, float from, float to, float duration,
               std::string target = "") {
  return AnimTrack{std::move(target), property, {{0, from}, {duration, to}}};
}

void Frames(World& w, int n) {
  for (int i = 0; i < n; ++i) w.RunFrame(kDt, InputFrame{});
}

// A node with an animator of the given states and a probe.
struct Rig {
  Node* node;
  Animator* anim;
  Probe* probe;
};
// Builds the controller first, then puts the probe on the node ahead of the animator, so a default
// state entered on enable would already have a listener. The returned pointers belong to the world
// and are good only while it lives.
Rig MakeRig(World& w, std::vector<AnimState> states, std::vector<std::string>* log,
            std::string defaultState = "") {
  auto c = std::make_shared<AnimController>();
  for (auto& s : states) c->Add(std::move(s));
  c->defaultState = std::move(defaultState);
  Node* n = w.SceneRoot().CreateChild("Animated");
  auto* probe = n->AddComponent<Probe>(log);
  auto* anim = n->AddComponent<Animator>(c);
  return {n, anim, probe};
}

TEST(AnimatorTest, EnteringAppliesFirstFrameThenComponentsThenHooksThenStartEvents) {
  std::vector<std::string> log;  // outlives the world, whose teardown still runs hooks
  World w;
  // The values are, in order: name, length in seconds, whether it loops, the next state, tracks
  // and events.
  AnimState open{"Open", 1, false, "", {Line(AnimProperty::Scale, 0.25f, 1, 1)}, {}};
  open.events = {{0, "Begin"}};
  Rig r = MakeRig(w, {open}, &log);
  r.anim->AddEnterHook("Open", [&] { log.push_back("hook:Open"); });
  // Registered for a state that is not entered, so its line must not appear in the log.
  r.anim->AddEnterHook("Other", [&] { log.push_back("hook:Other"); });

  r.anim->Play("Open");
  EXPECT_EQ(log, (std::vector<std::string>{"enter:Open@0", "hook:Open", "event:Begin@0"}));
  // The track's first key is 0.25 while an untouched node has scale 1, so 0.25 here proves the
  // order.
  EXPECT_FLOAT_EQ(r.probe->scaleAtEnter, 0.25f);
  EXPECT_EQ(r.anim->CurrentState(), "Open");
  EXPECT_TRUE(r.anim->IsPlaying("Open"));

  // Unknown names change nothing; playing the current state restarts it.
  Frames(w, 30);
  r.anim->Play("Missing");
  EXPECT_EQ(r.anim->CurrentState(), "Open");
  // 30 frames of a 1 s state give 0.5: the failed Play neither restarted the state nor moved it
  // on.
  EXPECT_NEAR(r.anim->NormalizedTime(), 0.5f, 1e-4);
  r.anim->Play("Open");
  EXPECT_EQ(r.anim->NormalizedTime(), 0.0f);
  // Three entries for each of the two plays of "Open", and none for "Missing".
  EXPECT_EQ(log.size(), 6u);
}

TEST(AnimatorTest, ChainsIntoNextAfterTheEndEvents) {
  std::vector<std::string> log;
  World w;
  // The event sits exactly at the state's length, so it must fire before the chain leaves the
  // state or it would be lost.
  AnimState close{"Closing", 0.5f, false, "PopupClose", {}, {{0.5f, "End"}}};
  AnimState closed{"PopupClose", 0, false, "", {}, {}};
  Rig r = MakeRig(w, {close, closed}, &log);
  r.anim->AddEnterHook("PopupClose", [&] { log.push_back("hook:PopupClose"); });
  r.anim->Play("Closing");
  Frames(w, 29);
  EXPECT_EQ(r.anim->CurrentState(), "Closing");
  Frames(w, 1);  // 30 frames: 0.5 s
  // The end event and the entry into the next state share frame 30; no frame is spent between
  // them.
  EXPECT_EQ(log, (std::vector<std::string>{"enter:Closing@0", "event:End@30", "enter:PopupClose@30",
                                           "hook:PopupClose"}));
  // A zero-length state with no next holds for good; its hooks do not run again.
  Frames(w, 5);
  EXPECT_EQ(log.size(), 4u);
  EXPECT_TRUE(r.anim->IsFinished());
  // A finished state is still the current one but no longer counts as playing, so code that waits
  // for the end can't rely on CurrentState alone.
  EXPECT_FALSE(r.anim->IsPlaying("PopupClose"));
  EXPECT_EQ(r.anim->CurrentState(), "PopupClose");
}

// A state that only plays its motion leaves the components' OnStateEnter out (a popup's
// "PopupClose" that shrinks it away before the state that closes it); the hooks registered
// by name and its events still run.
TEST(AnimatorTest, AStateThatLeavesTheComponentsOutPlaysWithoutTheirEntry) {
  std::vector<std::string> log;
  World w;
  AnimState close{"PopupClose", 0.2f, false, "PopupClosed", {}, {{0.2f, "Shrunk"}}};
  close.notifiesEnter = false;
  AnimState closed{"PopupClosed", 0, false, "", {}, {}};
  Rig r = MakeRig(w, {close, closed}, &log);
  r.anim->AddEnterHook("PopupClose", [&] { log.push_back("hook:PopupClose"); });
  r.anim->Play("PopupClose");
  // Play has run the hook, yet there is no "enter:PopupClose@0" before it.
  EXPECT_EQ(log, (std::vector<std::string>{"hook:PopupClose"}));
  Frames(w, 12);  // 0.2 s
  // "PopupClosed" keeps the default notifiesEnter, so its components are told as usual, in the
  // frame where the 0.2 s run out.
  EXPECT_EQ(log, (std::vector<std::string>{"hook:PopupClose", "event:Shrunk@12",
                                           "enter:PopupClosed@12"}));
}

// The group tracks: the alpha of a CanvasGroup, and whether its buttons act; a node without
// a group is left alone.
TEST(AnimatorTest, GroupTracksFadeAndSwitchTheGroup) {
  World w;
  AnimState fade{"Fade", 0.5f, false, "", {}, {}};
  fade.tracks.push_back(Line(AnimProperty::GroupAlpha, 1, 0, 0.5f));
  // A single key at 0 sets the value on entry and holds it for the whole state.
  fade.tracks.push_back(AnimTrack{"", AnimProperty::GroupInteractable, {{0, 0}}});
  fade.tracks.push_back(Line(AnimProperty::GroupAlpha, 1, 0, 0.5f, "Plain"));
  Rig r = MakeRig(w, {fade}, nullptr);
  // Added after the animator but before Play, so the tracks must find their targets no earlier
  // than on entry.
  auto* group = r.node->AddComponent<CanvasGroup>();
  Node* plain = r.node->CreateChild("Plain");
  r.anim->Play("Fade");
  EXPECT_FALSE(group->interactable);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  Frames(w, 15);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
  Frames(w, 15);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  // A track without a target must not create the missing component either.
  EXPECT_EQ(plain->GetComponent<CanvasGroup>(), nullptr);
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*plain), 0) << "faded with the group above it";
  // The node has no group of its own, so the answer comes from its parent's group, switched off by
  // the track.
  EXPECT_FALSE(CanvasGroup::InteractableAt(*plain));
}

TEST(AnimatorTest, EventsFireOnceOnTheFirstFrameReachingThem) {
  std::vector<std::string> log;
  World w;
  // The expected frame is time × 60 rounded up: 0.11 s is 6.6 frames, so frame 7. 0.05 s falls
  // exactly on frame 3, where a small rounding error in the summed time must not push the event to
  // frame 4.
  struct Case {
    float time;
    int frame;  // 0: on entry, before the first frame
  } cases[] = {{0, 0}, {0.001f, 1}, {0.05f, 3}, {0.1f, 6}, {0.11f, 7}, {0.5f, 30}, {1, 60}};
  AnimState s{"S", 1, false, "", {}, {}};
  for (auto& c : cases) s.events.push_back({c.time, std::to_string(c.time)});
  Rig r = MakeRig(w, {s}, &log);
  r.anim->Play("S");
  // Runs 30 frames past the end, so an event that fired again after the state was over would show
  // up as an extra entry.
  Frames(w, 90);
  // The extra one is the "enter:S" entry, which also shifts the index below by one. ASSERT stops
  // the test here because the loop would read past the end of a shorter log.
  ASSERT_EQ(log.size(), 1 + std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(log[i + 1],
              "event:" + std::to_string(cases[i].time) + "@" + std::to_string(cases[i].frame));
}

TEST(AnimatorTest, LoopingStateRefiresItsEventsEveryPass) {
  std::vector<std::string> log;
  World w;
  // "Never" names no state in the controller; a looping state does not come to an end, so its next
  // is not followed.
  AnimState spin{"Spin", 0.5f, true, "Never", {}, {{0, "Top"}, {0.25f, "Half"}}};
  Rig r = MakeRig(w, {spin}, &log);
  r.anim->Play("Spin");
  // 1.25 s is two and a half passes of 0.5 s. The log shows a single "enter:Spin", so wrapping
  // round fires the events again without entering the state anew.
  Frames(w, 75);
  EXPECT_EQ(
      log, (std::vector<std::string>{"enter:Spin@0", "event:Top@0", "event:Half@15", "event:Top@30",
                                     "event:Half@45", "event:Top@60", "event:Half@75"}));
  EXPECT_TRUE(r.anim->IsPlaying("Spin"));
  // Counted within the current pass: 2.5 passes leave 0.5.
  EXPECT_NEAR(r.anim->NormalizedTime(), 0.5f, 1e-4);
}

TEST(AnimatorTest, TracksInterpolateLinearlyAndHoldTheLastKey) {
  World w;
  Node* n = w.SceneRoot().CreateChild("Popup");
  Node* panel = n->CreateChild("Panel");
  Node* label = panel->CreateChild("Label");
  auto* image = panel->AddComponent<Image>();
  auto* text = label->AddComponent<Text>();
  // Starts off so that the Active track has something to change: at 0.5 s its ramp reads 0.5,
  // which already counts as on. The text track must reach this node as well.
  label->SetActive(false);

  struct Case {
    AnimTrack track;
    float half;  // expected at 0.5 s of a 1 s ramp
    float end;   // expected once the state is over
    // Reads the live value through pointers captured by reference, so the nodes and components
    // must stay alive until the last loop.
    std::function<float()> read;
  };
  std::vector<Case> cases = {
      {Line(AnimProperty::Scale, 0, 2, 1), 1, 2, [&] { return n->LocalScale().y; }},
      {Line(AnimProperty::PositionX, -100, 100, 1, "Panel"), 0, 100,
       [&] { return panel->LocalPosition().x; }},
      {Line(AnimProperty::PositionY, 10, 20, 1, "Panel"), 15, 20,
       [&] { return panel->LocalPosition().y; }},
      {Line(AnimProperty::Rotation, 0, 90, 1, "Panel"), 45, 90,
       [&] { return panel->LocalRotation(); }},
      {Line(AnimProperty::ImageAlpha, 0, 1, 1, "Panel"), 0.5f, 1, [&] { return image->color.a; }},
      {Line(AnimProperty::ImageColorG, 1, 0, 1, "Panel"), 0.5f, 0, [&] { return image->color.g; }},
      {Line(AnimProperty::ImageFill, 0, 0.5f, 1, "Panel"), 0.25f, 0.5f,
       [&] { return image->fillAmount; }},
      {Line(AnimProperty::TextAlpha, 1, 0, 1, "Panel/Label"), 0.5f, 0,
       [&] { return text->color.a; }},
      {Line(AnimProperty::Active, 0, 1, 1, "Panel/Label"), 1, 1,
       [&] { return label->ActiveSelf() ? 1.0f : 0.0f; }},
  };
  auto c = std::make_shared<AnimController>();
  // Half a second longer than the 1 s ramps, so the end values are checked after a stretch in
  // which the tracks have no more keys.
  AnimState open{"Open", 1.5f, false, "", {}, {}};
  for (auto& k : cases) open.tracks.push_back(k.track);
  c->Add(open);
  auto* anim = n->AddComponent<Animator>(c);
  anim->Play("Open");
  Frames(w, 30);
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_NEAR(cases[i].read(), cases[i].half, 1e-3) << i;
  // 30 + 60 frames make 1.5 s, exactly the state's length.
  Frames(w, 60);
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_NEAR(cases[i].read(), cases[i].end, 1e-5) << i;
  EXPECT_TRUE(anim->IsFinished());
  EXPECT_FLOAT_EQ(anim->NormalizedTime(), 1);
}

TEST(AnimatorTest, MissingTargetsAreIgnored) {
  World w;
  Node* n = w.SceneRoot().CreateChild("Popup");
  n->CreateChild("Panel");  // no image on it
  auto c = std::make_shared<AnimController>();
  // The first four tracks lack, in turn, the node, the image, the text and the keys. The valid one
  // comes last, so stopping at the first bad track would fail the test.
  c->Add({"Open",
          1,
          false,
          "",
          {Line(AnimProperty::Scale, 0, 1, 1, "Nope/Child"),
           Line(AnimProperty::ImageAlpha, 0, 1, 1, "Panel"),
           Line(AnimProperty::TextAlpha, 0, 1, 1),
           {"", AnimProperty::Rotation, {}},  // no keys
           Line(AnimProperty::PositionX, 0, 10, 1)},
          {}});
  auto* anim = n->AddComponent<Animator>(c);
  anim->Play("Open");
  Frames(w, 60);
  EXPECT_NEAR(n->LocalPosition().x, 10, 1e-4);  // the valid track still plays
  // A path that leads nowhere must not fall back to the animator's own node, whose scale would
  // then have been driven from 0.
  EXPECT_EQ(n->LocalScale(), (Vec2{1, 1}));
  EXPECT_EQ(n->LocalRotation(), 0);
}

TEST(AnimatorTest, UnscaledAnimatorsRunWhileTheGameIsPaused) {
  World w;
  auto c = std::make_shared<AnimController>();
  c->Add({"Open", 1, false, "", {}, {}});
  // Both animators share one controller, so the time played must be kept in each animator and not
  // in the states.
  auto* scaled = w.SceneRoot().CreateChild("Game")->AddComponent<Animator>(c);
  auto* unscaled = w.SceneRoot().CreateChild("Popup")->AddComponent<Animator>(c);
  unscaled->useUnscaledTime = true;
  scaled->Play("Open");
  unscaled->Play("Open");
  w.SetTimeScale(0);
  Frames(w, 30);
  EXPECT_EQ(scaled->NormalizedTime(), 0);
  EXPECT_NEAR(unscaled->NormalizedTime(), 0.5f, 1e-4);
  w.SetTimeScale(2);
  // The animator's own speed multiplies the game's time scale; it doesn't replace it.
  scaled->SetSpeed(0.5f);
  Frames(w, 30);
  EXPECT_NEAR(scaled->NormalizedTime(), 0.5f, 1e-4);  // 2 × 0.5 × 0.5 s
}

TEST(AnimatorTest, ZeroLengthStatesChainInOrderWithinOneFrame) {
  std::vector<std::string> log;
  World w;
  Rig r = MakeRig(w,
                  {{"A", 0, false, "B", {}, {{0, "a"}}},
                   {"B", 0, false, "C", {}, {}},
                   {"C", 1, false, "", {Line(AnimProperty::Scale, 3, 4, 1)}, {}}},
                  &log);
  r.anim->Play("A");
  // Play enters "A" alone. The zero-length states are left during the next frame's update, which
  // is why "B" and "C" are entered at frame 1.
  Frames(w, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"enter:A@0", "event:a@0", "enter:B@1", "enter:C@1"}));
  // The time left over after the chain is carried into the last state.
  EXPECT_NEAR(r.anim->StateTime(), kDt, 1e-6);
}

TEST(AnimatorTest, EndlessChainsAreCappedPerFrame) {
  std::vector<std::string> log;
  World w;
  Rig r = MakeRig(w, {{"X", 0, false, "Y", {}, {}}, {"Y", 0, false, "X", {}, {}}}, &log);
  r.anim->Play("X");
  Frames(w, 2);  // must return
  // More than two entries over two frames also shows that a chain runs on within a frame instead
  // of taking one step per frame.
  EXPECT_GT(log.size(), 2u);
  // One entry from Play itself, then at most 32 state changes in each of the two frames: 65 in
  // all.
  EXPECT_LE(log.size(), 1u + 2 * 32);

  // A hook that replays its own state stops at the nesting cap instead of recursing on.
  int entries = 0;
  Rig again = MakeRig(w, {{"Loop", 1, false, "", {}, {}}}, nullptr);
  again.anim->AddEnterHook("Loop", [&] {
    ++entries;
    again.anim->Play("Loop");
  });
  again.anim->Play("Loop");
  // Each Play runs the hook, which calls Play again one level deeper; after 32 hook calls the next
  // Play goes no further, and every call returns with "Loop" still current.
  EXPECT_EQ(entries, 32);
  EXPECT_EQ(again.anim->CurrentState(), "Loop");
}

TEST(AnimatorTest, PlayFromAHookTakesOverAndDropsTheOldStatesCallbacks) {
  std::vector<std::string> log;
  World w;
  Rig r = MakeRig(w, {{"Ready", 1, false, "", {}, {{0, "ready"}}}, {"Jump", 1, false, "", {}, {}}},
                  &log);
  // Registered first, so it changes the state before the second hook has its turn. The entry into
  // "Jump" runs nested inside the entry into "Ready".
  r.anim->AddEnterHook("Ready", [&] { r.anim->Play("Jump"); });
  r.anim->AddEnterHook("Ready", [&] { log.push_back("late hook"); });
  r.anim->Play("Ready");
  // Neither "late hook" nor the "ready" event at 0 appears: what was still due for the old state
  // is dropped once another has taken over.
  EXPECT_EQ(log, (std::vector<std::string>{"enter:Ready@0", "enter:Jump@0"}));
  EXPECT_EQ(r.anim->CurrentState(), "Jump");
}

TEST(AnimatorTest, DefaultStateStartsOnEnableUnlessAStateWasPlayed) {
  std::vector<std::string> log;
  World w;
  auto c = std::make_shared<AnimController>();
  c->Add({"Idle", 1, true, "", {}, {}});
  c->Add({"Open", 1, false, "", {}, {}});
  c->defaultState = "Idle";

  // The template is not part of the world, so its own animator does not start; the one entry
  // logged comes from the copy.
  Node templ("Button");
  templ.AddComponent<Probe>(&log);
  templ.AddComponent<Animator>(c)->AddEnterHook("Idle", [&] { log.push_back("template hook"); });
  Node* a = Instantiate(templ, &w.SceneRoot());
  EXPECT_EQ(a->GetComponent<Animator>()->CurrentState(), "Idle");
  EXPECT_EQ(log, (std::vector<std::string>{"enter:Idle@0"}));  // hooks are not copied

  Node popupTempl("Popup");
  popupTempl.AddComponent<Animator>(c);
  popupTempl.AddComponent<PlaysOnCreate>();
  Node* b = Instantiate(popupTempl, &w.SceneRoot());
  // OnCreate played "Open" before the animator was enabled, and enabling it must not replace that
  // with the default "Idle".
  EXPECT_EQ(b->GetComponent<Animator>()->CurrentState(), "Open");

  // The state is kept while the node is off.
  a->GetComponent<Animator>()->Play("Open");
  // Switching the node back on enables the animator a second time, which must not bring the
  // default state back.
  a->SetActive(false);
  a->SetActive(true);
  EXPECT_EQ(a->GetComponent<Animator>()->CurrentState(), "Open");
}

TEST(AnimatorTest, HooksWithADestroyedOwnerAreSkipped) {
  World w;
  int calls = 0;
  Rig r = MakeRig(w, {{"Open", 1, false, "", {}, {}}}, nullptr);
  Node* owner = w.SceneRoot().CreateChild("Owner");
  // The last argument ties the hook to a component on another node; the hook is skipped once that
  // owner is gone.
  r.anim->AddEnterHook(
      "Open", [&] { ++calls; }, owner->AddComponent<Probe>());
  r.anim->Play("Open");
  owner->Destroy();
  // Lets a frame pass after Destroy, so the owner is gone before the second Play.
  Frames(w, 1);
  r.anim->Play("Open");
  // The one call came from the first Play, while the owner still existed.
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
