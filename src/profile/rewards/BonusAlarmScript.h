// A badge on a menu button, shown while the reward programme behind the button has
// something to claim. It looks when it is shown (and when it starts, the layout having set
// what it watches) and then every half second of real time, so
// it follows the stored profile within half a second (also while the game's time stands
// still).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Node;
}

namespace profile::rewards {

/// An alarm badge.
class BonusAlarmScript : public engine::Cloneable<BonusAlarmScript, engine::Behaviour> {
 public:
  static constexpr const char* kClassName = "BonusAlarmScript";
  static constexpr float CHECK_SECONDS = 0.5f;
  /// What the badge watches. Manual: the badge keeps the state the layout gave it.
  enum class AlarmType {
    Manual,
    DailyBonus,    ///< the daily bonus may be taken today
    Missions,      ///< a daily mission, an achievement level or a play-time goal
    StageBonus,    ///< a tenth stage with a star whose bonus track reward is not taken
    DailyMission,  ///< a daily mission cleared and not claimed
    Achievement,   ///< an achievement level reached
    ConnectBonus,  ///< a play-time goal reached and not claimed
  };

  AlarmType alarmType = AlarmType::Manual;
  engine::Handle<engine::Node> alarmImage;  ///< the badge; unset: the child "Image_Alarm"
  bool waitingLoop = false;                 ///< a half-second wait is under way

  /// Shows the badge exactly when its condition holds (Manual and other values: no change).
  void CheckBonus();

  void OnCreate() override;
  void OnEnable() override;
  void Start() override { CheckBonus(); }
  void Update() override;
  const char* TypeName() const override { return kClassName; }
};

}  // namespace profile::rewards
