// What the turn controller tells whoever listens in its world: a stage's field is being
// built, a volley was released, a button of the HUD was pressed, a touch during focus time
// turned the balls. The program's replay recorder listens; a world nobody
// listens to (the bot's candidate copies) tells no one.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace game {

/// The field of a stage is being built (before any of its random draws).
struct StageBuilt {
  int stage = 0;
  std::array<uint32_t, 4> rng{};  ///< the world's generator when the build begins
  uint64_t frame = 0;
};

/// A volley was released.
struct VolleyFired {
  uint64_t frame = 0;
  float aim = 90;
};

/// A button of the HUD was clicked (by the player's touch).
struct HudPressed {
  uint64_t frame = 0;
  std::string button;  ///< the button's node name ("Button_Skill2", "Button_Rewind", ...)
};

/// A touch on the field during focus time turned the balls towards it.
struct FocusTouched {
  uint64_t frame = 0;
  float x = 0, y = 0;  ///< the touch in scene units
};

/// The hooks of a world's turn controller.
class TurnHooks : public engine::WorldExtension {
 public:
  /// The hooks of a world (made when first listened to).
  static TurnHooks& Of(engine::World& world) { return world.Ext<TurnHooks>(); }

  void OnStageBuilt(std::function<void(const StageBuilt&)> fn) {
    stageBuilt_.push_back(std::move(fn));
  }
  void OnVolleyFired(std::function<void(const VolleyFired&)> fn) {
    volleyFired_.push_back(std::move(fn));
  }
  void OnHudPressed(std::function<void(const HudPressed&)> fn) {
    hudPressed_.push_back(std::move(fn));
  }
  void OnFocusTouched(std::function<void(const FocusTouched&)> fn) {
    focusTouched_.push_back(std::move(fn));
  }

  /// Raised by the turn controller; nothing happens in a world nobody listens to.
  static void RaiseStageBuilt(engine::World& world, const StageBuilt& e) {
    if (TurnHooks* h = world.FindExt<TurnHooks>())
      for (auto& fn : h->stageBuilt_) fn(e);
  }
  static void RaiseVolleyFired(engine::World& world, const VolleyFired& e) {
    if (TurnHooks* h = world.FindExt<TurnHooks>())
      for (auto& fn : h->volleyFired_) fn(e);
  }
  static void RaiseHudPressed(engine::World& world, const HudPressed& e) {
    if (TurnHooks* h = world.FindExt<TurnHooks>())
      for (auto& fn : h->hudPressed_) fn(e);
  }
  static void RaiseFocusTouched(engine::World& world, const FocusTouched& e) {
    if (TurnHooks* h = world.FindExt<TurnHooks>())
      for (auto& fn : h->focusTouched_) fn(e);
  }

 private:
  std::vector<std::function<void(const StageBuilt&)>> stageBuilt_;
  std::vector<std::function<void(const VolleyFired&)>> volleyFired_;
  std::vector<std::function<void(const HudPressed&)>> hudPressed_;
  std::vector<std::function<void(const FocusTouched&)>> focusTouched_;
};

}  // namespace game
