// The layout of the Game scene: the field (background, walls, the block, item and ball
// containers, the launcher with its guide and count), effect layers and the HUD.
#pragma once

namespace engine {
class World;
class Node;
}  // namespace engine

namespace content {

/// Builds the Game scene under root (the turn controller is added last: it builds the
/// field from the stage file when it is enabled), with its pause button, popup layer and
/// the scene's controller (which opens the popups due at scene start).
void BuildGameScene(engine::World& world, engine::Node& root);

}  // namespace content
