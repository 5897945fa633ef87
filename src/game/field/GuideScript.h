// The aim guide: the predicted path of a volley while the player aims. (The path itself is
// drawn later; for now the guide shows a straight marker in the aim direction.)
#pragma once

#include "engine/core/Component.h"

namespace game {

/// The aim guide on the launcher.
class GuideScript : public engine::Cloneable<GuideScript, engine::Behaviour> {
 public:
  const char* TypeName() const override { return "GuideScript"; }
  void ActiveGuide(float angle);
  void DeactiveGuide();
  void SetGuideFix(bool fix);
  bool IsShown() const { return shown_; }
  bool IsFixed() const { return fixed_; }
  float Angle() const { return angle_; }

 private:
  void Paint();
  bool shown_ = false;
  bool fixed_ = false;
  float angle_ = 90;
};

}  // namespace game
