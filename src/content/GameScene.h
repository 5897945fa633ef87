// The layout of the Game scene: the field (background, walls, the block, item and ball
// containers, the launcher with its guide and count), effect layers and the HUD.
#pragma once

namespace engine {
class World;
class Node;
}  // namespace engine

namespace content {

/// Builds the Game scene under root (the turn controller is added last: it builds the
/// field from the stage file when it is enabled).
void BuildGameScene(engine::World& world, engine::Node& root);

/// Adds the launcher to the scene's "Field" node: the turn controller's own node, with the
/// aim guide and the ball count. Its controller builds the field once it is enabled.
engine::Node* AddLauncher(engine::Node& field);

}  // namespace content
