// The Game scene's HUD: the score board, the coin count and the two bars (skills between
// volleys, the volley controls during one) with their animations.
#pragma once

namespace engine {
class Node;
}

namespace content {

/// Builds the HUD under the scene's root, and puts its manager on `manager` (before the turn
/// controller is made: it shows the skill bar when it builds the field).
void BuildHud(engine::Node& root, engine::Node& manager);

}  // namespace content
