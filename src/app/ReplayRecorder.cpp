// Recording the stage being played, and saving it as a replay file.
#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/Replay.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/field/GameController.h"
#include "profile/GameData.h"

namespace app {

ReplayRecorder& ReplayRecorder::Get() {
  static ReplayRecorder r;
  return r;
}

// Starting from an empty Replay drops the volleys of the stage before; the opening frame becomes
// the zero for the frames that follow.
void ReplayRecorder::StageOpened(int stage, std::string stageText,
                                 const std::array<uint32_t, 4>& rng, uint64_t frame) {
  replay_ = Replay{};
  replay_.stageNumber = stage;
  replay_.stageText = std::move(stageText);
  replay_.rng = rng;
  openFrame_ = frame;
  recording_ = true;
}

// The frame must come from the same counter as StageOpened's and not precede it, since the
// unsigned difference would wrap: 620 after an opening at 500 gives 120. While nothing is being
// recorded a shot is ignored.
void ReplayRecorder::Fired(uint64_t frame, float aim) {
  if (recording_) replay_.volleys.push_back({frame - openFrame_, aim});
}

// Works on a copy, so recording goes on and a stage can be saved more than once, each time with
// the volleys so far.
Replay ReplayRecorder::Snapshot(uint64_t frame, const std::string& phase, int nowPoint,
                                int destroyed) const {
  Replay r = replay_;
  r.frames = frame - openFrame_;
  r.phase = phase;
  r.nowPoint = nowPoint;
  r.destroyedBlock = destroyed;
  return r;
}

// Gives the path written, or an empty string when no stage is being played or the file cannot be
// written.
std::string SaveCurrentReplay(const std::string& dataFolder) {
  auto* gc = game::GameController::instance();
  engine::World* w = engine::World::Current();
  if (!gc || !w || !ReplayRecorder::Get().Recording()) {
    engine::log::Error("No stage is being played: no replay to save");
    return {};
  }
  auto& gd = profile::GameData::Instance();
  Replay r = ReplayRecorder::Get().Snapshot(w->Time().frameCount, game::PhaseName(gc->GetPhase()),
                                            gd.NowPoint, gd.DestroyedBlock);
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path folder = fs::path(dataFolder) / "replays";
  fs::create_directories(folder, ec);
  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
  // The name holds the stage and whole seconds of the system clock, so a second save of the same
  // stage within one second overwrites the first.
  fs::path file =
      folder / ("stage" + std::to_string(r.stageNumber) + "-" + std::to_string(stamp) + ".json");
  std::ofstream out(file, std::ios::binary);
  out << r.ToJson();
  if (!out) {
    engine::log::Error("Cannot write the replay " + file.string());
    return {};
  }
  engine::log::Info("Replay saved to " + file.string());
  return file.string();
}

}  // namespace app
