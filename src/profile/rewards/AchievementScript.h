// The achievements' list on the missions popup's achievement tab: six rows, one per
// achievement, each with its title, the progress within the level to claim next (the
// counter against that level's target), that level's prize and a claim button that may be
// pressed once the counter has reached the target. Levels are claimed one at a time; the
// counter is never lowered, so several levels may be claimed one after the other. Each time
// the list is shown it scrolls back to the top.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "profile/ProfileRecords.h"
#include "profile/rewards/RewardRows.h"
#include "profile/rewards/RewardRules.h"

namespace profile::rewards {

/// The title of an achievement; empty for a kind outside the enumeration.
std::string AchievementMissionToString(Achievement_Mission mission);

/// The list view of the achievements.
class AchievementScript : public engine::Cloneable<AchievementScript, engine::Behaviour> {
 public:
  static constexpr const char* kClassName = "AchievementScript";

  /// The target of level idx of an achievement (shared by the profile and the view).
  static int GetAchievementTarget(Achievement_Mission mission, int idx) {
    return AchievementTarget(mission, idx);
  }
  /// The prize of level idx.
  static Achievement_Prize GetAchievementPrize(int idx) { return AchievementPrize(idx); }

  /// Claims the next level of row idx (0..5): its prize, and the level after it; nothing
  /// while the counter is below the level's target.
  void ClaimAchievementPrize(int idx);
  /// Shows every row from the achievements.
  void Refresh();

  void OnCreate() override;
  void OnEnable() override;
  bool WantsUpdate() const override { return false; }
  const char* TypeName() const override { return kClassName; }

 private:
  std::vector<RewardRow> rows_;
};

}  // namespace profile::rewards
