// The daily missions' list on the missions popup's mission tab: four rows (the three drawn
// missions, then the all-clear mission), each with its text and target, its progress, its
// prize and a claim button ("Claim" while it may be taken, else "Complete" or "Incomplete").
// The rows are refreshed when the list is made and each time it is shown.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "profile/ProfileRecords.h"
#include "profile/rewards/RewardRows.h"

namespace profile::rewards {

/// The text of a mission with its target; empty for a kind outside the enumeration.
std::string DailyMissionToString(DailyMission_Mission mission, int target);

/// The list view of the daily missions.
class DailyMissionScript : public engine::Cloneable<DailyMissionScript, engine::Behaviour> {
 public:
  static constexpr const char* kClassName = "DailyMissionScript";

  /// Claims the prize of row idx (0..3): stored as claimed, then paid; nothing when the
  /// mission is not cleared or already claimed.
  void ClaimPrize(int idx);
  /// Shows every row from the day's missions.
  void Refresh();

  void OnCreate() override;
  void OnEnable() override;
  bool WantsUpdate() const override { return false; }
  const char* TypeName() const override { return kClassName; }

 private:
  std::vector<RewardRow> rows_;
};

}  // namespace profile::rewards
