// Reading stage files: "Stages/stage{N}", a JSON list of ObjectData records. A file that is
// not valid JSON, or records that cannot be used, never stop the game: what can be read is
// kept and one error line naming the file goes to the log.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/field/ObjectData.h"

namespace game {

/// The resource path of stage n: "Stages/stage12".
std::string StagePath(int stage);

/// Parses a stage file's text; name is used in the log line.
std::vector<ObjectData> ParseStageText(std::string_view text, const std::string& name);

/// Loads and parses stage n (an empty list if the file is missing).
std::vector<ObjectData> LoadStage(int stage);

}  // namespace game
