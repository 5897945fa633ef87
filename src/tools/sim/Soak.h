// The soak: plays stages again and again with the bot and different seeds, now and then with
// a skill, the shock ball or a volley-bar button besides, checking the invariants after
// every volley and stage: counts, the launch point, cells, balls home, blocks in the waiting
// area never hit, the gauge, coins, stock and skill bar, and no node left over from one
// stage to the next.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tools/sim/Invariants.h"
#include "tools/sim/Simulator.h"

namespace tools {

/// A stage to soak.
struct SoakStage {
  std::string name;
  std::string text;
  int number = 1;
  /// How volley-sim is told to play this stage ("--stages 6 --assets assets",
  /// "--stage-file my.json"): each violation comes with the command line that replays it.
  std::string simArgs;
};

/// How much to play.
struct SoakOptions {
  int runs = 3;  ///< runs per stage, each with its own seed
  uint64_t seed = 1;
  int candidates = 8;   ///< the bot's angles per volley
  int maxVolleys = 60;  ///< per stage run
  /// The player's other actions too, now and then: a skill or the shock ball before a volley,
  /// and a speed change, rewind or end-move during one.
  bool actions = true;
  /// Worker threads. With one, every stage run is played in one world, one after another;
  /// with more, each stage has a world of its own for its runs. The log is in the same order
  /// either way.
  int threads = 1;
};

/// What the soak found.
struct SoakReport {
  int stageRuns = 0;
  int volleys = 0;
  int presses = 0;  ///< skills, shock balls and volley-bar buttons the game took
  /// "stage run N: volley V: check: problem", each followed by the volley-sim command line
  /// that plays the same volleys and reports the same problem.
  std::vector<std::string> violations;
};

/// The volley-sim command line that plays `aims` on a stage from `seed` and checks every
/// volley.
std::string SimCommand(const std::string& simArgs, uint64_t seed, const std::vector<float>& aims);
/// The same for the player's aims and other actions.
std::string SimCommand(const std::string& simArgs, uint64_t seed,
                       const std::vector<SimAction>& actions);

/// Plays every stage `runs` times (run by run, stage by stage); progress lines go to log.
SoakReport RunSoak(const std::vector<SoakStage>& stages, const SoakOptions& options,
                   const InvariantChecker& checker, std::ostream& log);

}  // namespace tools
