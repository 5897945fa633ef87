// The event stages beside the grid: EventManager offers at most one event button, for the
// first configured event stage whose prize has not been paid once the player has enough
// stages with stars; EventScript is the button: its picture, its stage number, and a press
// that plays the stage (locked while the stage before it has no star).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace menu {

/// The event button.
class EventScript : public engine::Cloneable<EventScript, engine::Behaviour> {
 public:
  engine::Handle<engine::Button> button;  ///< its own button ("Image_Button")
  engine::Handle<engine::Image> image;    ///< the event's picture ("Image_Event")
  engine::Handle<engine::Text> stageTxt;  ///< "Text_Stage"

  /// Shows the event stage: its picture and number, pressable once the stage before it has
  /// a star.
  void Init(int stageNo, const std::string& sprite);

  void OnCreate() override;
  const char* TypeName() const override { return "EventScript"; }
  bool WantsUpdate() const override { return false; }
};

/// Offers the event button.
class EventManager : public engine::Cloneable<EventManager, engine::Behaviour> {
 public:
  const engine::Node* eventButton = nullptr;  ///< the event button's template

  /// The button made, if any.
  EventScript* Button() const { return made_.Get(); }

  void OnCreate() override;
  const char* TypeName() const override { return "EventManager"; }
  bool WantsUpdate() const override { return false; }

 private:
  engine::Handle<EventScript> made_;
};

}  // namespace menu
