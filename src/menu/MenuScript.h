// The controller of the Menu and the Game scene behind the launchers of app::MenuScript: it
// opens every popup from its template (refusing while a popup locks the menu, for the
// launchers that respect the lock), changes scenes for the pause and result popups, owns the
// sound and push toggles, answers the back key (the top popup's, else the pause popup in the
// Game scene and the exit popup in the Menu scene) and, when its scene starts, opens the
// popups due then (daily bonus, daily gift, terms, in that order).
#pragma once

#include "app/MenuScript.h"
#include "engine/core/WorldLocal.h"

namespace menu {

/// The scene controller of the Menu and Game scenes.
class MenuScript : public engine::SceneInstance<MenuScript> {
 public:
  static constexpr const char* kClassName = "MenuScript";
  using Popup = app::MenuScript::Popup;
  using PopupArgs = app::MenuScript::PopupArgs;
  using Operation = app::MenuScript::Operation;
  /// Coins Cheat_Gold adds (development builds only).
  static constexpr int CHEAT_GOLD = 200;

  /// Opens a popup from its template (the launcher's lock rule first).
  void Open(Popup popup, const PopupArgs& args = {});
  /// Runs an operation.
  void Run(Operation op);

  void Scene_GoToMenu();
  void Scene_Replay();
  /// The next stage when a stage file follows this one, else the menu (NowStage unchanged).
  void Scene_GoToNext();
  void Scene_ExitGame();
  void Menu_ShowGameCenter();
  /// Music and effects together: music turns over, effects follow it.
  void Option_VolumeToggle();
  void Option_PushToggle();
  /// The colour-blind-safe life palette turns over (a stage being played repaints at once).
  void Option_ColorBlindToggle();
  void BackButtonPress();
  void Cheat_Gold();

  /// Whether a launcher does nothing while the menu is locked.
  static bool RespectsLock(Popup popup);
  /// The template field a popup is built from.
  static const char* TemplateOf(Popup popup);

  /// Becomes the scene's controller and opens the popups due at scene start (the scene
  /// builds it after its popup layer).
  void OnCreate() override;
  void Update() override;
  const char* TypeName() const override { return kClassName; }

 private:
  /// The scene changes' shared rule: nothing while locked, a fast game back to speed 1.
  bool MayLeave();
  /// Opens what is due when the scene starts.
  void OpenScenePopups();
  /// The store and the reward popups of the stage bonus track, the bonus stack and the free
  /// coins; false for another popup.
  bool OpenRewardPopup(Popup popup, const PopupArgs& args);
};

}  // namespace menu
