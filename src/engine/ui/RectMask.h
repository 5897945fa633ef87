// Clipping of interface nodes: a node with a RectMask shows its descendants only inside its
// rectangle (centred on the node, unrotated), and touches outside it do not reach their
// buttons. An InputBlocker stops touches from reaching anything drawn below it (a dimmed
// backdrop, the scene fader's cover) while its node is active.
#pragma once

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/math/Vec.h"

namespace engine {

/// Clips the node's descendants to a rectangle around the node.
class RectMask : public Cloneable<RectMask> {
 public:
  Vec2 size{100, 100};  ///< the visible rectangle in local units

  /// Whether a scene point is inside the rectangle.
  bool Contains(Vec2 scenePoint) const {
    Vec2 local = GetNode()->SceneToLocal(scenePoint);
    return std::fabs(local.x) <= size.x * 0.5f && std::fabs(local.y) <= size.y * 0.5f;
  }
  bool WantsUpdate() const override { return false; }
};

/// Takes the touches inside its area so nothing drawn below it is pressed.
class InputBlocker : public Cloneable<InputBlocker> {
 public:
  Vec2 size{0, 0};  ///< blocked area in local units; 0 blocks the whole screen

  bool Blocks(Vec2 scenePoint) const {
    if (!Enabled() || size.x <= 0 || size.y <= 0) return Enabled();
    Vec2 local = GetNode()->SceneToLocal(scenePoint);
    return std::fabs(local.x) <= size.x * 0.5f && std::fabs(local.y) <= size.y * 0.5f;
  }
  bool WantsUpdate() const override { return false; }
};

}  // namespace engine
