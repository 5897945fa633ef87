// Replays: a stage as it was played, as the stage file, the random generator's state when
// the field was built, the coins and skill stock it was started with, the frame and angle of
// every volley, the frame of every press of a HUD button and every touch that turned the
// balls in focus time. The simulator plays one back
// headless to the same result; the window build saves the stage being played from a key,
// so a bug report can carry it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace game {
struct StageBuilt;
struct VolleyFired;
struct HudPressed;
struct FocusTouched;
}  // namespace game

namespace app {

/// One volley: the frame (counted from the field's build) on which the aim was released.
struct ReplayVolley {
  uint64_t frame = 0;
  float aim = 90;
};

/// A press of a HUD button: the frame on which the touch came up on it.
struct ReplayPress {
  uint64_t frame = 0;
  std::string button;  ///< one of ReplayPress::Buttons()
  /// The HUD's buttons a replay may press.
  static const std::vector<std::string>& Buttons();
};

/// A touch on the field in focus time: the frame on which it went down, and where (scene).
struct ReplayTouch {
  uint64_t frame = 0;
  float x = 0, y = 0;
};

/// A recorded stage.
struct Replay {
  /// Limits of what a replay file may hold: stage numbers, and frames played (a day at 60
  /// frames a second), so that playing one back always ends.
  static constexpr int kMaxStageNumber = 100000;
  static constexpr uint64_t kMaxFrames = 60ull * 60 * 60 * 24;

  int stageNumber = 1;
  std::string stageText;
  std::array<uint32_t, 4> rng{};
  double frameSeconds = 1.0 / 60;
  std::vector<ReplayVolley> volleys;
  // What the stage looked like when the replay was saved.
  uint64_t frames = 0;  ///< frames played since the build
  std::string phase;
  int nowPoint = 0;
  int destroyedBlock = 0;
  std::vector<ReplayPress> presses;       ///< in frame order
  std::vector<ReplayTouch> focusTouches;  ///< in frame order
  /// The profile the stage was started with (a replay without them starts with a fresh one's).
  int coins = 500;
  std::array<int, 4> stock{2, 2, 2, 2};

  std::string ToJson() const;
  /// Reads a replay; nothing (and a reason) when the text is not one: a member missing or of
  /// the wrong kind, a count out of range, volleys out of order or after the last frame.
  static std::optional<Replay> FromJson(const std::string& text, std::string* error = nullptr);
};

/// Records the stage being played in one world: it listens to that world's turn controller.
class ReplayRecorder : public engine::WorldExtension {
 public:
  explicit ReplayRecorder(engine::World& world);
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;
  /// The recorder of a world, attached on first use (from then on the world's stages are
  /// recorded).
  static ReplayRecorder& Of(engine::World& world) { return world.Ext<ReplayRecorder>(); }
  /// The recorder of a world if one is attached, else nullptr.
  static ReplayRecorder* Find(engine::World& world) { return world.FindExt<ReplayRecorder>(); }

  /// The field of a stage is being built.
  void StageOpened(const game::StageBuilt& e);
  /// A volley was released.
  void Fired(const game::VolleyFired& e);
  void Pressed(const game::HudPressed& e);
  void Touched(const game::FocusTouched& e);
  bool Recording() const { return recording_; }
  /// The replay so far, with the stage's state now.
  Replay Snapshot(uint64_t frame, const std::string& phase, int nowPoint, int destroyed) const;

 private:
  engine::World* world_ = nullptr;
  Replay replay_;
  uint64_t openFrame_ = 0;
  bool recording_ = false;
};

/// Saves the stage being played in a world into the data folder's "replays" folder; returns
/// the path, or an empty string (and logs why) when nothing is being played or recorded, or
/// it cannot be written.
std::string SaveCurrentReplay(engine::World& world, const std::string& dataFolder);

}  // namespace app
