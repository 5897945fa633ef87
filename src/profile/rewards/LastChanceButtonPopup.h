// The last chance's gift button, shown once a stage when the turn controller judges the
// stage close to its end (from then on every point counts double, gift or not). It grows in
// over a second of real time beside the launch point (moved to the left when the launch
// point is right of the centre), and a tap on the gift opens the bonus offer
// (LastChancePopup). The offer ends when the player fires or uses a skill: the gift closes
// and the button shrinks away. It neither dims the screen nor stops the game.
//
// Template: an animator with "PopupOpenImmediate"; the frame "Frame_Gift" (a rectangle
// layout) holding the particle frame "Particle_Gift" and the gift box "Button_Gift" (an
// animator with "UIGiftClose").
#pragma once

#include "app/KestoPopup.h"
#include "engine/core/Handle.h"

namespace engine {
class Animator;
class Node;
class RectLayout;
}  // namespace engine

namespace profile::rewards {

/// The last chance's gift button.
class LastChanceButtonPopup : public app::KestoPopup {
 public:
  static constexpr const char* kClassName = "LastChanceButtonPopup";
  /// The frame's anchored x when the launch point is right of the centre.
  static constexpr float LEFT_X = -630;

  engine::Handle<engine::RectLayout> popupRt;  ///< the button's frame
  engine::Handle<engine::Animator> popupAni;
  engine::Handle<engine::Node> particleRt;
  engine::Handle<engine::Node> giftBoxRt;
  engine::Handle<engine::Animator> giftBoxAni;
  bool isEnd = false;
  float scale = 0;
  bool isDanger = false;
  bool isLast = false;

  /// The open gift button of the current world, or nullptr.
  static LastChanceButtonPopup* instance();

  /// The two flags of the offer, passed on to the bonus offer.
  void Init(bool danger, bool last);
  /// A tap on the gift: the bonus offer opens, unless the offer has ended.
  void CallLastChancePopup();
  /// A skill was used: the offer ends.
  void SkillUsed();
  void OnClickClose();
  void OnBackButtonPressed() override { OnClickClose(); }

  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<LastChanceButtonPopup>(*this);
  }
  void OnCreate() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void End();
  void ApplyScale();
};

}  // namespace profile::rewards
