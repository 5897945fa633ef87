// volley-sim: plays a stage file headless with the real game code and prints the field after
// every volley as one JSON line.
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/sim/Simulator.h"

int main(int argc, char** argv) {
  CLI::App cli{"volley-sim: play a stage headless and print the field after every volley"};
  std::string stageFile, aims, revive;
  tools::SimOptions options;
  bool dump = false;
  cli.add_option("--stage-file", stageFile, "Stage file to play")->required();
  cli.add_option("--aims", aims, "Angles in degrees, fired in order: 90,47.5,…");
  cli.add_option("--seed", options.seed, "Seed of the random draws");
  cli.add_flag("--dump", dump, "Print the field after every volley");
  cli.add_option("--revive", revive, "Answer to a revive offer")
      ->check(CLI::IsMember({"accept", "decline"}));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e) == 0 ? 0 : 2;
  }
  std::ifstream in(stageFile, std::ios::binary);
  if (!in) {
    std::cerr << "volley-sim: cannot read " << stageFile << "\n";
    return 2;
  }
  std::ostringstream text;
  text << in.rdbuf();
  options.stageText = text.str();
  if (!aims.empty() && !tools::ParseAims(aims, options.aims)) {
    std::cerr << "volley-sim: bad --aims list: " << aims << "\n";
    return 2;
  }
  options.dump = dump;
  options.revive = revive;
  tools::SimResult r = tools::RunSimulation(options, std::cout);
  if (r.stuck) {
    std::cerr << "volley-sim: a volley did not settle\n";
    return 1;
  }
  return 0;
}
