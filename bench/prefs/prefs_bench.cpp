// Writes and reads on the SQLite preference store, as the profile makes them: every write is
// its own committed transaction. The store holds a profile's worth of keys first. Each
// operation is timed on its own; "p50_us", "p99_us" and "max_us" are the median, the 99th
// percentile and the slowest over all of them (the tail is where folding the write-ahead log
// back into the file would show).
//
// BM_PrefsWrites plays 100,000 writes as the game makes them (counters, lists, settings) with
// a scene change every 1,000 writes, where the game folds the log (Checkpoint): the writes
// never fold it themselves. The fold's own time is reported apart ("fold_max_ms"): it happens
// behind the scene fader, not during a write. "log_max_kib" is the largest the log file grew
// to; "log_bound_kib" what the store allows it without any scene change at all.
// BM_PrefsWritesWithoutSceneChanges writes the same 100,000 without a single checkpoint: the
// log stays within that bound because the write that fills it folds it ("folds" of them).
//
// On a busy machine the scheduler now and then takes the CPU away in the middle of a write
// for a few milliseconds; the write itself never waits then (no voluntary switch). Such
// writes are counted ("preempted") and "max_own_us" is the slowest of the others: what the
// store itself costs at worst.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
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
using engine::SqlitePreferenceStore;

constexpr int kWrites = 100000;
constexpr int kWritesPerScene = 1000;

// A store in a fresh folder of its own, removed afterwards.
struct TempStore {
  fs::path dir;
  std::unique_ptr<SqlitePreferenceStore> store;
  TempStore() {
    dir = fs::temp_directory_path() / ("volley-prefs-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    store = SqlitePreferenceStore::Open(dir / "profile.db").store;
    if (!store) return;
    // About what a player's profile holds: counters, settings and a few lists.
    for (int i = 0; i < 200; ++i) store->SetInt("STAGE_BONUS_" + std::to_string(i) + "_N", i);
    store->SetString("SCORE3_STAGE", std::string(400, '1'));
    store->Checkpoint();
  }
  ~TempStore() {
    store.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  uintmax_t LogBytes() const {
    std::error_code ec;
    uintmax_t size = fs::file_size(dir / "profile.db-wal", ec);
    return ec ? 0 : size;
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

double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// One write of the game's mix: mostly counters, now and then a list or a record array.
void GameWrite(SqlitePreferenceStore& s, int i, std::string& list) {
  switch (i % 8) {
    case 0:
    case 3:
    case 5:
      s.SetInt("COIN", 500 + i % 977);
      break;
    case 1:
      s.SetInt("SKILL" + std::to_string(1 + i % 4), i % 9);
      break;
    case 2:
      s.SetInt("TOTAL_PLAY_COUNT", i);
      break;
    case 4:
      list[12] = char('0' + i % 10);
      s.SetString("SCORE3_STAGE", list);
      break;
    case 6:
      s.SetString("DAILY_MISSION", list);
      break;
    default:
      s.SetInt("STAGE_BONUS_" + std::to_string(i % 200) + "_P", 456);
      break;
  }
}

void Writes(benchmark::State& state, bool sceneChanges) {
  TempStore t;
  if (!t.store) return state.SkipWithError("the store did not open");
  std::string list = R"({"items":[)" + std::string(300, '3') + "]}";
  // A store that has been in use: its caches grown, its log written and folded once.
  for (int i = 0; i < 2 * kWritesPerScene; ++i) GameWrite(*t.store, i, list);
  t.store->Checkpoint();
  std::vector<double> ns(kWrites);  // touched now, not during the writes
  ns.clear();
  double foldMax = 0, ownMax = 0;
  int preempted = 0;
  uintmax_t logMax = 0;
  int folds = 0, lastPages = 0;
  int i = 0;
  for (auto _ : state) {
    struct rusage before {
    }, after{};
    getrusage(RUSAGE_THREAD, &before);
    const auto start = Clock::now();
    GameWrite(*t.store, i, list);
    const double took = Since(start);
    getrusage(RUSAGE_THREAD, &after);
    if (after.ru_nivcsw != before.ru_nivcsw)
      ++preempted;
    else
      ownMax = std::max(ownMax, took);
    ns.push_back(took);
    state.SetIterationTime(took * 1e-9);
    if (t.store->LogPages() < lastPages) ++folds;
    lastPages = t.store->LogPages();
    logMax = std::max(logMax, t.LogBytes());
    if (sceneChanges && ++i % kWritesPerScene == 0) {
      const auto fold = Clock::now();
      t.store->Checkpoint();
      foldMax = std::max(foldMax, Since(fold));
      lastPages = t.store->LogPages();
    } else if (!sceneChanges) {
      ++i;
    }
  }
  ReportPercentiles(state, ns);
  state.counters["max_own_us"] = ownMax / 1000;
  state.counters["preempted"] = preempted;
  state.counters["log_max_kib"] = double(logMax) / 1024;
  state.counters["log_bound_kib"] =
      double(SqlitePreferenceStore::kFoldAtPages + 1) * (4096 + 24) / 1024;
  if (sceneChanges)
    state.counters["fold_max_ms"] = foldMax / 1e6;
  else
    state.counters["folds"] = folds;
}

void BM_PrefsWrites(benchmark::State& state) {
  Writes(state, true);
}

void BM_PrefsWritesWithoutSceneChanges(benchmark::State& state) {
  Writes(state, false);
}

void BM_PrefsReadInt(benchmark::State& state) {
  TempStore t;
  if (!t.store) return state.SkipWithError("the store did not open");
  t.store->SetInt("COIN", 1234);
  std::vector<double> ns;
  ns.reserve(size_t(state.max_iterations));
  int sum = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    sum += t.store->GetInt("COIN");
    const double took = Since(start);
    ns.push_back(took);
    state.SetIterationTime(took * 1e-9);
  }
  benchmark::DoNotOptimize(sum);
  ReportPercentiles(state, ns);
}

BENCHMARK(BM_PrefsWrites)->UseManualTime()->Iterations(kWrites)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrefsWritesWithoutSceneChanges)
    ->UseManualTime()
    ->Iterations(kWrites)
    ->Unit(benchmark::kMicrosecond);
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
