// The missions popup: three tabs, the achievements, the day's missions and the play-time
// goals, each a panel with its list. It opens at once (without the opening motion) on the
// tab it is asked for. It has its own dimming layer over its panel, for when a popup stands
// above it: while the popup layer's backdrop shows, the layer copies its colour; once the
// backdrop is gone the layer fades out in real time (a full dim in a second). The back key
// closes it when its layer is clear, goes to the popup layer (which closes the popup above)
// when its layer is fully dimmed, and does nothing while it fades.
//
// Template: an animator with "PopupOpenImmediate" and "PopupCloseImmediate" (ending in
// "PopupClosed"); children "Image_Black" (its dimming layer), the tab buttons
// "Button_Achievement", "Button_Mission" and "Button_ConnectBonus" and their panels
// "Panel_Achievement", "Panel_Mission" and "Panel_ConnectBonus" (found anywhere below it),
// and a close button "Button_Close".
#pragma once

#include "app/KestoPopup.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
}

namespace profile::rewards {

/// The three-tab missions popup.
class MissionPopup : public engine::Cloneable<MissionPopup, app::KestoPopup> {
 public:
  static constexpr const char* kClassName = "MissionPopup";
  static constexpr int TAB_ACHIEVEMENT = 1;
  static constexpr int TAB_MISSION = 2;
  static constexpr int TAB_CONNECT_BONUS = 3;

  engine::Handle<engine::Image> imageBlack;   ///< its own dimming layer ("Image_Black")
  engine::Handle<engine::Image> canvasImage;  ///< the popup layer's backdrop
  int canvasIndex = -1;                       ///< its place among the layer's children
  int tab = TAB_ACHIEVEMENT;                  ///< the tab shown

  /// Presses the tab's button: 2 the missions, 3 the play-time goals, any other the
  /// achievements.
  void ChangeTab(int tab);
  void OnClickClose();
  void OnBackButtonPressed() override;

  void OnCreate() override;
  void Update() override;
  const char* TypeName() const override { return kClassName; }

 private:
  void ShowTab(int tab);
};

}  // namespace profile::rewards
