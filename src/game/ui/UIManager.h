// The in-game interface: the skill layout between volleys and the volley layout (speed,
// focus, End-move) during them. Only the switches the turn controller uses exist so far.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/WorldLocal.h"

namespace game {

enum class UIType { Skill, Game };

/// The HUD of the Game scene.
class UIManager : public engine::SceneInstance<UIManager> {
 public:
  UIType uiType = UIType::Skill;
  bool skillUI = true;
  bool gameUI = true;
  bool endmoveHighlighted = false;

  const char* TypeName() const override { return "UIManager"; }
  void ChangeUIType(UIType t);
  void EnableSkillUI() { skillUI = true; }
  void DisableSkillUI() { skillUI = false; }
  void EnableGameUI() { gameUI = true; }
  void DisableGameUI() { gameUI = false; }
  /// Leaves or enters focus time through the turn controller.
  void ChangeFocusTime();
  void HighlightEndmove() { endmoveHighlighted = true; }
  void PlayFasterAnimation() {}
  void PlaySlowerAnimation() {}
  bool IsShockAnimationPlaying() const { return false; }
};

}  // namespace game
