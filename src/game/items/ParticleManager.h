// Effect layers: order 0 is the field effect layer (same frame as the field: blasts, beams,
// one-shot particles, falling shock charges), order 1 the overlay layer drawn over the HUD
// (flying pickups). Each world lists its own live layers.
#pragma once

#include "engine/core/Component.h"

namespace game {

/// An effect layer node.
class ParticleManager : public engine::Cloneable<ParticleManager, engine::Behaviour> {
 public:
  /// The field effect layer's order.
  static constexpr int FIELD = 0;
  /// The overlay layer's order.
  static constexpr int OVERLAY = 1;

  int order = 0;

  const char* TypeName() const override { return "ParticleManager"; }
  /// The live layer of this order in the current world, or nullptr.
  static ParticleManager* Layer(int order);
  /// Whether a shock charge is on this layer.
  bool IsShockItemParticleOn() const { return ShockItemCount() > 0; }
  /// Shock charges on this layer (removed ones not counted).
  int ShockItemCount() const;

  bool WantsUpdate() const override { return false; }
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace game
