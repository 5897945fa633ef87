// The main camera: maps the logical screen (720 × 1280 portrait, origin top-left, y down)
// onto the scene (origin at the screen centre, y up, one unit per logical pixel at zoom 1).
#pragma once

#include "engine/math/Vec.h"

namespace engine {

/// Orthographic 2D camera.
struct Camera {
  Vec2 screenSize{720, 1280};  ///< logical screen size in pixels
  Vec2 center{0, 0};           ///< scene point shown at the screen centre
  float unitsPerPixel = 1;     ///< scene units per logical pixel

  Vec2 ScreenToScene(Vec2 screen) const {
    return {center.x + (screen.x - screenSize.x * 0.5f) * unitsPerPixel,
            center.y - (screen.y - screenSize.y * 0.5f) * unitsPerPixel};
  }
  Vec2 SceneToScreen(Vec2 scene) const {
    return {(scene.x - center.x) / unitsPerPixel + screenSize.x * 0.5f,
            screenSize.y * 0.5f - (scene.y - center.y) / unitsPerPixel};
  }
};

}  // namespace engine
