// A part of the menu shown only during the tutorial (arriveAtTutorial, the default) or only
// after it: when it is created, the node is deactivated if it does not belong now.
#pragma once

#include "engine/core/Component.h"

namespace menu {

/// Hides its node outside the part of the game it belongs to.
class ContentLockScript : public engine::Cloneable<ContentLockScript, engine::Behaviour> {
 public:
  bool arriveAtTutorial = true;  ///< shown during the tutorial (true) or after it (false)

  void OnCreate() override;
  const char* TypeName() const override { return "ContentLockScript"; }
  bool WantsUpdate() const override { return false; }
};

}  // namespace menu
