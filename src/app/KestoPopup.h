// The popup stack shared by every dialog. Only the queries the play field needs exist so
// far: how many popups are open and whether the dimming backdrop is up.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace app {

/// Base of every popup behaviour.
class KestoPopup : public engine::Behaviour {
 public:
  /// Number of popups in the stack.
  static int GetPopupCount();
  /// The stack is not empty and its top popup dims the screen.
  static bool IsBlackFade();

 protected:
  static std::vector<engine::Handle<KestoPopup>>& Stack();
};

}  // namespace app
