// How game code finds its world: the world each thread talks to (made current by a frame or
// a scope), and the slot number of each class with an instance or extension in every world.
// Kept apart from the world itself so that a reader that only looks a world up (the fuzzed
// readers) does not need the whole tree.
#include <atomic>
#include <cstddef>

#include "engine/core/World.h"

namespace engine {
namespace {
// The world game code on this thread talks to (see World::Current).
thread_local World* t_current = nullptr;
}  // namespace

size_t detail::NextWorldSlot() {
  static std::atomic<size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void detail::AdoptIfNoneCurrent(World& world) {
  if (!t_current) t_current = &world;
}

void detail::ForgetIfCurrent(World& world) {
  if (t_current == &world) t_current = nullptr;
}

World* World::Current() {
  return t_current;
}

World::Scope::Scope(World& world) : previous_(t_current) {
  t_current = &world;
}

World::Scope::~Scope() {
  t_current = previous_;
}

}  // namespace engine
