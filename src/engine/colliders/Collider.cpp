/*
 * Builds a collision shape from the node's scene position and scale and keeps it registered with
 * the world's PhysicsScene while the component is active. The scene sets id_ on registering and
 * clears it on unregistering, so a set id marks a collider that has a shape to update.
 */
#include "engine/colliders/Collider.h"

#include <cmath>

#include "engine/colliders/PhysicsScene.h"
#include "engine/core/Node.h"

namespace engine {

Collider::Collider(const Collider& o)
    : Cloneable<Collider>(o),
      kind(o.kind),
      size(o.size),
      radius(o.radius),
      rightAngle(o.rightAngle),
      offset(o.offset),
      tag(o.tag),
      layer(o.layer),
      queryable_(o.queryable_) {}

Shape Collider::SceneShape() const {
  Node* n = GetNode();
  Vec2 scale = n->SceneScale();
  Vec2 center = n->LocalToScene(offset);
  // Half extents stay positive on a mirrored node: width 65 at scale -2 gives 65.
  Vec2 half{std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f};
  switch (kind) {
    case ColliderKind::Box:
      return BoxShape{center, half};
    case ColliderKind::Triangle:
      return RightTriangleShape{center, half, rightAngle};
    case ColliderKind::Circle:
      // A circle cannot stretch, so only the horizontal scale counts.
      return CircleShape{center, radius * std::fabs(scale.x)};
  }
  return BoxShape{center, half};
}

void Collider::Refresh() {
  if (World* w = GetWorld(); w && id_.IsSet()) PhysicsScene::Of(*w).Update(*this);
}

void Collider::SetQueryable(bool on) {
  if (queryable_ == on) return;
  queryable_ = on;
  // While unregistered only the flag is stored; Register passes it on when the collider is added.
  if (World* w = GetWorld(); w && id_.IsSet()) PhysicsScene::Of(*w).SetQueryable(*this, on);
}

void Collider::OnCreate() {
  // Counted from creation to destruction, so a disabled collider still counts on its node.
  GetNode()->AddColliderCount(1);
}

void Collider::OnEnable() {
  if (World* w = GetWorld()) PhysicsScene::Of(*w).Register(*this);
}

void Collider::OnDisable() {
  if (World* w = GetWorld()) PhysicsScene::Of(*w).Unregister(*this);
}

void Collider::OnDestroy() {
  GetNode()->AddColliderCount(-1);
}

}  // namespace engine
