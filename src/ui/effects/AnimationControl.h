// The hook on an animated node that turns reaching a named state into an action: hiding
// or destroying the node, closing its popup, building skill 3's safety zone, readying the
// shock ball, or making a stage button jump when it is the stage to play.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace ui {

/// Actions on entering states "Deactivate", "Destroy", "PopupClose"/"PopupClosed",
/// "Skill3EndR", "Skill3EndL", "SetShockBall" and "UIGiftReady".
class AnimationControl : public engine::Cloneable<AnimationControl, engine::Behaviour> {
 public:
  const char* TypeName() const override { return "AnimationControl"; }
  void OnStateEnter(const std::string& state) override;
  bool WantsUpdate() const override { return false; }
};

}  // namespace ui
