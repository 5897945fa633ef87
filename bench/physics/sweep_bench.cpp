// Cost of the per-frame ball sweeps: 1,000 circle sweeps (radius 12, 30 or 75 units long, the
// length of a frame's step at normal and at higher speeds) from random points of the field
// against a full field of 150 block and triangle colliders plus the four walls. The
// "per_sweep" counter is the time of one sweep. Starts clear of every collider are where balls
// really are; random starts mostly begin inside a block. A run without the grid (every collider
// tested by every sweep) shows what the broad phase saves; a slide of every collider shows the cost
// of moving blocks.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/math/Random.h"
#include "engine/physics/CollisionWorld.h"

namespace {

using engine::BoxShape;
using engine::ColliderId;
using engine::CollisionWorld;
using engine::GridConfig;
using engine::Random;
using engine::RightTriangleShape;
using engine::Shape;
using engine::SweepHit;
using engine::SweepQuery;
using engine::TriangleCorner;
using engine::Vec2;

constexpr int kSweeps = 1000;
constexpr uint32_t kObject = 1;

struct Field {
  CollisionWorld world;
  std::vector<ColliderId> blocks;
  std::vector<Shape> shapes;
};

// 150 of the 154 cells of columns -5..5 and rows -8..5, three in five of them square blocks
// and the rest triangles, and walls around them.
void Fill(Field& field) {
  Random rng(1234);
  std::vector<Vec2> cells;
  for (int column = -5; column <= 5; ++column) {
    for (int row = -8; row <= 5; ++row) cells.push_back({column * 65.0f, row * 65.0f});
  }
  for (int i = 0; i < 4; ++i) cells.erase(cells.begin() + rng.Range(0, int(cells.size())));
  for (const Vec2 c : cells) {
    const Shape shape =
        rng.Range(0, 5) < 3
            ? Shape{BoxShape{c, {32.5f, 32.5f}}}
            : Shape{RightTriangleShape{c, {32.5f, 32.5f}, TriangleCorner(rng.Range(0, 4))}};
    field.blocks.push_back(field.world.Add(shape, kObject));
    field.shapes.push_back(shape);
  }
  field.world.Add(BoxShape{{-367.5f, 0}, {10, 1000}}, kObject);
  field.world.Add(BoxShape{{367.5f, 0}, {10, 1000}}, kObject);
  field.world.Add(BoxShape{{0, 432.5f}, {400, 10}}, kObject);
  field.world.Add(BoxShape{{0, -571.5f}, {400, 10}}, kObject);
}

// Random starts anywhere in the field (most then begin inside a block, as a packed field
// leaves little room), or only where a ball can be: clear of every collider.
std::vector<SweepQuery> Sweeps(float distance, const CollisionWorld* clearOf = nullptr) {
  Random rng(99);
  std::vector<SweepQuery> sweeps;
  std::vector<ColliderId> overlaps;
  while (sweeps.size() < kSweeps) {
    const float a = rng.Range(0.f, 6.2831853f);
    const SweepQuery q{{rng.Range(-357.f, 357.f), rng.Range(-541.f, 400.f)},
                       12,
                       {std::cos(a), std::sin(a)},
                       distance,
                       kObject};
    if (clearOf) {
      overlaps.clear();
      clearOf->OverlapCircle(q.origin, q.radius, kObject, overlaps);
      if (!overlaps.empty()) continue;
    }
    sweeps.push_back(q);
  }
  return sweeps;
}

void Report(benchmark::State& state, size_t hits) {
  state.SetItemsProcessed(int64_t(state.iterations()) * kSweeps);
  state.counters["per_sweep"] = benchmark::Counter(
      kSweeps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["hits_per_sweep"] = double(hits) / (double(state.iterations()) * kSweeps);
}

void SweepAll(benchmark::State& state, const CollisionWorld& world, bool clear = false) {
  const std::vector<SweepQuery> sweeps = Sweeps(float(state.range(0)), clear ? &world : nullptr);
  std::vector<SweepHit> hits;
  hits.reserve(32);
  size_t total = 0;
  for (auto _ : state) {
    for (const SweepQuery& q : sweeps) {
      hits.clear();
      world.SweepAll(q, hits);
      total += hits.size();
    }
    benchmark::DoNotOptimize(hits.data());
  }
  Report(state, total);
}

void BM_SweepAll(benchmark::State& state) {
  Field field;
  Fill(field);
  SweepAll(state, field.world);
}

void BM_SweepAllFromClearSpace(benchmark::State& state) {
  Field field;
  Fill(field);
  SweepAll(state, field.world, /*clear=*/true);
}

void BM_SweepAllWithoutGrid(benchmark::State& state) {
  Field field{CollisionWorld(GridConfig{.columns = 0, .rows = 0}), {}, {}};
  Fill(field);
  SweepAll(state, field.world);
}

void BM_SweepNearest(benchmark::State& state) {
  Field field;
  Fill(field);
  const std::vector<SweepQuery> sweeps = Sweeps(float(state.range(0)));
  size_t total = 0;
  for (auto _ : state) {
    for (const SweepQuery& q : sweeps) {
      const std::optional<SweepHit> hit = field.world.SweepNearest(q);
      total += hit.has_value();
      benchmark::DoNotOptimize(hit);
    }
  }
  Report(state, total);
}

// Every block slides down by one unit per call, crossing into the next cell every 65 calls.
void BM_SetShapeSlide(benchmark::State& state) {
  Field field;
  Fill(field);
  float offset = 0;
  for (auto _ : state) {
    offset = offset >= 65 ? 0 : offset + 1;
    for (size_t i = 0; i < field.blocks.size(); ++i) {
      Shape s = field.shapes[i];
      std::visit([&](auto& shape) { shape.center.y -= offset; }, s);
      field.world.SetShape(field.blocks[i], s);
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(field.blocks.size()));
  state.counters["per_collider"] = benchmark::Counter(
      double(field.blocks.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_SweepAll)->Arg(30)->Arg(75);
BENCHMARK(BM_SweepNearest)->Arg(30)->Arg(75);
BENCHMARK(BM_SweepAllFromClearSpace)->Arg(30)->Arg(75);
BENCHMARK(BM_SweepAllWithoutGrid)->Arg(30)->Arg(75);
BENCHMARK(BM_SetShapeSlide);

}  // namespace

BENCHMARK_MAIN();
