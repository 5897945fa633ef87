// The menu's bonus stack counter: "stars / 15" on a button that opens the bonus stack popup,
// pressable (and highlighted) once a stack is full. It reads the stack when made and then
// every 0.5 s of real time.
//
// Layout: the button on its own node, its text "Text_Count" and the highlight
// "Image_Highlight" below it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace profile {

/// The bonus stack counter button.
class BonusStackScript : public engine::Cloneable<BonusStackScript, engine::Behaviour> {
 public:
  static constexpr float CHECK_TIME = 0.5f;

  engine::Handle<engine::Text> text;
  engine::Handle<engine::Button> button;
  engine::Handle<engine::Node> highlight;
  bool waitingLoop = false;  ///< a wait before the next check is under way
  float waitLeft = 0;

  /// Shows the stack and makes the button pressable from 15 stars on.
  void CheckStack();

  const char* TypeName() const override { return "BonusStackScript"; }
  void OnCreate() override;
  void Update() override;
};

}  // namespace profile
