// Typed handles to colliders. A handle carries a generation so that one kept after its
// collider was removed reads as absent, even once the slot is reused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

/// Names one collider of a CollisionWorld. The default value names none.
struct ColliderId {
  uint32_t index = 0;       ///< slot in the world
  uint32_t generation = 0;  ///< slot's generation when the collider was added; 0 is never live

  /// True for a handle that was ever issued (it may still be stale).
  constexpr bool IsSet() const { return generation != 0; }
  constexpr bool operator==(const ColliderId&) const = default;
  /// Orders by slot first, which is the order queries break ties by.
  constexpr bool operator<(const ColliderId& o) const {
    return index != o.index ? index < o.index : generation < o.generation;
  }
};

}  // namespace engine

/// Lets the glue keep maps from colliders to nodes.
template <>
struct std::hash<engine::ColliderId> {
  std::size_t operator()(const engine::ColliderId& id) const noexcept {
    return std::hash<uint64_t>{}((uint64_t{id.generation} << 32) | id.index);
  }
};
