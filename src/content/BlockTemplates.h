// The block templates of the template pool, one per block kind ("BLOCK_SQUARE" ...
// "BLOCK_LIGHT"): body image, kind symbol, life text, shock sparkle, collider and behaviour.
#pragma once

#include <memory>

#include "engine/core/Node.h"
#include "game/field/FieldTypes.h"

namespace content {

/// Builds the template of one block kind (detached).
std::unique_ptr<engine::Node> BuildBlockTemplate(game::BlockType type);
/// Registers the builders of every block template with the template pool.
void RegisterBlockTemplates();

}  // namespace content
