// The menu benchmarks' entry point: the game's log stays off the console so that the JSON
// report on stdout is all there is.
#include <benchmark/benchmark.h>

#include "engine/log/Log.h"

int main(int argc, char** argv) {
  engine::log::SetConsole(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
