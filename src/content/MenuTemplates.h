// Templates of the application frame and the menu: the scene fader's overlay, the popup
// layer, the stage button and the plain popups of the launchers.
#pragma once

#include "app/MenuScript.h"

namespace content {

/// The template of the menu's event button (not one of the registry's fields).
inline constexpr const char* kEventButton = "EVENT_BUTTON";

/// Registers the templates and sprites of the frame and the menu (once).
void RegisterMenuTemplates();

/// The popup a launcher's template field opens.
app::MenuScript::Popup PopupOf(const char* field);

}  // namespace content
