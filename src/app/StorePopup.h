// The store: a tab bar over two areas, the items (the skill shop) and the coins (the free
// coins for a video). It opens at once, on the tab its launcher asks for; while a popup stands
// above it, it dims itself as the popup layer's backdrop does, and once it is the top again
// that dim fades out in real time (1 per second). Closing it opens the free-coin offer.
//
// Template: an animator with "PopupOpenImmediate" and "PopupCloseImmediate" (ending in
// "PopupClosed"); children (anywhere below it) "Image_Black" (its own dim, over its panel),
// the tab buttons "Button_Items" and "Button_Purchase" and the areas they show, "Area_Items"
// and "Area_Coin"; a close button "Button_Close".
#pragma once

#include "app/KestoPopup.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
}

namespace app {

/// The store's frame.
class StorePopup : public KestoPopup {
 public:
  static constexpr const char* kClassName = "StorePopup";
  static constexpr int TAB_ITEMS = 1;
  static constexpr int TAB_COIN = 2;

  int popupIdx = -1;                              ///< its place among the layer's children
  engine::Handle<engine::Image> imageBlack;       ///< its own dim ("Image_Black")
  engine::Handle<engine::Image> imageBackground;  ///< the popup layer's backdrop

  /// Shows the items area (TAB_ITEMS) or, for any other tab, the coin area, by pressing the
  /// tab's button.
  void ChangeTab(int tab);
  /// The tab whose area shows (0 before any).
  int CurrentTab() const { return currentTab_; }
  void OnClickClose();
  /// Closes while its dim is off; with the dim fully up the layer's back key (for the popup
  /// above); ignored while the dim fades.
  void OnBackButtonPressed() override;

  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<StorePopup>(*this);
  }
  void OnCreate() override;
  void Update() override;

 private:
  void ShowArea(int tab);
  int currentTab_ = 0;
};

}  // namespace app
