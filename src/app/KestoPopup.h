// The popup stack shared by every dialog of a world. A popup joins the stack when it starts
// and leaves it when it closes (Close) or its node is destroyed; the play field asks how many
// popups are open and whether the dimming backdrop is up.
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
  /// Number of popups in the stack of the current world.
  static int GetPopupCount();
  /// The stack is not empty and its top popup dims the screen.
  static bool IsBlackFade();
  /// The popup layer of the current scene ("Canvas_Popup", made when missing).
  static engine::Node* PopupCanvas();

  /// Builds a popup from a template under parent and returns its behaviour T; nothing when
  /// there is no template or no T on it, or when a T is already the top popup (that one is
  /// handed the back key instead, as a second press of its launcher closes it).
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

  /// Run by Close after the popup left the stack.
  std::function<void()> onClose;
  /// When this popup is the top, the dimming backdrop is not shown (template setting).
  bool NoFadeBlack = false;

  /// The clip of a button's click (the game's SFX_BUTTON).
  static constexpr const char* kButtonClip = "Button";

  bool IsClosed() const { return isClosed_; }
  /// Plays "Button" through the world's effects player (no delay, 0.05 s window).
  void PlayButtonEffect();
  /// Leaves the stack, runs onClose, shows the popup below, destroys the node and clicks.
  virtual void Close();
  /// What the device's back key does to this popup.
  virtual void OnBackButtonPressed() {}

  void Start() override;
  void OnDestroy() override;

 protected:
  KestoPopup() = default;
  KestoPopup(const KestoPopup& o) : engine::Behaviour(o), NoFadeBlack(o.NoFadeBlack) {}
  /// The popup stack of a world (open popups, the top last).
  static std::vector<engine::Handle<KestoPopup>>& Stack(engine::World& world);
  /// The top popup of the current world, or nullptr.
  static KestoPopup* Top();

 private:
  static void LogShown(const char* className);
  void Leave();
  bool isClosed_ = false;
};

}  // namespace app
