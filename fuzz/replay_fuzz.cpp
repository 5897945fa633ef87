// Fuzzes the replay reader with arbitrary bytes: it must never crash, throw or hang, what it
// accepts must keep the limits playback relies on (frames within a day, volleys in order
// within them, angles, a playable stage), and an accepted replay writes back and reads again
// unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/log/Log.h"
#include "game/field/StageFile.h"
#include "program/Replay.h"

namespace {

bool Same(const app::Replay& a, const app::Replay& b) {
  if (a.volleys.size() != b.volleys.size()) return false;
  for (size_t i = 0; i < a.volleys.size(); ++i)
    if (a.volleys[i].frame != b.volleys[i].frame || a.volleys[i].aim != b.volleys[i].aim)
      return false;
  return a.stageNumber == b.stageNumber && a.stageText == b.stageText && a.rng == b.rng &&
         a.frameSeconds == b.frameSeconds && a.frames == b.frames && a.phase == b.phase &&
         a.nowPoint == b.nowPoint && a.destroyedBlock == b.destroyedBlock;
}

void CheckLimits(const app::Replay& r) {
  if (r.stageNumber < 1 || r.stageNumber > app::Replay::kMaxStageNumber) std::abort();
  if (!(r.frameSeconds > 0 && r.frameSeconds <= 1)) std::abort();
  if (r.frames > app::Replay::kMaxFrames) std::abort();
  uint64_t last = 0;
  for (size_t i = 0; i < r.volleys.size(); ++i) {
    const app::ReplayVolley& v = r.volleys[i];
    if (v.frame > r.frames) std::abort();
    if (i > 0 && v.frame <= last) std::abort();
    if (!(v.aim >= -180 && v.aim <= 180)) std::abort();
    last = v.frame;
  }
  if (!game::ReadStageText(r.stageText).Playable()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::log::SetConsole(false), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto replay = app::Replay::FromJson(text, &error);
  if (!replay) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  CheckLimits(*replay);
  std::string again;
  const auto reread = app::Replay::FromJson(replay->ToJson(), &again);
  if (!reread || !Same(*replay, *reread)) std::abort();
  return 0;
}
