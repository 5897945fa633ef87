// A collider on a node: a box, a right triangle or a circle, with a tag ("Block", "Wall",
// "Item", "Object"), a collision layer ("Object") and an offset from the node. While the
// component is active it is part of its world's collision scene; its shape follows the node's
// scene position and scale (colliders are axis-aligned: node rotation is not applied).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/physics/ColliderId.h"
#include "engine/physics/Shape.h"

namespace engine {

enum class ColliderKind { Box, Triangle, Circle };

/// A collision shape attached to a node.
class Collider : public Cloneable<Collider> {
 public:
  ColliderKind kind = ColliderKind::Box;
  Vec2 size{65, 65};     ///< full width and height (box, triangle), local units
  float radius = 32.5f;  ///< circle radius, local units
  TriangleCorner rightAngle = TriangleCorner::UpLeft;
  Vec2 offset{};
  std::string tag;
  std::string layer = "Object";

  Collider() = default;
  Collider(const Collider& o);

  /// The shape in scene units, from the node's current scene position and scale.
  Shape SceneShape() const;
  /// Call after changing kind, size, radius, offset or layer on an active collider.
  void Refresh();
  /// Whether queries see the collider while it is active (on by default). Switching it off
  /// keeps the collider in the collision world, in its place among ties (the order colliders
  /// were added), so switching it on again changes no later answer; disabling the component
  /// instead removes it, and enabling it adds it anew, last.
  void SetQueryable(bool on);
  bool Queryable() const { return queryable_; }
  ColliderId Id() const { return id_; }

  bool WantsUpdate() const override { return false; }
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsScene;
  ColliderId id_;
  bool queryable_ = true;
};

}  // namespace engine
