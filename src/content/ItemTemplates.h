// The item template of the template pool ("GAME_ITEM"): kind image, beam nodes, particles,
// collider and behaviour. The kind's sprite is chosen when the item is placed.
#pragma once

#include <memory>

#include "engine/core/Node.h"

namespace content {

/// Builds the item template (detached).
std::unique_ptr<engine::Node> BuildItemTemplate();
/// Registers the item template's builder with the template pool.
void RegisterItemTemplates();

}  // namespace content
