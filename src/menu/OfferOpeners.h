// The in-stage offers' popups, opened by the scene's controller: the start bonus, the
// revive, the last chance's gift button and its bonus offer (with their two flags), and the
// word of a used skill, which ends the gift's offer.
#pragma once

#include "app/MenuScript.h"

namespace menu {

/// Opens the popup if it is one of the offers (true), else leaves it to the caller (false).
bool OpenOffer(app::MenuScript::Popup popup, const app::MenuScript::PopupArgs& args);
/// A skill was used: the gift button's offer, if it is open, ends.
void OfferSkillUsed();

}  // namespace menu
