// The templates of the menu's and the settings' popups, and the tutorial overlay of the
// Game scene.
#pragma once

#include "engine/core/World.h"

namespace engine {
class Node;
}

namespace content {

/// Registers the templates of the options, pause, language, help, exit, terms and tutorial
/// popups (once for the program).
void RegisterSettingsTemplates();

/// Adds the tutorial overlay ("Tutorial", with its TutorialScript) under the Game scene's
/// root, below its popup layer.
void AddTutorialOverlay(engine::Node& root);

/// How a world builds its Game scene: tools that play without anyone at the screen leave
/// the tutorial's overlay and card out.
struct GameSceneOptions : engine::WorldExtension {
  bool tutorial = true;  ///< the tutorial overlay of stages 1 to 7 (and its card)
};

}  // namespace content
