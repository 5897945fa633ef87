// The bot as the balancing engine: one bot run (32 candidates before every volley) over the
// development stages 1-7 (tests/fixtures/stages), on one core. Simulated seconds of the played
// stages per wall-clock second: how fast stages can be measured, and so how fast content can be
// made again.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/sim/Bot.h"
#include "tools/sim/Simulator.h"

namespace {

std::vector<std::string> DevStages() {
  std::vector<std::string> stages;
  for (int n = 1; n <= 7; ++n) {
    std::ifstream in(std::filesystem::path(VOLLEY_SOURCE_DIR) / "tests" / "fixtures" / "stages" /
                     ("stage" + std::to_string(n) + ".json"));
    std::ostringstream ss;
    ss << in.rdbuf();
    stages.push_back(ss.str());
  }
  return stages;
}

void BM_BotRunStages1To7(benchmark::State& state) {
  const std::vector<std::string> stages = DevStages();
  double simSeconds = 0;
  int64_t won = 0, runs = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < stages.size(); ++i) {
      tools::SimOptions o;
      o.stageText = stages[i];
      o.stageNumber = static_cast<int>(i) + 1;
      o.bot = true;
      o.candidates = tools::Bot::EvenAngles(32);
      o.revive = "decline";
      o.dump = false;
      std::ostringstream out;
      const tools::SimResult r = tools::RunSimulation(o, out);
      simSeconds += r.simSeconds;
      won += r.won;
      ++runs;
    }
  }
  state.counters["sim_seconds_per_second"] =
      benchmark::Counter(simSeconds, benchmark::Counter::kIsRate);
  state.counters["won"] = double(won) / double(runs);
}

BENCHMARK(BM_BotRunStages1To7)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
