/*
 * Turns stage text into records the field can be built from, keeping whatever is usable. The text
 * is parsed, cut to the record limit, rid of misplaced blocks and items, and its ball counts are
 * bounded; each stage notes what it changed in problems. Only a broken envelope or an unreadable
 * resource sets error, which is what Playable tests. Logging is a separate step after the read.
 */
#include "game/field/StageFile.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace game {

std::string StagePath(int stage) {
  return "Stages/stage" + std::to_string(stage);
}

StageRead ReadStageText(std::string_view text) {
  StageRead read;
  util::JsonReadReport report;
  read.records = util::JsonToList<ObjectData>(text, &report);
  // Without a valid envelope there is no list to salvage, so the read carries an error and no
  // records.
  if (!report.envelope) {
    read.error = report.error;
    read.records.clear();
    return read;
  }
  // Skipped records share one line: three of them add " (3 records skipped)" to the message, a
  // single one adds nothing.
  if (!report.error.empty()) {
    std::string line = report.error;
    if (report.skipped > 1) line += " (" + std::to_string(report.skipped) + " records skipped)";
    read.problems.push_back(std::move(line));
  }
  // The limit counts records before the placement check: of 5200 the first 5000 stay, and if 10 of
  // those lie outside the field, 4990 are left.
  if (read.records.size() > static_cast<size_t>(StageLimits::MAX_RECORDS)) {
    read.problems.push_back("holds " + std::to_string(read.records.size()) +
                            " records; only the first " + std::to_string(StageLimits::MAX_RECORDS) +
                            " are used");
    read.records.resize(StageLimits::MAX_RECORDS);
  }
  // A block or item outside the columns could never be reached, one below the bottom row
  // would lose the stage at once; so far away, its cell would not even fit the field's sums.
  const size_t placed = read.records.size();
  // Both bounds are inclusive: column 5 and row -8 stay, column 6 and row -9 go. Counts have no
  // place on the field and are not tested.
  std::erase_if(read.records, [](const ObjectData& r) {
    return (r.objectType == "Block" || r.objectType == "Item") &&
           (r.xPos < StageLimits::MIN_COLUMN || r.xPos > StageLimits::MAX_COLUMN ||
            r.yPos < StageLimits::MIN_ROW || r.yPos > StageLimits::MAX_ROW);
  });
  if (read.records.size() < placed)
    read.problems.push_back("records placed outside the field skipped: " +
                            std::to_string(placed - read.records.size()) + " (columns " +
                            std::to_string(StageLimits::MIN_COLUMN) + " to " +
                            std::to_string(StageLimits::MAX_COLUMN) + ", rows " +
                            std::to_string(StageLimits::MIN_ROW) + " to " +
                            std::to_string(StageLimits::MAX_ROW) + ")");
  for (ObjectData& r : read.records) {
    if (r.objectType != "MaxBall") continue;
    // For example 0 becomes 1 and 1500 becomes 1000, while 20 passes without a message.
    const int balls = std::clamp(r.maxBall, StageLimits::MIN_BALLS, StageLimits::MAX_BALLS);
    if (balls == r.maxBall) continue;
    read.problems.push_back("asks for " + std::to_string(r.maxBall) + " balls; " +
                            std::to_string(balls) + " are used (" +
                            std::to_string(StageLimits::MIN_BALLS) + " to " +
                            std::to_string(StageLimits::MAX_BALLS) + " can be played)");
    // Overwritten last, because the message above quotes the number the file asked for.
    r.maxBall = balls;
  }
  return read;
}

void LogStageRead(const StageRead& read, const std::string& name) {
  if (!read.Playable()) engine::log::Error("Stage file " + name + ": " + read.error);
  for (const std::string& p : read.problems) engine::log::Error("Stage file " + name + ": " + p);
}

// An unplayable text gives an empty list, just as a playable one without usable records does;
// callers who must tell them apart need the StageRead. The move is spelled out because a member of
// a local is not moved on return by itself.
std::vector<ObjectData> ParseStageText(std::string_view text, const std::string& name) {
  StageRead read = ReadStageText(text);
  LogStageRead(read, name);
  return std::move(read.records);
}

StageRead LoadStage(int stage) {
  const std::string path = StagePath(stage);
  auto text = engine::Resources::ReadText(path);
  // A fresh StageRead counts as playable, so the failing branch below has to set error.
  StageRead read;
  if (text)
    read = ReadStageText(*text);
  else
    read.error = "cannot be read (missing, not a file, or not readable)";
  LogStageRead(read, path);
  return read;
}

}  // namespace game
