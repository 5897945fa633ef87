#include "game/field/StageFile.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace game {

std::string StagePath(int stage) {
  return "Stages/stage" + std::to_string(stage);
}

std::vector<ObjectData> ParseStageText(std::string_view text, const std::string& name) {
  util::JsonReadReport report;
  auto records = util::JsonToList<ObjectData>(text, &report);
  if (!report.error.empty()) {
    std::string line = "Stage file " + name + ": " + report.error;
    if (report.skipped > 1) line += " (" + std::to_string(report.skipped) + " records skipped)";
    engine::log::Error(line);
  }
  return records;
}

std::vector<ObjectData> LoadStage(int stage) {
  std::string path = StagePath(stage);
  auto text = engine::Resources::ReadText(path);
  if (!text) {
    engine::log::Error("Stage file " + path + " cannot be read");
    return {};
  }
  return ParseStageText(*text, path);
}

}  // namespace game
