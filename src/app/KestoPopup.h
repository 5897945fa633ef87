// The popup stack shared by every dialog of a world. Only the queries the play field needs
// exist so far: how many popups are open and whether the dimming backdrop is up.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class World;
}

namespace app {

/// Base of every popup behaviour.
class KestoPopup : public engine::Behaviour {
 public:
  /// Number of popups in the stack of the current world.
  static int GetPopupCount();
  /// The stack is not empty and its top popup dims the screen.
  static bool IsBlackFade();

 protected:
  /// The popup stack of a world (open popups, the top last).
  static std::vector<engine::Handle<KestoPopup>>& Stack(engine::World& world);
};

}  // namespace app
