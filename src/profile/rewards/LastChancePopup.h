// The last chance's bonus offer, opened from the gift: one free bonus drawn at random for a
// rewarded video ("Last_Chance"): skill 1, 2, 3 or 4 used for free (no stock spent, nothing
// reported to missions or achievements), or a full shock gauge. A bonus that cannot help is
// not drawn: no safety zone when a block stands one row above the bottom line (danger), no
// move up when every block is on the field (last), no gauge when the gauge is full.
//
// Template: an animator with "PopupOpen" and "PopupClose"; "Bonus" whose children 0 to 4 are
// the pictures of the five bonuses, and the buttons "Button_Ads" and "Button_Close".
#pragma once

#include <vector>

#include "app/KestoPopup.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace profile::rewards {

/// The last chance's bonus offer.
class LastChancePopup : public app::KestoPopup {
 public:
  static constexpr const char* kClassName = "LastChancePopup";
  static constexpr const char* PLACEMENT_LAST_CHANCE = "Last_Chance";
  /// The bonuses: skills 1 to 4, and the full shock gauge.
  static constexpr int SKILL_1 = 0;
  static constexpr int SKILL_2 = 1;
  static constexpr int SKILL_3 = 2;
  static constexpr int SKILL_4 = 3;
  static constexpr int SKILL_S = 4;

  engine::Handle<engine::Node> bonusTransform;  ///< children 0..4: the bonuses' pictures
  engine::Handle<engine::Button> buttonAds;
  int currentBonus = -1;
  bool isClaim = false;
  bool isDanger = false;
  bool isLast = false;

  /// The bonuses that may be drawn for the flags and the gauge's fullness, in order.
  static std::vector<int> Candidates(bool danger, bool last, bool gaugeFull);

  /// Draws the bonus and shows its picture.
  void Init(bool danger, bool last);
  /// The bonus for a rewarded video.
  void GetBonusChance();
  void OnClickClose();
  void OnBackButtonPressed() override { OnClickClose(); }

  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<LastChancePopup>(*this);
  }
  void OnCreate() override;

 private:
  void GrantBonus();
};

}  // namespace profile::rewards
