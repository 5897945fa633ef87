// Beams and blasts fired by laser and bomb blocks (and the revive): all damage is dealt when
// the effect node is initialised, in one pass over the blocks in child order; a block that
// dies in the pass may fire its own beam, whose whole pass runs inside the outer one. The
// node then only plays its flash (or blast) animation and removes itself when it ends.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class BlockScript;

/// Kinds of beams.
enum class LaserType : int { V = 0, H = 1, X = 2, XC = 3, B = 4 };

/// The behaviour of one beam or blast node.
class LaserScript : public engine::Cloneable<LaserScript, engine::Behaviour> {
 public:
  LaserType laserType = LaserType::H;

  /// Animation state of the blast.
  static constexpr const char* BOMB_STATE = "ParticleLaserBomb";
  /// Animation event that ends an effect (its node removes itself).
  static constexpr const char* END_EVENT = "EffectEnd";

  const char* TypeName() const override { return "LaserScript"; }

  /// Creates a beam on the field effect layer at field coordinates (cell × 65) and fires it.
  static LaserScript* CreateLaser(float x, float y, LaserType type);
  /// Creates a 3 × 3 blast on the field effect layer and fires it.
  static LaserScript* CreateBomb(float x, float y);
  /// The revive: horizontal beams along rows -8, -7 and -6, in that order.
  static void FireReviveBeams();

  /// Places the beam and deals its damage.
  void InitLaser(float x, float y, LaserType type);
  /// Places the blast, starts its animation and deals its damage.
  void InitBomb(float x, float y);
  /// Dynamite and light blocks: their 3 × 3 body is reached from next to it.
  static bool IsBigBlock(const BlockScript* block);

  bool WantsUpdate() const override { return false; }
  void OnAnimationEvent(const std::string& event) override;

 private:
  /// Sizes the "Beam" child to the part of the line that crosses the field.
  void FitBeam(float x, float y, float angleDegrees);
};

}  // namespace game
