// The game's content: node templates, scene layouts and painted sprites. Templates and
// sprites are registered once for the program (by whoever asks first; every world builds
// from the same tables), scenes with each world before it builds them.
#pragma once

namespace engine {
class World;
}

namespace content {

/// Registers every template and sprite, and the scenes of the game with the world.
void RegisterAll(engine::World& world);

/// Templates of balls and ball/block effects.
void RegisterBallTemplates();
/// Templates of the 24 block kinds.
void RegisterBlockTemplates();
/// The item template.
void RegisterItemTemplates();
/// The popup layer, the message popup, and the win and lose popups.
void RegisterPopupTemplates();
/// The reward popups (missions, daily bonus, daily gift, notices) and their prize pictures.
void RegisterRewardTemplates();
/// The in-stage offers' popups (start bonus, revive, last chance) and the rewarded-video
/// manager with the desktop's simulated video.
void RegisterOfferTemplates();
/// The sound players' templates and the reward display.
void RegisterEffectTemplates();
/// The scene builders ("Splash", "Menu", "Game" and the tool scene "Maker").
void RegisterScenes(engine::World& world);

}  // namespace content
