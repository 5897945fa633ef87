// The event stages: every fiftieth stage, a rest stage of the curve, offered ten stages
// before it can be played, with coins and a skill of each kind as its first-clear prize.
#include "profile/GameData.h"

namespace profile {

const std::vector<GameData::EventStage> GameData::EventStages = {
    {50, 40, "EVENT_STAGE_1", 300, 1, 0, 0, 0},   {100, 90, "EVENT_STAGE_2", 400, 0, 1, 0, 0},
    {150, 140, "EVENT_STAGE_3", 500, 0, 0, 1, 0}, {200, 190, "EVENT_STAGE_1", 600, 0, 0, 0, 1},
    {250, 240, "EVENT_STAGE_2", 700, 1, 1, 0, 0}, {300, 290, "EVENT_STAGE_3", 800, 0, 0, 1, 1},
};

}  // namespace profile
