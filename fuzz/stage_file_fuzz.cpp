// Fuzzes the stage-file reader with arbitrary bytes: it must never crash, throw or read out of
// bounds; what it returns keeps the stage limits (no records from a file that cannot be
// played, at most MAX_RECORDS, ball counts within bounds); and every record it returns must
// write back and read again unchanged (what the level tools and rewind snapshots rely on).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"
#include "game/field/StageFile.h"

namespace {

bool Same(const game::ObjectData& a, const game::ObjectData& b) {
  return a.objectType == b.objectType && a.maxBall == b.maxBall && a.maxPoint == b.maxPoint &&
         a.blockType == b.blockType && a.bindCode == b.bindCode && a.life == b.life &&
         a.itemType == b.itemType && a.xPos == b.xPos && a.yPos == b.yPos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::log::SetConsole(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const game::StageRead read = game::ReadStageText(text);
  const std::vector<game::ObjectData>& records = read.records;
  if (!read.Playable() && !records.empty()) std::abort();
  if (records.size() > static_cast<size_t>(game::StageLimits::MAX_RECORDS)) std::abort();
  for (const game::ObjectData& r : records)
    if (r.objectType == "MaxBall" &&
        (r.maxBall < game::StageLimits::MIN_BALLS || r.maxBall > game::StageLimits::MAX_BALLS))
      std::abort();
  if (game::ParseStageText(text, "Stages/fuzz").size() != records.size()) std::abort();

  const std::string again = util::ToJson(records);
  const std::vector<game::ObjectData> reread = game::ParseStageText(again, "Stages/fuzz-again");
  if (reread.size() != records.size()) std::abort();
  for (size_t i = 0; i < records.size(); ++i) {
    if (!Same(records[i], reread[i])) std::abort();
  }
  return 0;
}
