// Every dialog of the game is a popup: a node built from a template under the popup layer
// ("Canvas_Popup"), whose behaviour derives from KestoPopup. The popups of a world form its
// stack (index 0 the bottom, the last the top):
//  - Create builds a popup from its template; it joins the stack when it starts (the frame
//    after), is shown on top, and hides the popups below that are not stackable. Creating a
//    popup of the class already on top hands that one the back key instead (a second press
//    of a launcher closes what the first opened).
//  - While a popup flagged IsPauseGame is in the stack the game's time stands still (the time
//    scale is saved and set to 0, except during a scene fade); it comes back, as saved, when
//    the last pausing popup leaves, and the saved value falls back to 1.
//  - Close leaves the stack, runs onClose, shows the popup below again, destroys the node and
//    clicks. A popup whose node is destroyed without Close (a scene change) leaves the stack
//    the same way, silently. Each happens once.
//  - A popup closes through its animation: its closing states end in "PopupClosed", and the
//    animation hook on its node (ui::AnimationControl) calls Close on entering it. A popup
//    playing its closing when a newer one opens is left to finish (not hidden).
// The stack, the saved time scale and the cached layer belong to the world.
#pragma once

#include <functional>
#include <string>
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
  bool IsLockMenu = false;   ///< while in the stack, launchers and scene changes refuse to act
  bool NoFadeBlack = false;  ///< when it is the top, the dimming backdrop is not shown

  /// Run by Close after the popup left the stack.
  std::function<void()> onClose;

  /// Builds a popup from a template under parent (keeping the template's placement) and
  /// returns its behaviour T, sending "ShowPopup_{T}". Nothing when a T is already the top
  /// popup (that one is handed the back key instead, unless it is closing), or without a
  /// template or a T on it.
  template <class T>
  static T* Create(const engine::Node* templ, engine::Node* parent) {
    if (KestoPopup* top = Top(); top && top->GetNode()->template GetComponent<T>()) {
      if (!top->IsClosing()) top->OnBackButtonPressed();
      return nullptr;
    }
    if (!templ || !parent) return nullptr;
    engine::Node* node = engine::Instantiate(*templ, parent);
    T* popup = node->template GetComponent<T>();
    if (!popup) {
      node->Destroy();
      return nullptr;
    }
    LogShown(popup->TypeName());
    return popup;
  }

  /// The popup layer of the current scene: the cached one while it lives, else the scene's
  /// "Canvas_Popup", else one built from TemplatePool::POPUP_CANVAS at the origin.
  static engine::Node* PopupCanvas();
  /// Number of popups in the stack of the current world (a created popup counts once it
  /// has started).
  static int GetPopupCount();
  /// Some popup in the stack has IsLockMenu.
  static bool IsMenuLocked();
  /// The stack is not empty and its top popup dims the screen.
  static bool IsBlackFade();
  /// The back key: the top popup's OnBackButtonPressed; nothing with no popup, or while the
  /// top popup plays its closing.
  static void BackButtonPressed();
  /// Stops the game's time if a pausing popup is in the stack (not while a scene fades).
  static void CheckPause();
  /// Gives the game its time back unless a pausing popup stays (and no scene fades).
  static void CheckResume();
  /// The time scale a pausing popup saved (1 when none did).
  static float LastTimeScale();
  /// The top popup of the current world, or nullptr.
  static KestoPopup* Top();
  /// The clip of a button's click (the game's SFX_BUTTON).
  static constexpr const char* kButtonClip = "Button";

  bool IsClosed() const { return isClosed_; }
  /// Whether its animation is playing its way out: the state it is in is, or runs on into,
  /// "PopupClose" or "PopupClosed". A closing popup is not hidden by a newer one (it would
  /// stop there and never close); it finishes under it.
  bool IsClosing() const;
  /// Plays "Button" through the world's effects player (no delay, 0.05 s window).
  void PlayButtonEffect();
  /// Leaves the stack, runs onClose, shows the popup below, destroys the node and clicks.
  virtual void Close();
  /// What the device's back key does to this popup.
  virtual void OnBackButtonPressed() = 0;

  /// Joins the stack (subclasses that start work of their own call this first).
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
  void Leave(engine::World& world);
  bool isClosed_ = false;
};

}  // namespace app
