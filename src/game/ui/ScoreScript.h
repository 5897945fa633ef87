// The score panel of the stage result popups: the stage, the score and, after a won stage,
// the stars it earned and the bonus-stack bar filling up to its new value in real time.
#pragma once

#include <array>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace ui {
class StarScoreScript;
}

namespace game {

/// The result popups' score panel. Its parts are found by name under its node: "Text_Stage",
/// "Text_Score", the stars "Image_Star1".."Image_Star3" (each a StarScoreScript), and the
/// bonus stack's frame "Button_BonusStack" (also its button) with "Image_Gauge",
/// "Text_BonusStack" and "Particle_Bonus".
class ScoreScript : public engine::Cloneable<ScoreScript, engine::Behaviour> {
 public:
  /// Fraction of the stack one star fills (1/15).
  static constexpr float STAR_FRACTION = 0.06666667f;
  /// How fast the bar fills (fraction per real second).
  static constexpr float FILL_SPEED = 0.2f;

  engine::Handle<engine::Text> textStage;
  engine::Handle<engine::Text> textScore;
  std::array<engine::Handle<ui::StarScoreScript>, 3> stars;  ///< star1 .. star3
  engine::Handle<engine::Node> imageFrame;
  engine::Handle<engine::Button> buttonBonus;
  engine::Handle<engine::Node> particleBonus;
  engine::Handle<engine::Image> imageGauge;
  engine::Handle<engine::Text> textBonus;
  float fillAmount = 0;  ///< the bar as shown, as a fraction of the stack

  const char* TypeName() const override { return "ScoreScript"; }
  void OnCreate() override;
  void Update() override;

 private:
  void ShowFill();
};

}  // namespace game
