// The Game scene's heads-up display: two bars that take turns. While the player aims, the
// skill bar shows the four skill buttons (locked before their tutorial stage, with their
// stock, pressable only when they would do something) and the special button, which fills
// with the gauge and arms a shock volley when full. While a volley flies, the game bar shows
// rewind (for coins), end the volley, slow-motion focus, and the speed controls with the
// timer ring and the speed marks.
#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/WorldLocal.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

enum class UIType { Skill = 0, Game = 1 };

/// A skill button.
struct NormalSkill {
  engine::Handle<engine::Button> btnSkill;
  engine::Handle<engine::Text> txtCount;
  engine::Handle<engine::Image> imgType;
  engine::Handle<engine::Node> objLock;
};

/// The special (shock-ball) button.
struct SpecialSkill {
  engine::Handle<engine::Button> btnSkill;
  engine::Handle<engine::Animator> aniButton;
  engine::Handle<engine::Image> imgRing;
  engine::Handle<engine::Image> imgShock;
  engine::Handle<engine::Animator> aniParticle;
};

/// Rewind, end-volley and focus.
struct GameControl {
  engine::Handle<engine::Button> btnRewind;
  engine::Handle<engine::Text> txtRewind;
  engine::Handle<engine::Button> btnEndMove;
  engine::Handle<engine::Animator> aniEndMove;
  engine::Handle<engine::Button> btnFocus;
  engine::Handle<engine::Node> objFocusOn;
  engine::Handle<engine::Node> objFocusOff;
};

/// The speed controls.
struct TimeControl {
  engine::Handle<engine::Image> imgTimer;
  engine::Handle<engine::Button> btnSlower;
  engine::Handle<engine::Button> btnToggle;
  engine::Handle<engine::Button> btnFaster;
  engine::Handle<engine::Node> objPlay;
  engine::Handle<engine::Node> objPause;
  engine::Handle<engine::Node> objScale1;
  engine::Handle<engine::Node> objScale2;
  engine::Handle<engine::Node> objScale3;
  engine::Handle<engine::Animator> aniEffect;
  engine::Handle<engine::Animator> aniClock;
};

/// The HUD of the Game scene. Its parts are found by name in the scene: the field's backdrop
/// "Field/Area", and under "HUD" the bars "SkillUI" and "GameUI" with their buttons.
class UIManager : public engine::SceneInstance<UIManager> {
 public:
  static constexpr int SIDX1 = 0, SIDX2 = 1, SIDX3 = 2, SIDX4 = 3;
  /// A skill's count in its own tutorial stage, where it is free: "∞" and U+0003.
  static constexpr const char FREE_COUNT[] = "\xE2\x88\x9E\x03";
  /// How fast the gauge's fill follows the points (fraction per second of game time).
  static constexpr float GAUGE_SPEED = 2;

  engine::Handle<engine::Image> Field;
  engine::Handle<engine::Node> SkillUI;
  std::array<NormalSkill, 4> nSkill;
  SpecialSkill sSkill;
  engine::Handle<engine::Node> GameUI;
  GameControl gameControl;
  TimeControl timeControl;
  float specialGauge = 0;  ///< the gauge's fraction, 0..1
  UIType uiType = UIType::Skill;

  const char* TypeName() const override { return "UIManager"; }

  /// Shows the skill bar (between volleys) or the game bar (during one).
  void ChangeUIType(UIType type);
  /// Skill buttons by the lock and availability rules, their counts, and the special button.
  void EnableSkillUI();
  /// Nothing on the skill bar can be pressed.
  void DisableSkillUI();
  /// The volley controls that can be used now.
  void EnableGameUI();
  /// The volley controls cannot be pressed (focus is left as it is).
  void DisableGameUI();

  // The game bar's buttons.
  void GameUI_Rewind();
  void GameUI_EndMove();
  void GameUI_SlowerTimer();
  void GameUI_ToggleTimer();
  void GameUI_FasterTimer();
  /// The focus button: in or out of slow motion, only while a volley flies.
  void ChangeFocusTime();

  void HighlightEndmove();
  void PlayFasterAnimation();
  void PlaySlowerAnimation();
  void PlayRewindAnimation();

  // The gauge.
  /// Shown fraction = min(1, set × 0.002); the points are not touched.
  void SetSpecialGauge(int set);
  /// The fraction as points: round(fraction × 500), halves to even.
  int GetSpecialGauge() const;
  /// The special button can be pressed exactly when its fill is full.
  void CheckSpecialGauge();
  void PlayShockAnimation();
  bool IsShockAnimationPlaying() const;

  /// Whether skill button n (0..3) is locked in this stage, and why a press of it would be
  /// refused now ("" when it would be taken).
  bool IsSkillLocked(int index) const;
  std::string SkillRefusal(int index) const;

  void OnCreate() override;
  void Update() override;

 private:
  void FindParts();
  void WireButtons();
  void SetSkillAvailable(int index);
  void SetRewindPrice();
  static void PlayAlternating(engine::Animator* a, const char* first, const char* second);
};

}  // namespace game
