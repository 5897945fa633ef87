// One write and one read on the SQLite preference store, as the profile makes them: every
// write is its own committed transaction. The store holds a profile's worth of keys first.
// Each operation is timed on its own; "p50_us" and "p99_us" are the median and the 99th
// percentile over all of them (the tail is where the write-ahead log's checkpoints show).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A store in a fresh folder of its own, removed afterwards.
struct TempStore {
  fs::path dir;
  std::unique_ptr<engine::SqlitePreferenceStore> store;
  TempStore() {
    dir = fs::temp_directory_path() / ("volley-prefs-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    store = engine::SqlitePreferenceStore::Open(dir / "profile.db").store;
    if (!store) return;
    // About what a player's profile holds: counters, settings and a few lists.
    for (int i = 0; i < 200; ++i) store->SetInt("STAGE_BONUS_" + std::to_string(i) + "_N", i);
    store->SetString("SCORE3_STAGE", std::string(400, '1'));
  }
  ~TempStore() {
    store.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

void ReportPercentiles(benchmark::State& state, std::vector<double>& ns) {
  if (ns.empty()) return;
  std::sort(ns.begin(), ns.end());
  const auto at = [&](double q) { return ns[size_t(q * double(ns.size() - 1))] / 1000.0; };
  state.counters["p50_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = ns.back() / 1000.0;
}

template <class Op>
void TimeEach(benchmark::State& state, Op&& op) {
  std::vector<double> ns;
  ns.reserve(size_t(state.max_iterations));
  int i = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    op(i++);
    const auto end = Clock::now();
    const double t = std::chrono::duration<double, std::nano>(end - start).count();
    ns.push_back(t);
    state.SetIterationTime(t * 1e-9);
  }
  ReportPercentiles(state, ns);
}

void BM_PrefsWriteInt(benchmark::State& state) {
  TempStore t;
  if (!t.store) return state.SkipWithError("the store did not open");
  TimeEach(state, [&](int i) { t.store->SetInt("COIN", i); });
}

void BM_PrefsWriteString(benchmark::State& state) {
  TempStore t;
  if (!t.store) return state.SkipWithError("the store did not open");
  std::string list = R"({"items":[)" + std::string(300, '3') + "]}";
  TimeEach(state, [&](int i) {
    list[12] = char('0' + i % 10);
    t.store->SetString("SCORE3_STAGE", list);
  });
}

void BM_PrefsReadInt(benchmark::State& state) {
  TempStore t;
  if (!t.store) return state.SkipWithError("the store did not open");
  t.store->SetInt("COIN", 1234);
  int sum = 0;
  TimeEach(state, [&](int) { sum += t.store->GetInt("COIN"); });
  benchmark::DoNotOptimize(sum);
}

BENCHMARK(BM_PrefsWriteInt)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrefsWriteString)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrefsReadInt)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  engine::log::SetConsole(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
