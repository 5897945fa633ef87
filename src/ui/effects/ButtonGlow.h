// A glow behind a button (a child of the button's node) that shows, and animates, only
// while the button can be pressed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Animator;
class Button;
class Image;
}  // namespace engine

namespace ui {

/// Follows the parent button's interactable state.
class ButtonGlow : public engine::Cloneable<ButtonGlow, engine::Behaviour> {
 public:
  engine::Handle<engine::Animator> animator;
  engine::Handle<engine::Image> image;
  engine::Handle<engine::Button> button;
  bool state = false;  ///< the interactable state last applied

  const char* TypeName() const override { return "ButtonGlow"; }
  void OnCreate() override;
  void Update() override;

 private:
  void Apply(bool on);
};

}  // namespace ui
