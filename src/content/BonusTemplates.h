// The reward popups' templates and sprites (the stage bonus track, the bonus stack, the store
// and the free coins) and the menu's reward buttons.
#pragma once

namespace engine {
class Node;
}

namespace content {

/// Registers the templates (before the plain stand-ins, which skip what is known).
void RegisterBonusTemplates();
/// The menu's top bar: the coin label's behaviour and the store, stage bonus and bonus stack
/// buttons. `coinLabel` is the label of the coin balance.
void AddRewardButtons(engine::Node& top, engine::Node& coinLabel);

}  // namespace content
