// The simulator: plays a stage file headless with the real game code at a fixed frame time,
// firing a list of aims or the bot's choices, and reports the field after every volley and
// the stage's result. No window, no effect on the player's profile; the same inputs give
// the same output.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tools {

class PlaySession;

/// What to play.
struct SimOptions {
  std::string stageText;          ///< the stage file's content
  int stageNumber = 1;            ///< the number it is played as (stages from 8 draw coin blocks)
  std::vector<float> aims;        ///< angles in degrees, fired in order (when no bot)
  bool bot = false;               ///< the bot chooses every aim
  std::vector<float> candidates;  ///< the bot's angles (default: 32 spread evenly)
  uint64_t seed = 1;
  std::string revive;    ///< "", "accept" or "decline": the answer to a revive offer
  bool dump = true;      ///< print a state line after every volley
  int maxVolleys = 300;  ///< the bot gives up after this many
  uint64_t maxFramesPerVolley = 60 * 60 * 10;
};

/// How the run ended.
struct SimResult {
  std::string phase;  ///< last phase name
  int volleys = 0;
  bool won = false;
  bool lost = false;
  bool stuck = false;  ///< a volley did not settle within the frame budget
  int points = 0;
  int stars = 0;
  int destroyed = 0;
  double simSeconds = 0;     ///< game frames played × frame time
  double wallSeconds = 0;    ///< real time the run took
  std::vector<float> fired;  ///< the aims fired, in order
};

/// Plays the stage; state lines go to out.
SimResult RunSimulation(const SimOptions& options, std::ostream& out);

/// Plays a replay back: the same field, the same volleys on the same frames. The result
/// says whether it ended as recorded (`matches`).
struct ReplayResult {
  SimResult sim;
  bool matches = false;
  std::string difference;  ///< what differed, when it did not match
};
ReplayResult RunReplay(const std::string& replayJson, std::ostream& out, bool dump);

/// The one-line JSON report of a stage run (the bot's --json output).
std::string ReportLine(const std::string& stage, int run, uint64_t seed, const SimResult& r);

/// Parses "90,47.5,…" (finite angles from 0 to 180 degrees); false on a malformed list.
bool ParseAims(const std::string& text, std::vector<float>& aims);

}  // namespace tools
