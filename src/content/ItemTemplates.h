// The item templates of the template pool: the item ("GAME_ITEM"), the beam and blast
// effects of laser and bomb blocks ("GAME_LASER", "GAME_BOMB") and the shock charge
// ("PARTICLE_SHOCKITEM"), with the item sprites they draw.
#pragma once

#include <memory>

#include "engine/core/Node.h"

namespace content {

/// Builds the item template (detached).
std::unique_ptr<engine::Node> BuildItemTemplate();
/// Builds the shock charge template (detached).
std::unique_ptr<engine::Node> BuildShockItemTemplate();
/// Builds the beam template: a flash along the node's x axis that removes itself.
std::unique_ptr<engine::Node> BuildLaserTemplate();
/// Builds the blast template: a 3 x 3 flash played by the state "ParticleLaserBomb".
std::unique_ptr<engine::Node> BuildBombTemplate();
/// Registers the painted item, wormhole and shock sprites with the sprite library.
void RegisterItemSprites();
/// Registers the beam and blast templates with the template pool.
void RegisterLaserTemplates();
/// Registers the item templates, the effect templates and the item sprites.
void RegisterItemTemplates();

}  // namespace content
