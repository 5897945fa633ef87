/*
 * Turns a played stage into JSON and back, and records one as it is played. StageOpened starts a
 * record, Fired adds a volley with its frame counted from the opening, and Snapshot copies the
 * record and adds the end state. SaveCurrentReplay takes such a snapshot from the running game and
 * writes ToJson's text to a file; FromJson reads that text back and refuses what it cannot use.
 * The recorder is one shared object, so opening a stage replaces the previous record.
 */
#include "app/Replay.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/field/GameController.h"
#include "profile/GameData.h"

namespace app {

// The ordered JSON type keeps the members in the order they are set here; their names must match
// those FromJson reads.
std::string Replay::ToJson() const {
  nlohmann::ordered_json j;
  j["stageNumber"] = stageNumber;
  j["stageText"] = stageText;
  j["rng"] = rng;
  j["frameSeconds"] = frameSeconds;
  nlohmann::ordered_json v = nlohmann::ordered_json::array();
  for (const ReplayVolley& r : volleys) v.push_back({{"frame", r.frame}, {"aim", r.aim}});
  j["volleys"] = std::move(v);
  j["frames"] = frames;
  j["phase"] = phase;
  j["NowPoint"] = nowPoint;
  j["DestroyedBlock"] = destroyedBlock;
  return j.dump(2);
}

std::optional<Replay> Replay::FromJson(const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Replay> {
    if (error) *error = why;
    return std::nullopt;
  };
  // With exceptions off, bad text gives a discarded value rather than a throw.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  try {
    Replay r;
    r.stageNumber = j.at("stageNumber").get<int>();
    r.stageText = j.at("stageText").get<std::string>();
    r.rng = j.at("rng").get<std::array<uint32_t, 4>>();
    // Members read with value() may be absent and take the default; those read with at() throw
    // when missing, which the catch below turns into a failure.
    r.frameSeconds = j.value("frameSeconds", 1.0 / 60);
    for (const auto& v : j.at("volleys"))
      r.volleys.push_back({v.at("frame").get<uint64_t>(), v.at("aim").get<float>()});
    r.frames = j.value("frames", uint64_t{0});
    r.phase = j.value("phase", std::string());
    r.nowPoint = j.value("NowPoint", 0);
    r.destroyedBlock = j.value("DestroyedBlock", 0);
    // Exactly 1 second passes; 0, negative values and anything above 1 do not.
    if (r.frameSeconds <= 0 || r.frameSeconds > 1) return fail("bad frameSeconds");
    return r;
  } catch (const nlohmann::json::exception& e) {
    return fail(std::string("missing or bad member: ") + e.what());
  }
}

ReplayRecorder& ReplayRecorder::Get() {
  static ReplayRecorder r;
  return r;
}

void ReplayRecorder::StageOpened(int stage, std::string stageText,
                                 const std::array<uint32_t, 4>& rng, uint64_t frame) {
  replay_ = Replay{};
  replay_.stageNumber = stage;
  replay_.stageText = std::move(stageText);
  replay_.rng = rng;
  openFrame_ = frame;
  recording_ = true;
}

// With the stage opened at frame 500, a volley fired at 620 is stored at 120.
void ReplayRecorder::Fired(uint64_t frame, float aim) {
  if (recording_) replay_.volleys.push_back({frame - openFrame_, aim});
}

Replay ReplayRecorder::Snapshot(uint64_t frame, const std::string& phase, int nowPoint,
                                int destroyed) const {
  Replay r = replay_;
  r.frames = frame - openFrame_;
  r.phase = phase;
  r.nowPoint = nowPoint;
  r.destroyedBlock = destroyed;
  return r;
}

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
  // With an error code the call does not throw on a file error; a missing folder shows as a failed
  // stream below.
  std::error_code ec;
  fs::path folder = fs::path(dataFolder) / "replays";
  fs::create_directories(folder, ec);
  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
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
