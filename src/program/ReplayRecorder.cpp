// Recording the stage being played, and saving it as a replay file.
#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/core/WorldLocal.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "game/field/GameController.h"
#include "game/field/StageFile.h"
#include "game/field/TurnHooks.h"
#include "profile/GameData.h"
#include "program/Replay.h"

namespace app {

// The four hooks keep a plain pointer to this recorder, which is one reason it cannot be copied.
// StageOpened reads world_, so it has to be set before the first hook fires.
ReplayRecorder::ReplayRecorder(engine::World& world) {
  auto& hooks = game::TurnHooks::Of(world);
  hooks.OnStageBuilt([this](const game::StageBuilt& e) { StageOpened(e); });
  hooks.OnVolleyFired([this](const game::VolleyFired& e) { Fired(e); });
  hooks.OnHudPressed([this](const game::HudPressed& e) { Pressed(e); });
  hooks.OnFocusTouched([this](const game::FocusTouched& e) { Touched(e); });
  world_ = &world;
}

// Starts from a fresh Replay, so volleys, presses and touches of the stage before do not carry
// over.
void ReplayRecorder::StageOpened(const game::StageBuilt& e) {
  replay_ = Replay{};
  replay_.stageNumber = e.stage;
  // The file as the world reads it now (a text given to a session shadows the assets).
  replay_.stageText = engine::Resources::ReadText(game::StagePath(e.stage)).value_or("");
  replay_.rng = e.rng;
  // Without a live profile the Replay's own defaults stay: 500 coins and 2 of each skill.
  if (auto* gd = profile::GameData::LiveIn(*world_)) {
    replay_.coins = gd->Coin();
    // Skills are numbered from 1 and the stock from 0, so skill 4 lands in stock[3].
    for (int n = 1; n <= 4; ++n) replay_.stock[static_cast<size_t>(n - 1)] = gd->Skill(n);
  }
  // Later events are stored relative to this frame: a field built at frame 1200 and a volley at
  // 1260 give 60.
  openFrame_ = e.frame;
  // Nothing in this class clears the flag again, so SaveCurrentReplay also asks for a live game
  // controller.
  recording_ = true;
}

void ReplayRecorder::Pressed(const game::HudPressed& e) {
  if (recording_) replay_.presses.push_back({e.frame - openFrame_, e.button});
}

void ReplayRecorder::Touched(const game::FocusTouched& e) {
  if (recording_) replay_.focusTouches.push_back({e.frame - openFrame_, e.x, e.y});
}

void ReplayRecorder::Fired(const game::VolleyFired& e) {
  if (recording_) replay_.volleys.push_back({e.frame - openFrame_, e.aim});
}

// Works on a copy, so recording goes on and the same stage can be saved again later. The frame
// must not lie before openFrame_, as the unsigned difference would wrap.
Replay ReplayRecorder::Snapshot(uint64_t frame, const std::string& phase, int nowPoint,
                                int destroyed) const {
  Replay r = replay_;
  r.frames = frame - openFrame_;
  r.phase = phase;
  r.nowPoint = nowPoint;
  r.destroyedBlock = destroyed;
  return r;
}

std::string SaveCurrentReplay(engine::World& world, const std::string& dataFolder) {
  auto* gc = engine::WorldLocal<game::GameController>::Of(world);
  ReplayRecorder* recorder = ReplayRecorder::Find(world);
  auto* gd = profile::GameData::LiveIn(world);
  if (!gc || !gd || !recorder || !recorder->Recording()) {
    engine::log::Error("No stage is being played: no replay to save");
    return {};
  }
  Replay r = recorder->Snapshot(world.Time().frameCount, game::PhaseName(gc->GetPhase()),
                                gd->NowPoint, gd->DestroyedBlock);
  namespace fs = std::filesystem;
  // The error code keeps create_directories from throwing. A folder that could not be made leaves
  // the stream below unopened, and that is what gets reported.
  std::error_code ec;
  fs::path folder = fs::path(dataFolder) / "replays";
  fs::create_directories(folder, ec);
  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
  // Stage 12 gives a name like stage12-1700000000.json; a second save of that stage within the
  // same second replaces the first.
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
