// Long-lived service objects: one live instance per class and world, created on first use
// on a node that survives scene changes. A second copy brought in by a scene removes itself.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace app {

/// Builders of the singletons' templates ("KestoSingleton/{name}"); a class without one
/// gets an empty node carrying just its behaviour. Content registers them once at start-up,
/// for every world alike.
class SingletonTemplates {
 public:
  using Builder = std::function<std::unique_ptr<engine::Node>()>;
  static void Register(const std::string& className, Builder builder) {
    Map()[className] = std::move(builder);
  }
  static std::unique_ptr<engine::Node> Build(const std::string& className) {
    auto it = Map().find(className);
    return it == Map().end() ? nullptr : it->second();
  }

 private:
  static std::map<std::string, Builder>& Map() {
    static std::map<std::string, Builder> m;
    return m;
  }
};

/// Base of a singleton behaviour T; T names itself with static constexpr kClassName.
template <class T>
class KestoSingleton : public engine::Behaviour {
 public:
  /// The live instance of the current world, created when there is none: one already in
  /// the tree becomes it, else one is built from its template "KestoSingleton/{name}", else
  /// an empty node named after the class carries it. It survives scene changes.
  static T& Instance() {
    if (T* live = Live()) return *live;
    engine::World* world = engine::World::Current();
    if (T* found = FindIn(*world)) {
      world->SetLocal<T>(found);
      found->GetNode()->MarkPersistent();
      return *found;
    }
    // A template carrying the behaviour, else an empty node named after the class.
    std::unique_ptr<engine::Node> node = SingletonTemplates::Build(T::kClassName);
    if (!node || !node->template GetComponent<T>()) {
      node = std::make_unique<engine::Node>(T::kClassName);
      node->template AddComponent<T>();
    }
    engine::Node* placed = world->PersistentRoot().AddChild(std::move(node));
    T* t = placed->template GetComponent<T>();
    world->SetLocal<T>(t);
    return *t;
  }
  /// The current world's instance if one is live (not destroyed), else nullptr.
  static T* Live() {
    engine::World* world = engine::World::Current();
    return world ? LiveIn(*world) : nullptr;
  }
  /// A world's instance if one is live, else nullptr.
  static T* LiveIn(const engine::World& world) {
    // One instance per live world: a tool may run a second world beside the first.
    T* t = world.Local<T>();
    return (t && !t->IsDestroyed() && !t->GetNode()->IsDestroyed()) ? t : nullptr;
  }
  /// Forces creation at a chosen moment.
  void Touch() {}

  /// A live T already in the world's tree (the scene's or the persistent one), or nullptr.
  static T* FindIn(const engine::World& world) {
    for (const engine::Node* root : {&world.SceneRoot(), &world.PersistentRoot()}) {
      std::vector<T*> found;
      root->template GetComponentsInChildren<T>(found, true);
      for (T* t : found)
        if (!t->GetNode()->IsDestroyed()) return t;
    }
    return nullptr;
  }

  void OnCreate() override {
    engine::World* world = GetWorld();
    T* live = LiveIn(*world);
    if (live && live != this) {
      GetNode()->Destroy();  // a duplicate brought in by a scene
      return;
    }
    world->SetLocal<T>(static_cast<T*>(this));
    GetNode()->MarkPersistent();
  }
  void OnDestroy() override {
    if (engine::World* world = GetWorld()) world->ClearLocal<T>(static_cast<T*>(this));
  }
};

}  // namespace app
