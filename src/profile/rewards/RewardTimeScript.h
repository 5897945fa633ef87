// The cool-down label of a free reward's button: while the reward waits (2 s after it was
// taken) the button is off and its "Text_Time" counts down as hh:mm:ss (whole seconds,
// rounded up: 00:00:02, 00:00:01); then the text empties and the button is on again. The
// cool-downs are moments in the profile, so they hold across restarts.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "profile/Ticks.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace profile {

/// A free reward button's cool-down.
class RewardTimeScript : public engine::Cloneable<RewardTimeScript, engine::Behaviour> {
 public:
  /// The reward slots (GameData's RewardType).
  enum class RewardType { Skill1 = 0, Skill2 = 1, Skill3 = 2, Skill4 = 3, Coin = 4 };

  engine::Handle<engine::Button> button;
  engine::Handle<engine::Text> text;
  int rewardType = 0;  ///< 0..4 (set in the layout); any other value keeps the button off

  /// A remaining wait as shown: hours, minutes and seconds of two digits each.
  static std::string Format(Ticks span);

  const char* TypeName() const override { return "RewardTimeScript"; }
  void OnCreate() override;
  void Update() override;
};

}  // namespace profile
