// Beams and blasts fired by laser and bomb blocks (and the revive): all damage is dealt when
// the effect node is initialised, in one pass over the blocks; the node then only plays its
// visual effect.
#pragma once

#include "engine/core/Component.h"

namespace game {

class BlockScript;

/// Kinds of beams.
enum class LaserType : int { V = 0, H = 1, X = 2, XC = 3, B = 4 };

/// The behaviour of one beam or blast node.
class LaserScript : public engine::Cloneable<LaserScript, engine::Behaviour> {
 public:
  LaserType laserType = LaserType::H;

  const char* TypeName() const override { return "LaserScript"; }

  /// Creates a beam on the field effect layer at field coordinates (cell × 65) and fires it.
  static LaserScript* CreateLaser(float x, float y, LaserType type);
  /// Creates a 3 × 3 blast on the field effect layer and fires it.
  static LaserScript* CreateBomb(float x, float y);
  void InitLaser(float x, float y, LaserType type);
  void InitBomb(float x, float y);
  static bool IsBigBlock(const BlockScript* block);
};

}  // namespace game
