/*
 * Runs one state at a time from a shared controller. Entering a state resolves its tracks to nodes
 * and components, applies the first frame and then runs the callbacks; each update moves the time
 * on, writes the pose and fires the events that were reached. Callbacks may enter another state or
 * swap the controller, so each state entry takes a new generation number, and the callback loops
 * stop once theirs is out of date. The track and event indices kept here are valid only for the
 * current state of the current controller.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Frame times are sums of rounded fractions: a time within this of a mark has reached it.
constexpr double kEps = 1e-5;
// State changes and loop passes allowed in one update, and nested entries from callbacks.
constexpr int kMaxSteps = 32;

// CurrentState returns a reference, so the empty name needs storage that outlives the call.
const std::string& NoState() {
  static const std::string none;
  return none;
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimController> controller)
    : controller_(std::move(controller)) {}

Animator::Animator(const Animator& o)
    : Cloneable<Animator>(o),
      useUnscaledTime(o.useUnscaledTime),
      controller_(o.controller_),
      speed_(o.speed_) {}

void Animator::SetController(std::shared_ptr<const AnimController> controller) {
  controller_ = std::move(controller);
  ++generation_;  // callbacks of the old controller's state stop here
  state_ = -1;
  time_ = 0;
  finished_ = false;
  // Bindings hold track indices of the old controller's state and must not be used with the new
  // one.
  bindings_.clear();
  if (GetWorld() && IsActiveAndEnabled()) EnterDefault();
}

void Animator::Play(std::string_view name) {
  if (!controller_) return;
  int index = controller_->Find(name);
  if (index >= 0) Enter(index);
}

const std::string& Animator::CurrentState() const {
  return state_ >= 0 ? controller_->State(state_).name : NoState();
}

bool Animator::IsPlaying(std::string_view name) const {
  return state_ >= 0 && !finished_ && controller_->State(state_).name == name;
}

bool Animator::Settled() const {
  return state_ < 0 || finished_ || controller_->State(state_).loop;
}

float Animator::NormalizedTime() const {
  if (state_ < 0) return 0;
  double d = controller_->State(state_).duration;
  if (d <= 0) return 1;
  return static_cast<float>(std::clamp(time_ / d, 0.0, 1.0));
}

void Animator::AddEnterHook(std::string state, std::function<void()> fn, Component* owner) {
  auto hook = std::make_unique<Hook>();
  hook->state = std::move(state);
  hook->fn = std::move(fn);
  hook->owner.Reset(owner);
  // Kept apart from the handle, which is empty both for a hook without an owner and for one whose
  // owner is gone.
  hook->hasOwner = owner != nullptr;
  hooks_.push_back(std::move(hook));
}

void Animator::OnEnable() {
  // The state is kept while disabled; only an animator that never played starts by itself.
  if (state_ < 0) EnterDefault();
}

void Animator::EnterDefault() {
  if (!controller_ || controller_->defaultState.empty()) return;
  int index = controller_->Find(controller_->defaultState);
  if (index >= 0) Enter(index);
}

void Animator::Update() {
  const FrameTime& t = GetWorld()->Time();
  Advance((useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime) * speed_);
}

// Moves the state on by dt, going round the loop once for each pass that ends within it. The time
// beyond a pass is carried into the next pass or state, so no time is lost at the joins.
void Animator::Advance(double dt) {
  if (state_ < 0 || finished_) return;
  auto keep = controller_;  // a callback may swap the controller out from under us
  uint64_t gen = generation_;
  // A zero step still goes on when the time already stands at the end, so a change put off by the
  // step cap happens even while time is frozen.
  if (dt <= 0 && time_ + kEps < controller_->State(state_).duration) return;
  time_ += std::max(dt, 0.0);
  for (int steps = 0;;) {
    const AnimState& s = controller_->State(state_);
    double end = s.duration;
    if (time_ + kEps < end) {
      ApplyPose(time_);
      FireEvents(time_, gen);
      return;
    }
    // The pass is over: its last frame and its remaining events come first.
    ApplyPose(end);
    // Infinity also takes in events placed after the duration, which the time of a pass would not
    // reach.
    if (!FireEvents(std::numeric_limits<double>::infinity(), gen)) return;
    if (!IsActiveAndEnabled()) return;  // switched off by a callback: resume when enabled
    double left = std::max(0.0, time_ - end);
    if (s.loop) {
      if (end <= 0) {
        finished_ = true;  // a zero-length loop holds its only frame
        return;
      }
      // With a 0.5 s loop and a step of 20.2 s, 32 restarts leave 4.2 s; the pass that ends then
      // leaves 3.7 s, and the remainder puts the time at 0.2 s.
      if (++steps > kMaxSteps) {
        // Drop whole passes beyond the cap; the events inside them are skipped.
        time_ = std::fmod(left, end);
        nextEvent_ = 0;
        // Moves the cursor past the events up to the landing time, so only the later ones of this
        // pass still fire.
        while (nextEvent_ < s.events.size() && s.events[nextEvent_].time <= time_ + kEps)
          ++nextEvent_;
        ApplyPose(time_);
        return;
      }
      time_ = left;
      nextEvent_ = 0;
      if (!FireEvents(0, gen)) return;
      continue;
    }
    int next = controller_->Next(state_);
    if (next < 0) {
      // Cuts off the overshoot, so StateTime reports the duration while the last frame is held.
      time_ = end;
      finished_ = true;
      return;
    }
    if (++steps > kMaxSteps) {
      time_ = end;  // the change to `next` happens on the next update
      return;
    }
    // A false result means the entry was refused or a callback replaced the state; writing the
    // leftover time then would shift a state it does not belong to.
    if (!Enter(next) || !IsActiveAndEnabled()) return;
    // Enter took a new generation; with the old number the next FireEvents would stop after its
    // first callback.
    gen = generation_;
    // If a 0.3 s state is left at 0.35 s, the next one starts at 0.05 s.
    time_ = left;
    // Enter has already shown the first frame and fired the events at 0. A zero-length state goes
    // round again instead, so that it ends in this same update.
    if (left <= 0 && controller_->State(state_).duration > 0) return;
  }
}

// Starts a state and returns true only if it is still the current one after its callbacks. A hook
// that plays its own state would recurse without end, so entries nested 32 deep are refused and
// leave the current state as it is.
bool Animator::Enter(int index) {
  if (depth_ >= kMaxSteps) {
    std::string where = GetNode() ? GetNode()->Name() : std::string("?");
    log::Error("Animator on '" + where + "': states entered from their own hooks too many " +
               "times; ignoring '" + controller_->State(index).name + "'");
    return false;
  }
  // Holds the controller alive while callbacks run, since they may replace it and the loops below
  // keep references into it.
  auto keep = controller_;
  uint64_t gen = ++generation_;
  state_ = index;
  time_ = 0;
  nextEvent_ = 0;
  finished_ = false;
  // Needs the new state_, and must come before the pose, which is written through the bindings.
  Bind();
  ApplyPose(0);
  ++depth_;
  bool current = NotifyEnter(gen) && FireEvents(0, gen);
  --depth_;
  return current;
}

// Looks up targets once per entry, so a child added later is not driven until a state is entered
// again. Tracks without keys, or whose node or component is not found, are left out.
void Animator::Bind() {
  bindings_.clear();
  Node* self = GetNode();
  if (!self) return;
  const auto& tracks = controller_->State(state_).tracks;
  for (size_t i = 0; i < tracks.size(); ++i) {
    const AnimTrack& track = tracks[i];
    if (track.keys.empty()) continue;
    Node* n = track.target.empty() ? self : self->FindPath(track.target);
    if (!n) continue;
    Binding b;
    b.track = i;
    b.node.Reset(n);
    if (IsImageProperty(track.property)) {
      auto* image = n->GetComponent<Image>();
      if (!image) continue;
      b.image.Reset(image);
    } else if (IsTextProperty(track.property)) {
      auto* text = n->GetComponent<Text>();
      if (!text) continue;
      b.text.Reset(text);
    } else if (IsGroupProperty(track.property)) {
      auto* group = n->GetComponent<CanvasGroup>();
      if (!group) continue;
      b.group.Reset(group);
    }
    bindings_.push_back(std::move(b));
  }
}

void Animator::ApplyPose(double t) {
  const auto& tracks = controller_->State(state_).tracks;
  float ft = static_cast<float>(t);
  for (const Binding& b : bindings_) {
    Node* n = b.node.Get();
    // Handles are tested on every pose, because a target may be destroyed while the state plays.
    if (!n) continue;
    const AnimTrack& track = tracks[b.track];
    float v = SampleTrack(track, ft);
    Image* image = b.image.Get();
    Text* text = b.text.Get();
    CanvasGroup* group = b.group.Get();
    if ((IsImageProperty(track.property) && !image) || (IsTextProperty(track.property) && !text) ||
        (IsGroupProperty(track.property) && !group))
      continue;
    switch (track.property) {
      case AnimProperty::PositionX: {
        Vec3 p = n->LocalPosition();
        // The other axes are read back from the node, so separate X and Y tracks can drive it
        // together.
        n->SetLocalPosition(Vec3{v, p.y, p.z});
        break;
      }
      case AnimProperty::PositionY: {
        Vec3 p = n->LocalPosition();
        n->SetLocalPosition(Vec3{p.x, v, p.z});
        break;
      }
      case AnimProperty::ScaleX:
        n->SetLocalScale(Vec2{v, n->LocalScale().y});
        break;
      case AnimProperty::ScaleY:
        n->SetLocalScale(Vec2{n->LocalScale().x, v});
        break;
      case AnimProperty::Scale:
        n->SetLocalScale(Vec2{v, v});
        break;
      case AnimProperty::Rotation:
        n->SetLocalRotation(v);
        break;
      case AnimProperty::Active:
        n->SetActive(v >= 0.5f);
        break;
      case AnimProperty::ImageAlpha:
        image->color.a = v;
        break;
      case AnimProperty::ImageColorR:
        image->color.r = v;
        break;
      case AnimProperty::ImageColorG:
        image->color.g = v;
        break;
      case AnimProperty::ImageColorB:
        image->color.b = v;
        break;
      case AnimProperty::ImageFill:
        image->fillAmount = v;
        break;
      case AnimProperty::ImageEnabled:
        image->SetEnabled(v >= 0.5f);
        break;
      case AnimProperty::TextAlpha:
        text->color.a = v;
        break;
      case AnimProperty::TextColorR:
        text->color.r = v;
        break;
      case AnimProperty::TextColorG:
        text->color.g = v;
        break;
      case AnimProperty::TextColorB:
        text->color.b = v;
        break;
      case AnimProperty::GroupAlpha:
        group->alpha = v;
        break;
      case AnimProperty::GroupInteractable:
        group->interactable = v >= 0.5f;
        break;
    }
  }
}

// Tells the components first and the hooks second. Returns false as soon as a callback has made
// this entry out of date, and the callers then leave the state alone.
bool Animator::NotifyEnter(uint64_t gen) {
  const std::string& name = controller_->State(state_).name;
  Node* self = GetNode();
  if (self && controller_->State(state_).notifiesEnter) {
    // Indexed: a callback may add components to the node.
    for (size_t i = 0; i < self->Components().size(); ++i) {
      Component* c = self->Components()[i].get();
      if (c->IsDestroyed()) continue;
      c->OnStateEnter(name);
      if (!StillCurrent(gen)) return false;
    }
  }
  // The size is read again each round, so a hook added here for this same state still runs in this
  // entry.
  for (size_t i = 0; i < hooks_.size(); ++i) {
    Hook& h = *hooks_[i];
    if (h.state != name || (h.hasOwner && !h.owner)) continue;
    h.fn();
    if (!StillCurrent(gen)) return false;
  }
  return true;
}

// Fires the events from the cursor up to the given time, inclusive. With the tolerance, an event
// at 0.5 s fires at 0.499995 s.
bool Animator::FireEvents(double upTo, uint64_t gen) {
  const auto& events = controller_->State(state_).events;
  Node* self = GetNode();
  while (nextEvent_ < events.size() && events[nextEvent_].time <= upTo + kEps) {
    // The cursor moves before the calls, so an event is not repeated if a callback cuts the loop
    // short.
    const std::string& name = events[nextEvent_++].name;
    if (!self) continue;
    for (size_t i = 0; i < self->Components().size(); ++i) {
      Component* c = self->Components()[i].get();
      if (c->IsDestroyed()) continue;
      c->OnAnimationEvent(name);
      if (!StillCurrent(gen)) return false;
    }
  }
  return true;
}

}  // namespace engine
