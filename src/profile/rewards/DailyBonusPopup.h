// The daily bonus: a cycle of seven prizes, one step a local calendar day. The popup shows
// the seven days, the steps taken with a check mark and today's step in its own colours
// while it may be taken; it is taken plainly, or doubled by watching a rewarded video. A
// claim stores the day and the next step, pays, and removes the popup. Missed days neither
// reset nor skip the cycle.
//
// Template: an animator with "PopupOpen" and "PopupClose" (ending in "PopupClosed"); under
// "Area_DailyBonus" the buttons "Button_Day1".."Button_Day7", each with "Area_Day" (and
// "Text_Day" in it), "Image_Type" (and "Text_Count" in it) and "Image_Check"; the buttons
// "Button_Normal", "Button_Ads" and "Button_Close" anywhere below it.
#pragma once

#include <vector>

#include "app/KestoPopup.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace profile::rewards {

/// The daily bonus popup.
class DailyBonusPopup : public engine::Cloneable<DailyBonusPopup, app::KestoPopup> {
 public:
  static constexpr const char* kClassName = "DailyBonusPopup";
  enum class BonusPrize { COIN = 0, SKILL1 = 1, SKILL2 = 2, SKILL3 = 3, SKILL4 = 4 };

  /// One day of the cycle, from the layout.
  struct DailyBonusObject {
    engine::Handle<engine::Image> areaDay;
    engine::Handle<engine::Text> textDay;
    engine::Handle<engine::Image> imageButton;
    engine::Handle<engine::Image> imagePrize;
    engine::Handle<engine::Text> textPrize;
    engine::Handle<engine::Node> imageCheck;
  };

  engine::Color colorButtonDefault{0.3f, 0.34f, 0.5f, 1};
  engine::Color colorButtonCurrent{0.98f, 0.6f, 0.12f, 1};
  engine::Color colorAreaDefault{0.2f, 0.22f, 0.36f, 1};
  engine::Color colorAreaCurrent{0.85f, 0.4f, 0.08f, 1};
  std::vector<DailyBonusObject> days;
  engine::Handle<engine::Button> btnNormal, btnAds;

  /// Takes today's step; nothing when it was taken today.
  void ClaimNormalBonus();
  /// Asks for a rewarded video ("Login_Bonus"); once it is watched, today's step is paid
  /// twice. A video closed early or not shown grants nothing and leaves the popup open.
  void ClaimAdsBonus();
  /// Shows the days from the stored step and whether today's was taken.
  void Refresh();
  void OnClickClose();
  void OnBackButtonPressed() override { OnClickClose(); }

  void OnCreate() override;
  const char* TypeName() const override { return kClassName; }
};

}  // namespace profile::rewards
