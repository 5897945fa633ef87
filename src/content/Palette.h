// The game's colours, shared by every layout so that the scenes and popups look alike: the
// buttons' faces by what they do, the popups' panel, and the four skills' colours and glyphs.
#pragma once

#include "engine/math/Vec.h"

namespace content {

inline constexpr engine::Color kBlue{0.22f, 0.5f, 0.95f, 1};             ///< a plain action
inline constexpr engine::Color kGreen{0.2f, 0.72f, 0.35f, 1};            ///< go on, agree, claim
inline constexpr engine::Color kOrange{0.95f, 0.55f, 0.1f, 1};           ///< play, pay, quit
inline constexpr engine::Color kGrey{0.4f, 0.42f, 0.5f, 1};              ///< close, decline
inline constexpr engine::Color kPopupPanel{0.12f, 0.14f, 0.26f, 0.97f};  ///< a popup's frame

/// Skills 1 to 4: halve, lift, wall, beam.
inline constexpr engine::Color kSkillColors[4] = {
    {0.95f, 0.35f, 0.35f, 1}, {0.3f, 0.75f, 1, 1}, {0.45f, 0.9f, 0.4f, 1}, {0.85f, 0.5f, 1, 1}};
inline constexpr const char* kSkillGlyphs[4] = {"1/2", "UP", "WALL", "BEAM"};

}  // namespace content
