// The simulator: plays a stage file headless with the real game code at a fixed frame time,
// firing a list of aims, and reports the field after every volley. No window, no effect on
// the player's profile; the same inputs give the same output.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace tools {

/// What to play.
struct SimOptions {
  std::string stageText;    ///< the stage file's content
  std::vector<float> aims;  ///< angles in degrees, fired in order
  uint64_t seed = 1;
  std::string revive;  ///< "", "accept" or "decline": the answer to a revive offer
  bool dump = true;    ///< print a state line after every volley
  uint64_t maxFramesPerVolley = 60 * 60 * 10;
};

/// How the run ended.
struct SimResult {
  std::string phase;  ///< last phase name
  int volleys = 0;
  bool won = false;
  bool lost = false;
  bool stuck = false;  ///< a volley did not settle within the frame budget
};

/// Plays the stage; state lines go to out.
SimResult RunSimulation(const SimOptions& options, std::ostream& out);

/// Parses "90,47.5,…"; false on a malformed list.
bool ParseAims(const std::string& text, std::vector<float>& aims);

}  // namespace tools
