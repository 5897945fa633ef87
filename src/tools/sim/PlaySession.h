// A headless game session: a world on the headless backend, a profile that is not kept,
// the game's content, and a stage opened in the Game scene. Tests, the simulator and the
// benchmarks play through it with the same touches a player would make. Everything the
// session plays with belongs to its world, so sessions may run side by side (the bot's
// candidate copies, two simulations interleaved or on two threads); each call makes the
// session's world current for its duration.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/headless/HeadlessRunner.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/services/FakeServices.h"
#include "game/field/FieldTypes.h"

namespace engine {
struct Services;
}

namespace game {
class GameController;
class BallManager;
class BlockManager;
class ItemManager;
}  // namespace game

namespace tools {

/// One headless session of the game.
class PlaySession {
 public:
  explicit PlaySession(uint64_t seed = 1);
  /// A session that plays with the given profile store (not owned; it must outlive the
  /// session) instead of one of its own that is not kept.
  PlaySession(uint64_t seed, engine::PreferenceStore& profile);
  ~PlaySession();
  PlaySession(const PlaySession&) = delete;
  PlaySession& operator=(const PlaySession&) = delete;

  engine::World& World() { return runner_.GetWorld(); }
  engine::HeadlessRunner& Runner() { return runner_; }
  /// The session's own profile store (unused when it was given another).
  engine::MemoryPreferenceStore& Store() { return store_; }
  /// The profile store the session plays with.
  engine::PreferenceStore& Profile();
  /// The platform services the session plays with (fakes: scriptable, nothing leaves).
  engine::FakeServices& Services() { return services_; }

  /// Opens the Game scene on a stage given as stage-file text (as stage number `stage`).
  bool OpenStageText(const std::string& json, int stage = 1);
  /// Opens the Game scene on a stage file of the assets.
  bool OpenStage(int stage);

  game::GameController* Controller() const;
  game::BallManager* Balls() const;
  game::BlockManager* Blocks() const;
  game::ItemManager* Items() const;
  game::Phase CurrentPhase() const;

  /// Runs frames until the phase is `phase` (true) or maxFrames have run (false).
  bool RunUntilPhase(game::Phase phase, uint64_t maxFrames = 60 * 60);
  /// The player may aim now: the turn controller waits for a touch and nothing holds the aim
  /// back (a shock charge still on the field flies to the special button first).
  bool ReadyToAim();
  /// The field waits for the player and would take a touch, or the stage is over.
  bool Settled();
  /// Runs frames until the field is settled. eachFrame, when given, looks at the game before
  /// every check: once before the first frame, then after each frame. A volley still in flight
  /// after LONG_VOLLEY_FRAMES is ended with End-move, as a player ends it.
  bool RunUntilSettled(uint64_t maxFrames = 60 * 600, const std::function<void()>& eachFrame = {});
  /// A volley in flight this long (in frames, over five minutes) is one a player ends: its
  /// balls bounce on and on (flat between the walls, where nothing brings them down).
  static constexpr uint64_t LONG_VOLLEY_FRAMES = 20000;
  /// Presses End-move, as the HUD's button does: every ball heads home. False (and nothing
  /// done) when no volley is in flight.
  bool EndVolley();
  /// Touches the field in the direction `angle` from the launcher (one frame down).
  void PressAt(float angleDegrees);
  /// Touch down, then release on the next frame: a volley at `angle`. False when the game
  /// did not take the touch (no volley was fired).
  bool Fire(float angleDegrees);
  /// A tap on the HUD's button of that name: down on this frame, up on the next (where the
  /// button takes it). False when the scene has no such button.
  bool Press(const std::string& button);

 private:
  engine::MemoryPreferenceStore store_;
  engine::FakeServices services_;
  engine::HeadlessRunner runner_;
};

/// While it lives, the offers of a world that would wait for a player (revive, results,
/// start bonus, last chance, and every other popup of the scene) are answered as closed:
/// tools play on without anyone at the screen.
class ClosedOffers {
 public:
  explicit ClosedOffers(engine::World& world);
  ~ClosedOffers();
  ClosedOffers(const ClosedOffers&) = delete;
  ClosedOffers& operator=(const ClosedOffers&) = delete;

 private:
  engine::World& world_;
};

/// True in the phases where the player must act or the stage is over.
bool IsSettledPhase(game::Phase p);

}  // namespace tools
