// The bonus stack: every new star goes on the stack, and each full stack of 15 opens for 60
// coins, or for 120 with a rewarded video. The claim lowers the stack to what is left over
// before the treasure box pays, one stack at a time: the first when the box opens, the
// second 0.85 s later, each further one 0.45 s after that (real time). A box cut short (the
// popup closed or its scene left while it pays) pays the rest at once, and nothing more.
//
// Template of the popup: an animator with "PopupOpen" and "PopupClose" (ending in
// "PopupClosed"); below it "Image_Box" (the box's animator, with "BonusStackOpen" firing the
// events "GetCoin" when the box opens and "AnimationEnd" at its end, and the
// BonusStackAnimation; its first child is the coin effect, hidden), "Button_Normal",
// "Button_Ads" (with "Image_Glow"), "Text_Normal" and "Text_PrizeCount"; a close button
// "Button_Close".
#pragma once

#include "app/KestoPopup.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec.h"

namespace engine {
class Animator;
class Button;
class Node;
class Text;
}  // namespace engine

namespace profile {

class BonusStackPopup;

/// The treasure box: pays the stacks of a claim one by one.
class BonusStackAnimation : public engine::Cloneable<BonusStackAnimation, engine::Behaviour> {
 public:
  static constexpr float FIRST_COIN_TIME = 0.85f;

  engine::Handle<BonusStackPopup> popup;
  int bonusCoin = 0;          ///< stacks still to pay
  bool StartGetCoin = false;  ///< the box is open and paying
  float GetCoinTime = FIRST_COIN_TIME;

  /// Starts a claim of `Coin` stacks (the popup's animation has started).
  void Init(BonusStackPopup* pop, int Coin);
  /// The box opened: the coin effect, the sounds, the first stack.
  void GetCoin();
  /// The box's animation ended.
  void AnimationEnd();

  const char* TypeName() const override { return "BonusStackAnimation"; }
  void OnAnimationEvent(const std::string& event) override;
  void Update() override;
  /// A box cut short pays what is left of its claim.
  void OnDestroy() override;

 private:
  void PayOne();
};

/// The bonus stack popup.
class BonusStackPopup : public app::KestoPopup {
 public:
  static constexpr const char* kClassName = "BonusStackPopup";
  static constexpr int BONUS_STACK_MAX = 15;
  static constexpr int BONUS_STACK_PRIZE = 60;
  static constexpr float DEFAULT_COIN_TIME = 0.45f;

  engine::Handle<engine::Animator> imageBox;
  engine::Handle<engine::Button> buttonNormal, buttonAds;
  engine::Handle<engine::Node> glow;  ///< "Image_Glow" of the video button
  engine::Handle<engine::Text> bonusNormal, prizeCount;
  int bonusCoin = 0;  ///< full stacks
  bool isClaim = false;
  bool playAnimation = false;
  engine::Color adsColor{1, 0.5f, 0, 1};

  void ClaimBonus_Normal();
  void ClaimBonus_Ads();
  void AnimationStart() { playAnimation = true; }
  void AnimationEnd() { playAnimation = false; }
  void OnClickClose();
  /// Closes, unless the box is playing.
  void OnBackButtonPressed() override;

  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<BonusStackPopup>(*this);
  }
  void OnCreate() override;

 private:
  /// The claim: the stack lowered first, then the box pays `stacks` stacks.
  void Claim(int stacks);
};

}  // namespace profile
