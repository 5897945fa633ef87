// The Splash scene: the backdrop, the logo (shown once the start-up has done its work) and
// the start-up sequence.
#pragma once

namespace engine {
class World;
class Node;
}  // namespace engine

namespace content {

/// Builds the Splash scene under root.
void BuildSplashScene(engine::World& world, engine::Node& root);

}  // namespace content
