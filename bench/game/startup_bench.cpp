// Start-up to the first frame of the Game scene, headless: a new play session (world,
// profile, services, the game's content), the stage opened in the Game scene and one frame
// run. Only that is timed; taking the session down is not. The whole program's start-up
// (process, assets, profile file) is timed by scripts/bench.sh.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "game/BenchStages.h"
#include "game/PlayHelpers.h"

namespace {

void BM_StartupToFirstGameFrame(benchmark::State& state) {
  const std::string stage = bench::ReplayStage();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto s = std::make_unique<tools::PlaySession>(1);
    bench::AnswerPopups(*s);
    const bool opened = s->OpenStageText(stage, 1);
    s->Runner().Frames(1);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    if (!opened) {
      state.SkipWithError("the stage did not open");
      return;
    }
    s.reset();
  }
}

BENCHMARK(BM_StartupToFirstGameFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
