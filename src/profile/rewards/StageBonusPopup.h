// The stage bonus track: every tenth stage up to the last stage file (and one ticket past it
// when the count ends between two tens) carries a normal reward and a premium one three
// times as large, claimable once its stage has a star and each claimed once for ever. Stage
// d pays by (d / 10) mod 5: skill 4, coins, skill 1, skill 2, skill 3. A claim is marked in
// the profile before it pays, so a game cut off between the two never pays it twice.
//
// The track scrolls vertically; only the tickets near the view are active (three rows above
// the scroll level, ten below), and the two unlocked bars run down to the last bonus stage
// with stars. The current stage's marker plays "StageBonusOn" while both its rewards wait.
//
// Template: an animator with "PopupOpenImmediate" and "PopupCloseImmediate" (ending in
// "PopupClosed"); below it "Area_Prize" / "Viewport" (a scroll view 800 high) holding
// "Image_Unlock_1", "Image_Unlock_2" (the bars, pivot at their top) and "Content", whose
// child 0 is the header and child 1 the ticket template: "Image_Stage" (marker, with an
// animator) and its "Text_Stage", "Area_Normal" and "Area_Premium", each with
// "Image_Prize", "Text_Count", "Button_Claim" and "Image_Check". A close button
// "Button_Close".
#pragma once

#include <string>

#include "app/KestoPopup.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
class ScrollView;
}  // namespace engine

namespace profile {

/// The stage bonus track popup.
class StageBonusPopup : public app::KestoPopup {
 public:
  static constexpr const char* kClassName = "StageBonusPopup";
  static constexpr int PRIZE_ID_SKILL4 = 0;
  static constexpr int PRIZE_ID_COIN = 1;
  static constexpr int PRIZE_ID_SKILL1 = 2;
  static constexpr int PRIZE_ID_SKILL2 = 3;
  static constexpr int PRIZE_ID_SKILL3 = 4;
  static constexpr int PRIZE_COUNT_SKILL = 1;
  static constexpr int PRIZE_COUNT_COIN = 90;
  static constexpr int PREMIUM_TIMES = 3;
  static constexpr float PRIZE_HEIGHT = 200;
  static constexpr float TICKET_HEIGHT = 150;
  static constexpr float VIEW_HEIGHT = 800;

  /// The prize of bonus stage d: one of the PRIZE_ID_ values.
  static int PrizeId(int stage) { return (stage / 10) % 5; }
  /// How much a reward pays: skills 1 (premium 3), coins 90 (premium 270).
  static int PrizeCount(int stage, bool premium);
  /// The picture of a reward (a sprite pool field).
  static const char* PrizePicture(int stage, bool premium);

  engine::Handle<engine::Node> Template;  ///< the ticket template (removed once built)
  std::string StageOn;                    ///< the lit marker's picture
  engine::Handle<engine::Image> UnlockArea_1, UnlockArea_2;
  engine::Handle<engine::Node> Content;  ///< the scroll content
  engine::Handle<engine::ScrollView> scroll;
  int recentUnclaimedStage = -1;  ///< first bonus stage with a claimable reward
  int recentClearStage = 0;       ///< last bonus stage with a star
  float lastYLevel = -1;

  /// Pays one reward once (nothing for a claimed one or a stage without a star).
  void Claim_StageBonus(int stage, bool premium);
  /// Scrolls so that the stage's ticket is in view.
  void MoveContent(int stage);
  /// The content's height.
  float ContentHeight() const;
  void OnClickClose();
  void OnBackButtonPressed() override { OnClickClose(); }

  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<StageBonusPopup>(*this);
  }
  void OnCreate() override;
  void Update() override;

 private:
  void Build();
  void BuildTicket(engine::Node& ticket, int stage, int stars);
  /// The visibility window (when the scroll level changed) and the bars.
  void Refresh();
};

}  // namespace profile
