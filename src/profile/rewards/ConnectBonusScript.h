// The play-time goals' list on the missions popup's play-time tab: six rows (5, 10, 30, 60,
// 90 and 120 minutes of play today), each with its goal, its minutes and a claim button. While
// the list is shown it is the world's instance: a goal reached then refreshes it in place and
// shows no notice. Each time it is shown it scrolls back to the top.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/WorldLocal.h"
#include "profile/ProfileRecords.h"
#include "profile/rewards/RewardRows.h"

namespace profile::rewards {

/// The title of a goal of `target` minutes.
std::string ConnectMinuteToString(int target);
/// Row indexes as the enumerations: i itself for 1..5, else 0.
ConnectBonus_Minute IntToConnectBonusMinute(int i);
int IntToConnectBonusPrize(int i);

/// The list view of the play-time goals.
class ConnectBonusScript : public engine::Cloneable<ConnectBonusScript, engine::Behaviour> {
 public:
  static constexpr const char* kClassName = "ConnectBonusScript";

  /// The list shown in the current world, or nullptr.
  static ConnectBonusScript* instance() { return engine::WorldLocal<ConnectBonusScript>::Get(); }

  /// Claims the coins of row idx (0..5): stored as claimed, then paid; nothing when the
  /// goal is not reached or already claimed.
  void ClaimPrize(int idx);
  /// Shows every row from the day's goals.
  void Refresh();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }
  const char* TypeName() const override { return kClassName; }

 private:
  std::vector<RewardRow> rows_;
};

}  // namespace profile::rewards
