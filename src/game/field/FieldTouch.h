// What a touch on the play field finds: the collider under it, and whether that is part of
// the field (the backdrop, a wall, a block or an item) rather than the interface.
#pragma once

#include <string>

namespace engine {
class Collider;
class World;
}  // namespace engine

namespace game {

/// The tags of the field's colliders a touch may start from.
bool IsFieldTag(const std::string& tag);

/// The collider under the world's touch, as a short ray from the touch point would find it.
engine::Collider* ColliderUnderTouch(engine::World& world);

}  // namespace game
