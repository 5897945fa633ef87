// Building a stage's field from its file as the Game scene opens, by the number of blocks:
// the time should grow in step with the blocks (linearly), up to the most a stage file may
// hold. Blocks fill the 11 columns from row -2 upward, past the buffer row into the waiting
// area; a second series adds one item beside every tenth block (items are placed among the
// blocks and looked up by cell too).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "game/BenchStages.h"
#include "game/PlayHelpers.h"
#include "game/field/BlockManager.h"

namespace {

std::string FieldStage(int blocks, bool items) {
  bench::StageText s;
  s.Balls(20).Points(1000);
  int placed = 0, cell = 0;
  while (placed < blocks) {
    const int x = cell % 11 - 5, y = -2 + cell / 11;
    ++cell;
    if (y == 6) continue;  // the buffer row holds nothing
    if (items && cell % 10 == 0) {
      s.Item(10, x, y);  // an extra ball
      continue;
    }
    s.Block(placed % 7 == 0 ? 1 : 0, 1 + placed % 50, x, y);
    ++placed;
  }
  return s.Text();
}

void BuildField(benchmark::State& state, bool items) {
  const int blocks = static_cast<int>(state.range(0));
  const std::string stage = FieldStage(blocks, items);
  double seconds = 0;
  for (auto _ : state) {
    auto s = std::make_unique<tools::PlaySession>(1);
    bench::AnswerPopups(*s);
    const auto start = std::chrono::steady_clock::now();
    const bool opened = s->OpenStageText(stage, 1);
    const auto end = std::chrono::steady_clock::now();
    const double took = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(took);
    seconds += took;
    if (!opened || s->Blocks()->ChildCount() != blocks) {
      state.SkipWithError("the field was not built");
      return;
    }
    s.reset();
  }
  state.counters["us_per_block"] =
      seconds * 1e6 / (static_cast<double>(state.iterations()) * static_cast<double>(blocks));
}

void BM_BuildField(benchmark::State& state) {
  BuildField(state, false);
}
void BM_BuildFieldWithItems(benchmark::State& state) {
  BuildField(state, true);
}

BENCHMARK(BM_BuildField)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildFieldWithItems)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
