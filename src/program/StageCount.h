// Counting the stage files of an assets folder: stages are numbered from 1 without gaps, so
// the first missing file ends the count.
#pragma once

#include <string>

namespace app {

/// The number of stage files in the assets folder `root`: stages 1 to the result exist.
int StageFilesIn(const std::string& root);

}  // namespace app
