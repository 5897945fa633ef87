// The popups whose own behaviour comes later open as plain templates: a panel with the
// popup's title and the buttons its template binds to the menu's operations. The behaviour
// stands in for the popup's class (its name is logged as the popup's and compared when the
// same popup is asked for again), opens with "PopupOpen", closes through "PopupClose" on its
// close button ("Button_Close") and on the back key, unless the template says the back key does
// something else or nothing. Buttons of its own (declining, agreeing) act on the popup they belong
// to.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/KestoPopup.h"
#include "app/MenuScript.h"

namespace engine {
class Node;
}

namespace menu {

/// A popup opened from a plain template.
class PlainPopup : public engine::Cloneable<PlainPopup, app::KestoPopup> {
 public:
  std::string className = "Popup";  ///< the class it stands in for ("PausePopup")
  /// What the back key does (closing when not set); `ignoreBack` makes it do nothing.
  std::function<void(PlainPopup&)> onBack;
  bool ignoreBack = false;
  /// Buttons that act on the popup itself (named by node), bound when it is created.
  struct OwnButton {
    std::string node;       ///< a descendant's name ("Button_Decline")
    std::string operation;  ///< the operation it is bound to ("Revive_Decline")
    std::function<void(PlainPopup&)> action;
  };
  std::vector<OwnButton> ownButtons;

  /// Opens the plain popup of a template under the popup layer, as Create does: nothing
  /// (and the back key to the top one) when the same popup is already on top.
  static PlainPopup* Open(const char* templateField);

  /// Plays its closing ("PopupClose"), at whose end it closes; closes at once without an
  /// animator.
  void OnClickClose();
  void OnBackButtonPressed() override;
  void OnCreate() override;

  const char* TypeName() const override { return className.c_str(); }
};

}  // namespace menu
