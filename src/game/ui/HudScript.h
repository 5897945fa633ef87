// The stage number at the top of the Game scene.
#pragma once

#include "engine/core/Component.h"

namespace game {

/// Keeps the HUD's stage text current.
class HudScript : public engine::Cloneable<HudScript, engine::Behaviour> {
 public:
  const char* TypeName() const override { return "HudScript"; }
  void Update() override;
};

}  // namespace game
