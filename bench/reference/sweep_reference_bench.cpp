// Our swept-circle query against Box2D's on the same dense field and the same 1,000 sweeps
// (radius 12, 75 units: a frame's travel at the fastest ball speed, from where balls can be).
// The reference is what a game on Box2D would do: query the dynamic tree with the swept box,
// then shape-cast the ball against every candidate. "per_sweep" is the time of one sweep.
// Whether both find the same nearest collider is checked by sweep_agreement.
#include <benchmark/benchmark.h>

#include <vector>

#include "reference/DenseField.h"

namespace {

using bench::DenseField;
using bench::NearestHit;
using engine::SweepHit;
using engine::SweepQuery;

constexpr int kSweeps = 1000;

const DenseField& Field() {
  static const DenseField field;
  return field;
}

const std::vector<SweepQuery>& Sweeps() {
  static const std::vector<SweepQuery> sweeps = Field().Sweeps(kSweeps, 99);
  return sweeps;
}

void Report(benchmark::State& state, size_t hits) {
  state.SetItemsProcessed(int64_t(state.iterations()) * kSweeps);
  state.counters["per_sweep"] = benchmark::Counter(
      kSweeps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["hits_per_sweep"] = double(hits) / (double(state.iterations()) * kSweeps);
  state.counters["colliders"] = double(Field().Count());
}

// Every hit, as the ball's motion asks for.
void BM_OursSweepAll(benchmark::State& state) {
  const auto& world = Field().Ours();
  std::vector<SweepHit> hits;
  hits.reserve(32);
  size_t total = 0;
  for (auto _ : state) {
    for (const SweepQuery& q : Sweeps()) {
      hits.clear();
      world.SweepAll(q, hits);
      total += hits.size();
    }
    benchmark::DoNotOptimize(hits.data());
  }
  Report(state, total);
}

void BM_Box2dSweepAll(benchmark::State& state) {
  std::vector<NearestHit> hits;
  hits.reserve(32);
  size_t total = 0;
  for (auto _ : state) {
    for (const SweepQuery& q : Sweeps()) {
      Field().ReferenceSweepAll(q, hits);
      total += hits.size();
    }
    benchmark::DoNotOptimize(hits.data());
  }
  Report(state, total);
}

// Only the nearest hit.
void BM_OursSweepNearest(benchmark::State& state) {
  const auto& world = Field().Ours();
  size_t total = 0;
  for (auto _ : state) {
    for (const SweepQuery& q : Sweeps()) {
      const auto hit = world.SweepNearest(q);
      total += hit.has_value();
      benchmark::DoNotOptimize(hit);
    }
  }
  Report(state, total);
}

void BM_Box2dSweepNearest(benchmark::State& state) {
  size_t total = 0;
  for (auto _ : state) {
    for (const SweepQuery& q : Sweeps()) {
      const auto hit = Field().ReferenceNearest(q);
      total += hit.has_value();
      benchmark::DoNotOptimize(hit);
    }
  }
  Report(state, total);
}

BENCHMARK(BM_OursSweepAll);
BENCHMARK(BM_Box2dSweepAll);
BENCHMARK(BM_OursSweepNearest);
BENCHMARK(BM_Box2dSweepNearest);

}  // namespace

BENCHMARK_MAIN();
