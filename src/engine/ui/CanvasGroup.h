// A group of interface nodes faded and switched off together: a node's CanvasGroup
// multiplies the alpha of everything drawn at and below it (groups inside groups multiply),
// and while it is not interactable no button at or below it acts on a touch, a key or a
// click. A popup fades in and out this way, and takes no touch while it closes.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class Node;

/// Alpha and interactability of a node and its descendants.
class CanvasGroup : public Cloneable<CanvasGroup> {
 public:
  float alpha = 1;           ///< 0..1, multiplies the alpha of all drawn below it
  bool interactable = true;  ///< false: the buttons below it do not act

  /// The product of the alphas of the enabled groups at and above a node.
  static float AlphaAt(const Node& node);
  /// Whether no enabled group at or above a node is switched off.
  static bool InteractableAt(const Node& node);

  bool WantsUpdate() const override { return false; }
};

}  // namespace engine
