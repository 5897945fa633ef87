// Counting the stage files: stages are numbered from 1 without gaps, so the first missing
// file ends the count.
#pragma once

namespace app {

/// Raises GameData.MaxStage while "Stages/stage{MaxStage}" exists; returns the new value.
int CountStages();

}  // namespace app
