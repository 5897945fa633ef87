// Scenes that stand in until their real content exists: each shows its name.
#pragma once

namespace engine {
class World;
}

namespace content {

/// Registers the tool scene "Maker" with simple stand-in content.
void RegisterPlaceholderScenes(engine::World& world);

}  // namespace content
