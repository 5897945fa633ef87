// Scenes that stand in until their real content exists: each shows its name and a button.
#pragma once

namespace engine {
class World;
}

namespace content {

/// Registers "Splash", "Menu", "Game" and "Maker" with simple stand-in content.
void RegisterPlaceholderScenes(engine::World& world);

}  // namespace content
