// The result of a finished stage, over the field: the win popup or the lose popup (two
// templates, one behaviour). When it opens it shows the stage, the score, the stars of the
// result and the bonus stack, opens the stage bonus track on a tenth stage's first clear,
// and sends the play log. It leads to a replay, the next stage, or back to the menu, through
// the menu's scene changes (app::MenuScript). While a popup stands above it, it dims itself as the
// layer's backdrop does; once it is the top again that dim fades out in real time.
//
// Template: an animator with "PopupOpenImmediate" and "PopupCloseImmediate" (ending in
// "PopupClosed"); children "Image_Black" (its own dimming layer, drawn over its panel) and
// "Panel" holding "Text_Stage", "Text_Score", "Image_Star1".."Image_Star3", the bonus stack
// "Button_BonusStack" with "Image_Gauge" and "Text_BonusStack", and the buttons
// "Button_Replay", "Button_Next" and "Button_Menu" (a template may leave any out).
#pragma once

#include "app/KestoPopup.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
}

namespace profile {

/// The win and lose popups.
class ResultPopup : public app::KestoPopup {
 public:
  static constexpr const char* kClassName = "ResultPopup";
  /// Stars per opening of the bonus stack, and where "back to the menu" leads.
  static constexpr int BONUS_STACK_MAX = 15;
  static constexpr const char* MENU_SCENE = "Menu";
  /// Colours of a lit and an unlit star.
  static constexpr float STAR_LIT[4] = {1, 0.85f, 0.2f, 1};
  static constexpr float STAR_UNLIT[4] = {0.3f, 0.32f, 0.4f, 1};

  engine::Handle<engine::Image> imageBlack;   ///< its own dimming layer ("Image_Black")
  engine::Handle<engine::Image> canvasImage;  ///< the layer's backdrop, the dim it copies
  int canvasIndex = -1;                       ///< its place among the layer's children
  bool won = false;                           ///< the stage was won (the turn controller's phase)

  /// Back to the menu: NowStage 0, fade to the menu.
  void Scene_GoToMenu();
  /// The next stage when there is one, else the menu.
  void Scene_GoToNext();
  /// The same stage again.
  void Scene_Replay();
  /// The missions popup on its achievement tab.
  void CallMissionPopup();
  void CallBonusStackPopup();
  void OnClickClose();
  /// Ignored while its own dim is below 0.7 (it is the top popup); otherwise the layer's
  /// back key, which goes to the popup above.
  void OnBackButtonPressed() override;

  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<ResultPopup>(*this);
  }
  void OnCreate() override;
  void Update() override;

 private:
  bool Leaving();  // the menu is locked: the scene buttons do nothing
  void Show();
  void BindButtons();
};

}  // namespace profile
