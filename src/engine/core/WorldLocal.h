// The one live object of a class per world: scene managers reach each other through a
// static instance(), and a tool may run a second world beside the first (the simulator's
// bot plays candidate volleys on a copy of the field). Each world sees its own instance.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace engine {

/// Holds the instance of T of every live world.
template <class T>
class WorldLocal {
 public:
  /// Makes t the instance of its world.
  void Set(T* t) {
    Prune();
    World* w = t->GetWorld();
    std::erase_if(entries_, [&](auto& h) { return h->GetWorld() == w; });
    entries_.push_back(Handle<T>(t));
  }
  /// Forgets t if it is an instance.
  void Clear(T* t) {
    std::erase_if(entries_, [&](auto& h) { return !h || h.Get() == t; });
  }
  /// The instance of the current world, or nullptr.
  T* Get() {
    World* w = World::Current();
    for (auto& h : entries_)
      if (T* t = h.Get(); t && t->GetWorld() == w) return t;
    return nullptr;
  }

 private:
  void Prune() {
    std::erase_if(entries_, [](auto& h) { return !h; });
  }
  std::vector<Handle<T>> entries_;
};

}  // namespace engine
