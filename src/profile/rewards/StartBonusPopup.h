// The start bonus, offered at the start of every stage after the tutorial's: a preview of
// the stage (its blocks and items at 0.8 of their size) and two offers, 50 extra balls for a
// rewarded video ("Extra_Balls"; the popup closes once they are given) and a full shock
// gauge for 100 coins (the store opens on its coin tab when the coins are short; the popup
// stays open). Each offer is taken once. Its menu button leaves for the menu only while it
// is the sole popup; the back key closes it.
//
// Template: an animator with "PopupOpen" and "PopupClose"; children "Text_Stage", the
// preview viewport "Scroll_Preview" (a scroll view) with its "Content", the shock-gauge offer
// "Area_ShockGauge" holding "Button_ShockGauge" and "Particle_Shock" (an animator with
// "StartBonusShock"), and the buttons "Button_ExtraBalls", "Button_Menu" and "Button_Close".
#pragma once

#include "app/KestoPopup.h"
#include "engine/core/Handle.h"

namespace engine {
class Animator;
class Button;
class Node;
class Text;
}  // namespace engine

namespace profile::rewards {

/// The start-bonus popup.
class StartBonusPopup : public app::KestoPopup {
 public:
  static constexpr const char* kClassName = "StartBonusPopup";
  static constexpr int PRICE_SHOCK_GAUGE = 100;
  static constexpr int EXTRA_BALLS = 50;
  static constexpr const char* PLACEMENT_EXTRA_BALLS = "Extra_Balls";
  /// The preview's scale of the field, and a cell of the preview.
  static constexpr float PREVIEW_SCALE = 0.8f;
  static constexpr float PREVIEW_CELL = 65 * PREVIEW_SCALE;

  engine::Handle<engine::Text> textStage;
  engine::Handle<engine::Node> Content;         ///< the preview's content
  engine::Handle<engine::Node> areaShockGauge;  ///< the shock-gauge offer
  engine::Handle<engine::Button> buttonShockGauge;
  engine::Handle<engine::Animator> particleShock;
  bool shockGaugeClaimed = false;
  bool extraBallsClaimed = false;
  float previewHeight = 0;  ///< the preview's height (rows × 52)

  /// 50 balls more for a rewarded video; the popup closes once they are given.
  void GetExtraBalls();
  /// A full shock gauge for 100 coins (the store on its coin tab when they are short).
  void GetShockGauge();
  /// Back to the menu, only while this is the sole popup.
  void Scene_GoToMenu();
  void OnClickClose();
  void OnBackButtonPressed() override { OnClickClose(); }

  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<StartBonusPopup>(*this);
  }
  void OnCreate() override;

 private:
  void BuildPreview();
};

}  // namespace profile::rewards
