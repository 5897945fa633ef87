// One line of JSON describing the field after a volley: the phase, the points, the ball
// counts, the launch point, the special gauge's points, the four skills' stock, the coins, the
// coin revives bought and whether the last chance was offered, the next volley's ball type
// and every block and item in container order; once the stage is won or lost, the stars of
// its result.
#pragma once

#include <string>

namespace tools {

class PlaySession;

/// The state line the simulator prints.
std::string DumpField(PlaySession& session);

}  // namespace tools
