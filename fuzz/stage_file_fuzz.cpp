// Fuzzes the stage-file reader with arbitrary bytes: it must never crash, throw or read out of
// bounds, and every record it returns must write back and read again unchanged (what the
// level tools and rewind snapshots rely on).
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
  const std::vector<game::ObjectData> records = game::ParseStageText(text, "Stages/fuzz");

  const std::string again = util::ToJson(records);
  const std::vector<game::ObjectData> reread = game::ParseStageText(again, "Stages/fuzz-again");
  if (reread.size() != records.size()) std::abort();
  for (size_t i = 0; i < records.size(); ++i) {
    if (!Same(records[i], reread[i])) std::abort();
  }
  return 0;
}
