// One star of the score board: Play(n) runs the star's animation state "UIStarScore<n>",
// whose event ActionOnEnd plays the star's sound and runs its bound actions.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace ui {

/// A star that lights up with a sound.
class StarScoreScript : public engine::Cloneable<StarScoreScript, engine::Behaviour> {
 public:
  std::string sfxName;                            ///< played at the end (window 0.05 s)
  std::vector<std::function<void()>> actionName;  ///< run at the end

  /// Plays "UIStarScore" followed by score in decimal on the node's animator.
  void Play(int score);
  /// The animation's end event.
  void ActionOnEnd();

  const char* TypeName() const override { return "StarScoreScript"; }
  void OnAnimationEvent(const std::string& event) override;
  bool WantsUpdate() const override { return false; }
};

}  // namespace ui
