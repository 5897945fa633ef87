// A button: a touch that goes down and up inside its area clicks it. Click handlers can also
// be run by code (Click()), which is how tests and tools press buttons.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

/// A clickable area centred on its node.
class Button : public Cloneable<Button> {
 public:
  bool interactable = true;
  /// The game operation its click is bound to ("Scene_GoToMenu"), by which scenario scripts
  /// and tools find it wherever the layout put it; empty for a button without one.
  std::string operation;
  Vec2 size{0, 0};  ///< hit area in local units; 0 takes the node's image size

  /// Adds a click handler; handlers run in the order added.
  void AddClick(std::function<void()> handler) { onClick_.push_back(std::move(handler)); }
  void ClearClicks() { onClick_.clear(); }
  /// Whether a click does anything (a button without handlers only takes touches: a
  /// popup's backdrop).
  bool HasClicks() const { return !onClick_.empty(); }
  /// Binds the click to a named operation: sets `operation` and adds the handler.
  void Bind(std::string name, std::function<void()> handler) {
    operation = std::move(name);
    AddClick(std::move(handler));
  }
  /// Runs the click handlers if the button is interactable and active.
  void Click();
  /// Whether a scene point is inside the hit area.
  bool Contains(Vec2 scenePoint) const;
  /// The hit area's size in local units.
  Vec2 HitSize() const;

  bool WantsUpdate() const override { return false; }

 private:
  std::vector<std::function<void()>> onClick_;
};

}  // namespace engine
