// The popup stack shared by every dialog of a world. A popup is built from a template under
// the popup layer ("Canvas_Popup"), joins the stack when it starts and leaves it when it
// closes or its node is destroyed (a scene change takes its popups with it). Popups below a
// newer one are hidden unless stackable; while a pausing popup is in the stack the game's
// time stands still (except during a scene fade); while a locking one is, the menu's
// launchers and scene changes refuse to act. The back key goes to the top popup.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"

namespace engine {
class World;
}

namespace app {

/// Base of every popup behaviour.
class KestoPopup : public engine::Behaviour {
 public:
  // Template settings, never changed by code.
  bool IsStackable = false;  ///< stays visible when a newer popup opens above it
  bool IsPauseGame = false;  ///< holds the game's time scale at 0 while in the stack
  bool IsLockMenu = false;   ///< the menu's launchers and scene changes refuse to act
  bool NoFadeBlack = false;  ///< when this popup is the top, the backdrop is not shown

  /// Run by Close after the popup left the stack.
  std::function<void()> onClose;

  /// Number of popups in the stack of the current world.
  static int GetPopupCount();
  /// The stack is not empty and its top popup dims the screen.
  static bool IsBlackFade();
  /// A popup in the stack locks the menu.
  static bool IsMenuLocked();
  /// Hands the back key to the top popup (nothing when none is open).
  static void BackButtonPressed();
  /// Stops the game's time if a pausing popup is in the stack (not during a scene fade).
  static void CheckPause();
  /// Gives the time back unless a pausing popup still holds it (and no fade runs).
  static void CheckResume();
  /// The popup layer of the current scene: the one found before if it still exists, else
  /// the scene's "Canvas_Popup", else one built from the POPUP_CANVAS template.
  static engine::Node* PopupCanvas();
  /// The top popup of the current world, or nullptr.
  static KestoPopup* Top();

  /// Builds a popup from a template under parent and returns its behaviour T; nothing when
  /// a T is already the top popup (that one is handed the back key instead, so a second
  /// press of a launcher closes its popup), or when there is no template or no T on it.
  template <class T>
  static T* Create(const engine::Node* templ, engine::Node* parent) {
    if (KestoPopup* top = Top(); top && top->GetNode()->GetComponent<T>()) {
      top->OnBackButtonPressed();
      return nullptr;
    }
    if (!templ || !parent) return nullptr;
    engine::Node* node = engine::Instantiate(*templ, parent);
    T* popup = node->GetComponent<T>();
    if (!popup) {
      node->Destroy();
      return nullptr;
    }
    LogShown(popup->TypeName());
    return popup;
  }

  /// The clip of a button's click (the game's SFX_BUTTON).
  static constexpr const char* kButtonClip = "Button";

  bool IsClosed() const { return isClosed_; }
  /// Plays the button sound: "Button" through the world's effects player, unless the world
  /// was given another button effect.
  void PlayButtonEffect();
  /// Leaves the stack, runs onClose, gives the time back, shows the popup below and
  /// destroys the node, with the button sound. Acts once.
  virtual void Close();
  /// What the device's back key does to this popup.
  virtual void OnBackButtonPressed() {}

  /// Sets what PlayButtonEffect plays in a world instead of the "Button" clip.
  static void SetButtonEffect(engine::World& world, std::function<void()> effect);

  void Start() override;
  void OnDestroy() override;

 protected:
  KestoPopup() = default;
  KestoPopup(const KestoPopup& o)
      : engine::Behaviour(o),
        IsStackable(o.IsStackable),
        IsPauseGame(o.IsPauseGame),
        IsLockMenu(o.IsLockMenu),
        NoFadeBlack(o.NoFadeBlack) {}
  /// The popup stack of a world (open popups, the top last).
  static std::vector<engine::Handle<KestoPopup>>& Stack(engine::World& world);
  /// Sends "ShowPopup_{className}" to the analytics service.
  static void LogShown(const char* className);

 private:
  void Leave();
  bool isClosed_ = false;
};

}  // namespace app
