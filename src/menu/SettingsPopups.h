// The small popups of the menu and the settings that belong to no reward programme: the
// options, the pause popup, the language choice, the help pages, the exit question, the
// terms of service and the tutorial's card. Each opens with its opening state ("PopupOpen",
// or "PopupOpenImmediate"), closes through its closing state ("PopupClose", or
// "PopupCloseImmediate", which the animation hook turns into Close), and the back key does
// what its close button does unless said otherwise below. Their buttons are the template's
// nodes, bound here by name to the operations they call (which scripts press by that name).
#pragma once

#include <memory>
#include <string>

#include "app/KestoPopup.h"
#include "engine/core/Handle.h"

namespace engine {
class AnimController;
class Node;
class ScrollView;
}  // namespace engine

namespace menu {

/// What the popups here share: their opening and closing states and their button bindings.
class SettingsPopup : public app::KestoPopup {
 public:
  /// Plays the closing state (closes at once when the template has no animator).
  virtual void OnClickClose();
  void OnBackButtonPressed() override { OnClickClose(); }

 protected:
  SettingsPopup() = default;
  SettingsPopup(const SettingsPopup&) = default;
  /// Plays a state on the popup's animator; false when it has none.
  bool PlayState(const char* state);
  /// Binds the descendant button named `node` to an operation of this popup (the action
  /// gets this popup while it lives).
  template <class T, class F>
  void BindOwn(const char* node, const char* operation, F action);
  /// Binds every button named "Button_Close" to OnClickClose.
  void BindClose();

  std::string closeState = "PopupClose";
};

/// The options: sound, push and colour-blind palette toggles, leaderboard, language, help,
/// exit.
class OptionPopup : public SettingsPopup {
 public:
  static constexpr const char* kClassName = "OptionPopup";
  void CallExitPopup();
  void CallHelpPopup();
  void CallLanguagePopup();
  void Menu_ShowGameCenter();
  void Option_VolumeToggle();
  void Option_PushToggle();
  void Option_ColorBlindToggle();

  void OnCreate() override;
  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<OptionPopup>(*this);
  }
};

/// The pause popup of the Game scene: "Stage_X" with the stage, replay, menu, sound, help,
/// the daily bonus, the store and the missions. Its template stops the game's time.
class PausePopup : public SettingsPopup {
 public:
  static constexpr const char* kClassName = "PausePopup";
  /// The stage's text (the template's "Area_Pause/Area_Stage/Text_Stage" when not set).
  engine::Handle<engine::Node> textStage;

  void Scene_Replay();
  void Scene_GoToMenu();
  void Option_VolumeToggle();
  void CallHelpPopup();
  void CallDailyBonusPopup();
  void CallStorePopup(int tab);
  void CallMissionPopup();

  void OnCreate() override;
  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<PausePopup>(*this);
  }
};

/// The choice of language: one button per enabled language, in the localization's order;
/// the current one looks selected.
class LanguagePopup : public SettingsPopup {
 public:
  static constexpr const char* kClassName = "LanguagePopup";
  /// The node whose children are the language buttons (the child "Buttons" of the template's
  /// "Area_Language" when not set).
  engine::Handle<engine::Node> buttons;
  /// The looks of an unselected and of the selected language button.
  std::shared_ptr<const engine::AnimController> defaultAni, selectAni;

  /// Makes the i-th enabled language the current one (every localized text follows, and the
  /// profile keeps it); an index outside the list does nothing.
  void SetLanguage(int i);
  /// Gives each language button the look of its state.
  void Refresh();

  void OnCreate() override;
  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<LanguagePopup>(*this);
  }
};

/// The help pages: 600 units wide side by side in a horizontal scroll view, snapping to the
/// nearest page once the finger is up (the page changes at the midpoint between two), with
/// only the current page and its neighbours active.
class HelpPopup : public SettingsPopup {
 public:
  static constexpr const char* kClassName = "HelpPopup";
  static constexpr float PAGE_WIDTH = 600;

  engine::Handle<engine::ScrollView> scrollRect;  ///< the one on "Area_Help" when not set
  int lastXpos = 0;                               ///< the current page
  bool mouseUp = true;                            ///< no finger on the screen

  /// The page of a content position: |ceil((x - 300) / 600)|.
  static int PageAt(float x);
  /// Number of pages (children of the scroll view's content).
  int PageCount() const;
  void ScrollToPrev();
  void ScrollToNext();

  void OnCreate() override;
  void Update() override;
  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<HelpPopup>(*this);
  }

 private:
  float ContentX() const;
  void SetContentX(float x);
  void ShowPagesAround(int page);
};

/// The question before leaving the game.
class ExitPopup : public SettingsPopup {
 public:
  static constexpr const char* kClassName = "ExitPopup";
  void Scene_ExitGame();

  void OnCreate() override;
  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<ExitPopup>(*this);
  }
};

/// The terms of service: two terms, each with its agree button; it closes once both are
/// agreed to (in either order), stores the acceptance for good, and ignores the back key.
class TermPopup : public SettingsPopup {
 public:
  static constexpr const char* kClassName = "TermPopup";
  engine::Handle<engine::Node> check1, check2;  ///< the check marks ("Image_Check1", "2")
  bool isCheck1 = false, isCheck2 = false;

  void OnClickCheck1();
  void OnClickCheck2();
  /// Stores "IS_TERM_ACCEPT" = 1, then closes.
  void Close() override;
  void OnBackButtonPressed() override {}

  void OnCreate() override;
  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<TermPopup>(*this);
  }
};

/// The tutorial's card in stages 3 to 7 (its child "Tutorial_" + stage); in any other stage
/// it removes itself at once. Closing it starts the stage's tutorial hint.
class TutorialPopup : public SettingsPopup {
 public:
  static constexpr const char* kClassName = "TutorialPopup";
  void OnClickClose() override;

  void OnCreate() override;
  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<TutorialPopup>(*this);
  }
};

}  // namespace menu
