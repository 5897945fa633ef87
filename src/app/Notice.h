// Notices: a short text over every scene for a few seconds (it survives scene changes), for
// what the player must know at once: a profile that cannot be kept, a stage that cannot be
// loaded, a replay saved.
#pragma once

#include <string>

namespace engine {
class Node;
class World;
}  // namespace engine

namespace app {

/// Shows `text` in a node named `name` on the persistent root, gone after a few seconds of
/// real time; nothing for an empty text. Returns the node (nullptr if nothing is shown).
engine::Node* ShowNotice(engine::World& world, const std::string& name, const std::string& text);

}  // namespace app
