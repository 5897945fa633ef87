// Gives a button its click sound: a click of the node plays "Button" when the node has no
// button or its button component is enabled.
#pragma once

#include "engine/core/Component.h"

namespace audio {

/// The click sound of a button node.
class ButtonClickSound : public engine::Cloneable<ButtonClickSound, engine::Behaviour> {
 public:
  /// The node was clicked.
  void OnClick();

  const char* TypeName() const override { return "ButtonClickSound"; }
  void OnCreate() override;
  bool WantsUpdate() const override { return false; }
};

}  // namespace audio
