// Queries must not allocate once the caller's output vector has room: a thousand balls sweep
// every frame. Counts calls to the global operator new while the queries run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/physics/CollisionWorld.h"

namespace {

std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};
// Called through pointers, so the compiler cannot pair an inlined free with a builtin new.
void* (*volatile gMalloc)(std::size_t) = std::malloc;
void (*volatile gFree)(void*) = std::free;

}  // namespace

void* operator new(std::size_t size) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
  if (void* p = gMalloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  gFree(p);
}
void operator delete(void* p, std::size_t) noexcept {
  gFree(p);
}

namespace engine {
namespace {

TEST(CollisionWorldAllocation, QueriesDoNotAllocate) {
  CollisionWorld world;
  world.Add(BoxShape{{-367.5f, 0}, {10, 1000}}, 1);  // outside the grid
  for (int column = -5; column <= 5; ++column) {
    for (int row = -8; row <= 5; ++row) {
      world.Add(BoxShape{{column * 65.0f, row * 65.0f}, {32.5f, 32.5f}}, 1);
    }
  }
  std::vector<SweepHit> hits;
  hits.reserve(64);
  std::vector<ColliderId> ids;
  ids.reserve(64);
  gAllocations = 0;
  gCounting = true;
  for (int i = 0; i < 200; ++i) {
    const SweepQuery q{{-340.0f + i * 3.0f, -500.0f + i * 4.0f}, 12, {1, 1}, 90, 1};
    hits.clear();
    world.SweepAll(q, hits);
    (void)world.SweepNearest(q);
    ids.clear();
    world.OverlapPoint(q.origin, 1, ids);
    world.OverlapCircle(q.origin, 12, 1, ids);
  }
  gCounting = false;
  EXPECT_EQ(gAllocations.load(), 0);
  EXPECT_FALSE(hits.empty());
}

}  // namespace
}  // namespace engine
