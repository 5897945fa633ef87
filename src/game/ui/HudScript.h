// The score board at the top of the Game scene: the stage number and the points.
#pragma once

#include "engine/core/Component.h"

namespace game {

/// Keeps the HUD's stage and score texts current.
class HudScript : public engine::Cloneable<HudScript, engine::Behaviour> {
 public:
  const char* TypeName() const override { return "HudScript"; }
  void Update() override;
};

}  // namespace game
