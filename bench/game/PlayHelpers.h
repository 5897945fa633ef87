// What the game benchmarks need around a headless play session: popups answered at once,
// the field settled before the first aim, and the number of balls in flight.
#pragma once

#include <string>

#include "tools/sim/PlaySession.h"

namespace bench {

/// Answers every popup of the session that would wait for a player (start bonus, revive,
/// results), as the simulator does.
void AnswerPopups(tools::PlaySession& s);

/// Opens the stage (as stage 1) and runs until the player's first turn; false if it never
/// comes.
bool OpenAndSettle(tools::PlaySession& s, const std::string& stageText);

/// Balls of the volley still in flight (fired and not yet landed).
int FlyingBalls(const tools::PlaySession& s);

/// Fires a volley at `angle` and turns the volley speed up to its fastest (3), as a player
/// does in a long volley; every ball then flies with the same frame step.
void FireAtTopSpeed(tools::PlaySession& s, float angle);

/// Fires at `angle` (at top speed) and runs until `count` balls are in flight, firing again
/// whenever the volley comes home first. Returns the frames run; false in `ok` if `maxFrames` ran
/// out.
uint64_t FillVolley(tools::PlaySession& s, float angle, int count, uint64_t maxFrames, bool& ok);

}  // namespace bench
