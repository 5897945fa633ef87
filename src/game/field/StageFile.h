// Reading stage files: "Stages/stage{N}", a JSON list of ObjectData records. Records that
// cannot be used are skipped and counts out of bounds are brought within them, with one
// error line each naming the file. A file that is not a list at all (missing, not valid
// JSON, nested too deeply, not an object, "items" not an array) cannot be played.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/field/ObjectData.h"

namespace game {

/// What one stage file may ask for. A "MaxBall" outside MIN_BALLS..MAX_BALLS is brought to
/// the nearer bound; records past MAX_RECORDS are dropped, and so are blocks and items placed
/// outside the field: its columns -5..5, the bottom row -8 up to MAX_ROW in the waiting area.
struct StageLimits {
  static constexpr int MIN_BALLS = 1;
  static constexpr int MAX_BALLS = 1000;
  static constexpr int MAX_RECORDS = 5000;
  static constexpr int MIN_COLUMN = -5, MAX_COLUMN = 5;
  static constexpr int MIN_ROW = -8, MAX_ROW = 10000;
};

/// A stage file as read.
struct StageRead {
  std::vector<ObjectData> records;    ///< in file order, within StageLimits
  std::string error;                  ///< why the file cannot be played; empty if it can
  std::vector<std::string> problems;  ///< what was skipped or bounded
  bool Playable() const { return error.empty(); }
};

/// The resource path of stage n: "Stages/stage12".
std::string StagePath(int stage);

/// Reads a stage file's text; logs nothing.
StageRead ReadStageText(std::string_view text);

/// Writes the error and the problems of a read to the log, each line naming the file.
void LogStageRead(const StageRead& read, const std::string& name);

/// Reads and logs a stage file's text (name is used in the log lines); its records.
std::vector<ObjectData> ParseStageText(std::string_view text, const std::string& name);

/// Loads, reads and logs stage n; a missing or unreadable file cannot be played.
StageRead LoadStage(int stage);

}  // namespace game
