// The game's sound effects by clip name, and its two music tracks.
#pragma once

#include <string>
#include <vector>

#include "Synth.h"

namespace synth {

/// A clip and the function that makes it.
struct Effect {
  std::string name;
  Track (*make)();
};

/// Every effect the game plays ("StageStart", "WallHit", "Destroy", ...).
std::vector<Effect> Effects();

/// The menu track "Bgm1" and the game track "Bgm2": seamless loops.
Track MenuMusic();
Track GameMusic();

}  // namespace synth
