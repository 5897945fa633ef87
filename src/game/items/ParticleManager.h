// Effect layers: order 0 is the field effect layer (same frame as the field: blasts, beams,
// one-shot particles), order 1 the overlay layer drawn over the HUD (flying pickups).
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

/// An effect layer node.
class ParticleManager : public engine::Cloneable<ParticleManager, engine::Behaviour> {
 public:
  int order = 0;

  const char* TypeName() const override { return "ParticleManager"; }
  /// The live layer of this order, or nullptr.
  static ParticleManager* Layer(int order);
  /// Whether a flying shock charge is on this layer.
  bool IsShockItemParticleOn() const { return false; }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  static std::vector<engine::Handle<ParticleManager>>& All();
};

}  // namespace game
