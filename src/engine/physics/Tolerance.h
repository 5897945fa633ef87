// The contact tolerance shared by every collision query, so that sweeps, overlaps and
// point tests agree on what "touching" means.
#pragma once

namespace engine {

/// Gap, in field units, at or below which a circle counts as touching a shape (2^-13, about
/// 1.2e-4). A power of two so that a gap of exactly this much is exact in float.
inline constexpr float kContactTolerance = 1.0f / 8192.0f;

}  // namespace engine
