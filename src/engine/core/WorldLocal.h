// The one live object of a class per world: scene managers reach each other through a
// static instance(), and a tool may run a second world beside the first (the simulator's
// bot plays candidate volleys on a copy of the field). Each world keeps its own instance;
// instance() answers for the world current on the calling thread.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

/// Access to the instance of T of each world.
template <class T>
class WorldLocal {
 public:
  /// Makes t the instance of its world.
  static void Set(T* t) {
    if (World* w = t->GetWorld()) w->SetLocal<T>(t);
  }
  /// Forgets t if it is the instance of its world.
  static void Clear(T* t) {
    if (World* w = t->GetWorld()) w->ClearLocal<T>(t);
  }
  /// The instance of the current world, or nullptr.
  static T* Get() {
    World* w = World::Current();
    return w ? w->Local<T>() : nullptr;
  }
  /// The instance of a given world, or nullptr.
  static T* Of(const World& world) { return world.Local<T>(); }
};

/// A behaviour that is the instance of its class in its world from its creation to its
/// destruction: the managers of a scene, reached through `instance()`. A class that has more
/// to do on creation or destruction calls these first.
template <class Derived, class Base = Behaviour>
class SceneInstance : public Cloneable<Derived, Base> {
 public:
  using Cloneable<Derived, Base>::Cloneable;
  /// The instance of the current world, or nullptr.
  static Derived* instance() { return WorldLocal<Derived>::Get(); }
  void OnCreate() override { WorldLocal<Derived>::Set(static_cast<Derived*>(this)); }
  void OnDestroy() override { WorldLocal<Derived>::Clear(static_cast<Derived*>(this)); }
};

}  // namespace engine
