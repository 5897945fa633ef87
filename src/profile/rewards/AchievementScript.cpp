/*
 * Shows the achievements as rows and passes claims on to GameData. OnCreate collects the rows and
 * binds each claim button to its index; Refresh then redraws from the stored progress, on
 * creation, on enabling and after a successful claim. The view keeps no progress of its own, so a
 * change made elsewhere appears at the next Refresh.
 */
#include "profile/rewards/AchievementScript.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "profile/GameData.h"

namespace profile::rewards {

std::string AchievementMissionToString(Achievement_Mission mission) {
  static const char* const kTerms[] = {"Achievement_DestroyBlock", "Achievement_GetScore",
                                       "Achievement_Login",        "Achievement_DailyMission",
                                       "Achievement_LaserMaster",  "Achievement_ItemMania"};
  const int v = static_cast<int>(mission);
  // Checked before indexing; the bound 5 has to follow the table when a term is added.
  if (v < 0 || v > 5) return "";
  return Term(kTerms[v]);
}

void AchievementScript::OnCreate() {
  rows_ = TakeRows(*GetNode(), kAchievementCount);
  engine::Handle<AchievementScript> self(this);
  for (size_t i = 0; i < rows_.size(); ++i)
    if (engine::Button* b = rows_[i].claim.Get())
      b->Bind("ClaimAchievementPrize", [self, i] {
        if (AchievementScript* s = self.Get()) s->ClaimAchievementPrize(static_cast<int>(i));
      });
  Refresh();
}

void AchievementScript::OnEnable() {
  if (engine::ScrollView* scroll = ScrollOf(*GetNode())) scroll->SetContentPosition({0, 0});
  Refresh();
}

void AchievementScript::ClaimAchievementPrize(int idx) {
  engine::World::Scope scope(*GetWorld());
  // The row is redrawn when GameData reports a claim, so it moves on to the next level's target
  // and prize.
  if (GameData::Instance().ClaimAchievement(idx)) Refresh();
}

void AchievementScript::Refresh() {
  if (!GetWorld()) return;
  engine::World::Scope scope(*GetWorld());
  const std::vector<Achievement_Progress>& records = GameData::Instance().achievement_progress;
  for (size_t k = 0; k < rows_.size(); ++k) {
    RewardRow& row = rows_[k];
    // A row without a record is blanked and its claim disabled, which also keeps records[k] in
    // range.
    if (k >= records.size()) {
      row.Show("", 0, "");
      row.ShowClaim(false, Term("Incomplete"));
      continue;
    }
    const Achievement_Progress& r = records[k];
    const long long target = GetAchievementTarget(r.mission, r.nextIdx);
    // The bar spans from the previous level's target, or 0 for the first level, to the next one.
    // With targets 100 and 300 and a counter of 150, fill is 50 / 200 = 0.25. When the target does
    // not rise, the bar is full and the division is skipped.
    const long long before = r.nextIdx > 0 ? GetAchievementTarget(r.mission, r.nextIdx - 1) : 0;
    // The progress within the level to claim next.
    const float fill = target > before ? static_cast<float>(r.current - before) /
                                             static_cast<float>(target - before)
                                       : 1.0f;
    row.Show(AchievementMissionToString(r.mission), fill,
             std::to_string(r.current) + " / " + std::to_string(target));
    const Payment pay = PaymentOf(GetAchievementPrize(r.nextIdx));
    row.ShowPrize(pay.sprite, pay.text);
    // Readiness compares the whole counter with the target, not the progress within the level.
    const bool ready = r.current >= target;
    row.ShowClaim(ready, Term(ready ? "Claim" : "Incomplete"));
  }
}

}  // namespace profile::rewards
