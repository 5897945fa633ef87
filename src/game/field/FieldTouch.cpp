/*
 * Maps the touch from screen to scene through the world's camera, then asks the physics scene for
 * the collider there; tags must match exactly.
 */
#include "game/field/FieldTouch.h"

#include "engine/colliders/Collider.h"
#include "engine/colliders/PhysicsScene.h"
#include "engine/core/World.h"

namespace game {

bool IsFieldTag(const std::string& tag) {
  return tag == "Object" || tag == "Wall" || tag == "Block" || tag == "Item";
}

engine::Collider* ColliderUnderTouch(engine::World& world) {
  engine::Vec2 p = world.GetCamera().ScreenToScene(world.Input().touchPosition);
  return engine::PhysicsScene::Of(world).OverlapPoint(p);
}

}  // namespace game
