// Plays the states of an animation controller on a node: property tracks move and tint the
// node and its children, events placed on a state call OnAnimationEvent on the node's
// components, and entering a state calls OnStateEnter on them and then the hooks registered
// for that state (popups close this way when their closing state is reached).
//
// Timing, in animation seconds (the frame's scaled or real delta × speed):
//  - Play(name) enters the state at once: its first frame is applied, then OnStateEnter on
//    every component of the node (unless the state leaves them out: notifiesEnter), then
//    the state's entry hooks, then its events at time 0.
//  - Each Update advances the time; an event fires on the first update whose time reaches
//    it (within 1e-5 s, so sums of frame times landing on it count), once per pass.
//  - A pass ends on the first update whose time reaches the duration: the last frame is
//    applied and the remaining events fire; a looping state starts its next pass (its events
//    fire again), otherwise `next` is entered with the time left over, or the last frame is
//    held when there is no next state.
//  - At most 32 state changes and loop passes happen in one update (chains of zero-length
//    states cannot hang a frame); the rest waits for the next update.
//  - When a callback enters another state (Play from a hook), the old state's remaining
//    callbacks are dropped: callbacks always see CurrentState() as the state they are about.
//    When a callback switches the animator off (deactivates its node), it stops where it is
//    and goes on from there once enabled again; the state is kept while disabled.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimController.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class CanvasGroup;
class Image;
class Text;

/// The animation state machine of a node.
class Animator : public Cloneable<Animator> {
 public:
  Animator() = default;
  /// An animator playing this controller (its default state is entered when enabled).
  explicit Animator(std::shared_ptr<const AnimController> controller);
  /// Copies the controller and settings; the copy has no state yet and no hooks.
  Animator(const Animator& o);

  /// Advance with the frame's real time, so animations run while the time scale is 0.
  bool useUnscaledTime = false;

  /// Replaces the controller; the default state is entered at once if the animator is live.
  void SetController(std::shared_ptr<const AnimController> controller);
  const std::shared_ptr<const AnimController>& Controller() const { return controller_; }

  /// Enters a state from its start (also the current one); unknown names are ignored.
  void Play(std::string_view name);
  /// Name of the current state, "" before any state was entered.
  const std::string& CurrentState() const;
  /// The current state is `name` and it still runs (loops, or has not reached its end).
  bool IsPlaying(std::string_view name) const;
  /// The current state reached its end and holds its last frame.
  bool IsFinished() const { return finished_; }
  /// Nothing more will change by itself: no state yet, the state finished, or it loops.
  bool Settled() const;
  /// Time within the current pass over the duration, 0..1 (1 for a zero-length state).
  float NormalizedTime() const;
  /// Seconds into the current pass.
  float StateTime() const { return static_cast<float>(time_); }

  /// Multiplies the time the animator advances by (0 freezes it; negative counts as 0).
  void SetSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; }
  float Speed() const { return speed_; }

  /// Runs fn each time the state `state` is entered, after the components' OnStateEnter.
  /// With an owner, the hook is skipped once the owner is destroyed.
  void AddEnterHook(std::string state, std::function<void()> fn, Component* owner = nullptr);

  void OnEnable() override;
  void Update() override;

 private:
  struct Hook {
    std::string state;
    std::function<void()> fn;
    Handle<Component> owner;
    bool hasOwner = false;
  };
  // A track of the current state resolved to the objects it writes.
  struct Binding {
    size_t track = 0;
    Handle<Node> node;
    Handle<Image> image;
    Handle<Text> text;
    Handle<CanvasGroup> group;
  };

  void Advance(double dt);
  void EnterDefault();
  bool Enter(int index);
  void Bind();
  void ApplyPose(double t);
  bool NotifyEnter(uint64_t gen);
  bool FireEvents(double upTo, uint64_t gen);
  bool StillCurrent(uint64_t gen) const { return generation_ == gen && Life().Alive(); }

  std::shared_ptr<const AnimController> controller_;
  float speed_ = 1;
  int state_ = -1;           ///< index into the controller, -1 = none
  double time_ = 0;          ///< seconds into the current pass
  size_t nextEvent_ = 0;     ///< first event of the pass not fired yet
  bool finished_ = false;    ///< holding the last frame
  uint64_t generation_ = 0;  ///< bumped on every state entry; stale callbacks compare it
  int depth_ = 0;            ///< state entries nested inside entry callbacks
  std::vector<Binding> bindings_;
  std::vector<std::unique_ptr<Hook>> hooks_;  ///< boxed: a hook may add hooks while it runs
};

}  // namespace engine
