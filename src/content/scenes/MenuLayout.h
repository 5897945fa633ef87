// The Menu scene: the top bar (title, the tutorial's hint, coins, options), the stage grid
// between the bars, the bottom bar (the recent-stage button, the event button, a developer's
// coin button in development builds), the popup layer and the scene's controller.
#pragma once

namespace engine {
class World;
class Node;
}  // namespace engine

namespace content {

/// Builds the Menu scene under root.
void BuildMenuScene(engine::World& world, engine::Node& root);

/// Adds the popup layer and the scene's controller (the Menu and the Game scene have both;
/// the controller is made after the layer, before what opens popups when it starts, and
/// updates first in the frame).
void AddSceneController(engine::Node& root);

}  // namespace content
