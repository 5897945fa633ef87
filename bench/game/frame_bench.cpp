// Cost of one whole headless frame of the Game scene (logic and node tree, no drawing) with
// 100, 500 and 1,000 balls in flight in a dense chamber. The volley is fired at the fastest
// speed and filled until every ball flies; then each iteration is one frame. The state keeps
// evolving; "in_flight" is the mean number of balls flying over the timed frames.
#include <benchmark/benchmark.h>

#include "game/BenchStages.h"
#include "game/PlayHelpers.h"

namespace {

void BM_FrameWithBallsInFlight(benchmark::State& state) {
  const int balls = int(state.range(0));
  tools::PlaySession s(1);
  bench::AnswerPopups(s);
  if (!bench::OpenAndSettle(s, bench::ChamberStage(balls))) {
    state.SkipWithError("the chamber stage did not open");
    return;
  }
  bool filled = false;
  bench::FillVolley(s, bench::kChamberAim, balls, 60 * 600, filled);
  if (!filled) {
    state.SkipWithError("the volley never had every ball in flight");
    return;
  }
  double flying = 0;
  for (auto _ : state) {
    s.Runner().Frames(1);
    state.PauseTiming();
    flying += bench::FlyingBalls(s);
    state.ResumeTiming();
  }
  state.counters["balls"] = balls;
  state.counters["in_flight"] = flying / double(state.iterations());
}

// A fixed number of frames: the chamber holds its balls for a minute of game time, not for
// ever, and 300 frames at top speed are 15 s of it.
BENCHMARK(BM_FrameWithBallsInFlight)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
