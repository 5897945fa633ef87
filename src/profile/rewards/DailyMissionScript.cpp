/*
 * Shows the day's missions in the layout's rows and passes their claims to GameData. Row i stands
 * for dailyMission[i] throughout: OnCreate binds each claim button with that index, and Refresh
 * reads the same entry. The rows are redrawn when the list is made, when it is shown and after a
 * successful claim.
 */
#include "profile/rewards/DailyMissionScript.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "profile/GameData.h"
#include "profile/rewards/RewardRules.h"

namespace profile::rewards {

std::string DailyMissionToString(DailyMission_Mission mission, int target) {
  // Indexed by the mission's numeric value, so the order must match the enumeration. A new mission
  // needs its term at the same place and the bound of 6 below raised.
  static const char* const kTerms[] = {"DailyMission_AllClear", "DailyMission_DestroyBlock",
                                       "DailyMission_GetScore", "DailyMission_ClearStage",
                                       "DailyMission_GetStar",  "DailyMission_MakeCombo",
                                       "DailyMission_UseItem"};
  const int v = static_cast<int>(mission);
  if (v < 0 || v > 6) return "";
  return Term(kTerms[v], std::to_string(target));
}

void DailyMissionScript::OnCreate() {
  rows_ = TakeRows(*GetNode(), kDailyMissionCount);
  // Held by the buttons in place of a bare pointer, so a press after the list has gone does
  // nothing.
  engine::Handle<DailyMissionScript> self(this);
  for (size_t i = 0; i < rows_.size(); ++i)
    if (engine::Button* b = rows_[i].claim.Get())
      b->Bind("ClaimPrize", [self, i] {
        if (DailyMissionScript* s = self.Get()) s->ClaimPrize(static_cast<int>(i));
      });
  Refresh();
}

void DailyMissionScript::OnEnable() {
  Refresh();
}

void DailyMissionScript::ClaimPrize(int idx) {
  engine::World::Scope scope(*GetWorld());
  // A refused claim changes nothing, so the rows are redrawn only after one that went through.
  if (GameData::Instance().ClaimDailyMission(idx)) Refresh();
}

void DailyMissionScript::Refresh() {
  if (!GetWorld()) return;
  engine::World::Scope scope(*GetWorld());
  const std::vector<DailyMission>& missions = GameData::Instance().dailyMission;
  for (size_t i = 0; i < rows_.size(); ++i) {
    RewardRow& row = rows_[i];
    if (i >= missions.size()) {
      row.Show("", 0, "");
      row.ShowClaim(false, Term("Incomplete"));
      continue;
    }
    const DailyMission& m = missions[i];
    // The bar takes a fraction, hence the casts: 3 of 4 fill 0.75. A target of 0 gives an empty
    // bar instead of a division by zero.
    row.Show(DailyMissionToString(m.mission, m.target),
             m.target > 0 ? static_cast<float>(m.current) / static_cast<float>(m.target) : 0,
             std::to_string(m.current) + " / " + std::to_string(m.target));
    const Payment pay = PaymentOf(m.prize);
    row.ShowPrize(pay.sprite, pay.text);
    // Three states: cleared and unclaimed can be pressed, claimed reads "Complete", and anything
    // else reads "Incomplete".
    if (m.isCleared && !m.isClaimed)
      row.ShowClaim(true, Term("Claim"));
    else
      row.ShowClaim(false, Term(m.isClaimed ? "Complete" : "Incomplete"));
  }
}

}  // namespace profile::rewards
