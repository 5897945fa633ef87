// One live particle of a particle system, as the renderer reads it: where it is in the
// system's local frame, its colour (alpha fading out over its life) and its size.
#pragma once

#include "engine/math/Vec.h"

namespace engine {

/// A live particle.
struct Particle {
  Vec2 position;         ///< in the local frame of the system's node
  Vec2 velocity;         ///< local units per second
  Color color;           ///< start colour, alpha scaled by the life left
  float size = 0;        ///< drawn width and height in local units
  float rotation = 0;    ///< degrees
  float age = 0;         ///< seconds since it was emitted
  float lifetime = 0;    ///< seconds it lives
  float startAlpha = 1;  ///< alpha it was emitted with
};

}  // namespace engine
