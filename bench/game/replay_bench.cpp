// A whole stage played headless from a recorded list of aims, until it is won or lost or the
// aims run out: simulated seconds (frames / 60) per wall-clock second, the speed at which
// tools can replay and check stages. Each iteration is one play from a fresh session.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "game/BenchStages.h"
#include "game/PlayHelpers.h"

namespace {

using game::Phase;

bool StageOver(Phase p) {
  return p == Phase::Win || p == Phase::Lose || p == Phase::Revive;
}

// Runs frames while keepGoing() holds, at most maxFrames; returns the frames run.
template <class F>
uint64_t RunWhile(tools::PlaySession& s, F&& keepGoing, uint64_t maxFrames) {
  uint64_t n = 0;
  while (n < maxFrames && keepGoing()) {
    s.Runner().Frames(1);
    ++n;
  }
  return n;
}

void BM_ReplayStage(benchmark::State& state) {
  const std::string stage = bench::ReplayStage();
  const std::vector<float> aims = bench::ReplayAims();
  uint64_t frames = 0;
  int64_t volleys = 0, won = 0;
  for (auto _ : state) {
    tools::PlaySession s(7);
    bench::AnswerPopups(s);
    if (!s.OpenStageText(stage, 1)) {
      state.SkipWithError("the stage did not open");
      return;
    }
    const auto settled = [&] { return tools::IsSettledPhase(s.CurrentPhase()); };
    frames += RunWhile(
        s, [&] { return !settled(); }, 60 * 60);
    for (const float aim : aims) {
      if (StageOver(s.CurrentPhase())) break;
      s.Fire(aim);
      frames += 2;
      ++volleys;
      // The volley leaves the player's turn within a few frames, then comes home.
      frames += RunWhile(s, settled, 4);
      frames += RunWhile(
          s, [&] { return !settled(); }, 60 * 600);
    }
    won += s.CurrentPhase() == Phase::Win;
  }
  state.counters["sim_seconds_per_second"] =
      benchmark::Counter(double(frames) / 60.0, benchmark::Counter::kIsRate);
  state.counters["frames_per_play"] = double(frames) / double(state.iterations());
  state.counters["volleys_per_play"] = double(volleys) / double(state.iterations());
  state.counters["won"] = double(won) / double(state.iterations());
}

BENCHMARK(BM_ReplayStage)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
