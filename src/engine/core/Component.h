// Components attach to nodes: built-in ones (images, texts, buttons, animators, colliders)
// and the game's behaviours. The tree calls the lifecycle hooks in this order:
//   OnCreate  - once, when the component joins a live tree (even if its node is inactive)
//   OnEnable  - each time it becomes active (node active in hierarchy and component enabled)
//   Start     - once, before its first Update
//   Update    - every frame while active
//   OnDisable - each time it stops being active (also before OnDestroy)
//   OnDestroy - once, when it is finally destroyed
// Components of templates (nodes outside a live tree) receive no hooks.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/seq/Sequence.h"
#include "engine/seq/SequenceRunner.h"

namespace engine {

class Node;
class World;

/// Base of everything that attaches to a node.
class Component {
 public:
  virtual ~Component() = default;

  /// The node this component is attached to.
  Node* GetNode() const { return node_; }
  /// The live tree this component belongs to, or nullptr for a template.
  World* GetWorld() const;

  /// Enabled flag of the component itself (Unity's "enabled").
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// True when the component is enabled and its node is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  /// A deep copy for template instantiation; references to other nodes are not remapped
  /// (behaviours look their children up by name in OnCreate).
  virtual std::unique_ptr<Component> Clone() const = 0;

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  /// Called by the node's animator when it enters a state (state-entry hooks).
  virtual void OnStateEnter(const std::string& /*state*/) {}
  /// Called by the node's animator for an event placed on a clip.
  virtual void OnAnimationEvent(const std::string& /*event*/) {}

  /// Whether this component wants Update calls (built-ins that never tick say no). Asked once,
  /// when the component is attached: the answer must not change.
  virtual bool WantsUpdate() const { return true; }
  /// Whether this is a rectangle layout (asked of every component every frame: a virtual
  /// answer costs less than comparing type names).
  virtual bool IsRectLayout() const { return false; }

  const LifeToken& Life() const { return life_; }
  bool IsDestroyed() const { return destroyed_; }
  bool Started() const { return started_; }

 protected:
  Component() = default;
  Component(const Component& o) : enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;

 private:
  friend class Node;
  friend class World;
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool activeState_ = false;  ///< last active state reported through OnEnable/OnDisable
  bool destroyed_ = false;
  bool wantsUpdate_ = true;  ///< WantsUpdate() as answered when the component was attached
  LifeToken life_;
};

/// Helper: gives a component class a Clone() made from its copy constructor.
template <class Derived, class Base = Component>
class Cloneable : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

/// A behaviour: the game's scripts (`...Script`, `...Manager`, `...Popup`) derive from it.
class Behaviour : public Component {
 public:
  /// Name of the behaviour class, used by tools and logs.
  virtual const char* TypeName() const { return "Behaviour"; }

  /// Starts a timed sequence owned by this behaviour (it stops when the node is inactive
  /// or destroyed). It runs at once up to its first wait.
  SequenceId StartSequence(Sequence seq);
  /// Stops a sequence of this behaviour and clears the id.
  void StopSequence(SequenceId& id);
  bool IsSequenceRunning(SequenceId id) const;
};

}  // namespace engine
