/*
 * Fills the play-time rows from GameData and passes their claims back to it. The rows are taken
 * from the layout once, in OnCreate, and row i stands for entry i of connectBonus throughout.
 * Refresh redraws them all when the list is made, when it is shown and after a successful claim.
 * Between OnEnable and OnDisable the list is registered as the world's instance.
 */
#include "profile/rewards/ConnectBonusScript.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "profile/GameData.h"
#include "profile/rewards/RewardRules.h"

namespace profile::rewards {

std::string ConnectMinuteToString(int target) {
  return Term("ConnectMinute", std::to_string(target));
}

ConnectBonus_Minute IntToConnectBonusMinute(int i) {
  // Index 0 and anything outside 1..5 give 0, so 7 or -1 never becomes an undefined enumeration
  // value.
  return static_cast<ConnectBonus_Minute>(i >= 1 && i <= 5 ? i : 0);
}

int IntToConnectBonusPrize(int i) {
  return i >= 1 && i <= 5 ? i : 0;
}

void ConnectBonusScript::OnCreate() {
  rows_ = TakeRows(*GetNode(), kConnectBonusCount);
  engine::Handle<ConnectBonusScript> self(this);
  for (size_t i = 0; i < rows_.size(); ++i)
    if (engine::Button* b = rows_[i].claim.Get())
      b->Bind("ClaimPrize", [self, i] {
        if (ConnectBonusScript* s = self.Get()) s->ClaimPrize(static_cast<int>(i));
      });
  Refresh();
}

void ConnectBonusScript::OnDisable() {
  engine::WorldLocal<ConnectBonusScript>::Clear(this);
}

void ConnectBonusScript::OnDestroy() {
  // Clears the registration here as well, so that no pointer to a destroyed list stays behind.
  engine::WorldLocal<ConnectBonusScript>::Clear(this);
}

void ConnectBonusScript::OnEnable() {
  engine::WorldLocal<ConnectBonusScript>::Set(this);
  if (engine::ScrollView* scroll = ScrollOf(*GetNode())) scroll->SetContentPosition({0, 0});
  Refresh();
}

void ConnectBonusScript::ClaimPrize(int idx) {
  engine::World::Scope scope(*GetWorld());
  // GameData decides whether the goal may be claimed; the rows are redrawn only when it says the
  // claim went through.
  if (GameData::Instance().ClaimConnectBonus(idx)) Refresh();
}

void ConnectBonusScript::Refresh() {
  if (!GetWorld()) return;
  engine::World::Scope scope(*GetWorld());
  const std::vector<ConnectBonus>& rows = GameData::Instance().connectBonus;
  for (size_t i = 0; i < rows_.size(); ++i) {
    RewardRow& row = rows_[i];
    // A row without a stored goal is blanked and its claim turned off instead of reading past the
    // end.
    if (i >= rows.size()) {
      row.Show("", 0, "");
      row.ShowClaim(false, Term("Incomplete"));
      continue;
    }
    const ConnectBonus& r = rows[i];
    // The cast keeps the fraction: 12 of 30 minutes fill 0.4 of the bar, where whole numbers would
    // give 0. A target of 0 leaves it empty instead of dividing by zero.
    row.Show(ConnectMinuteToString(r.target),
             r.target > 0 ? static_cast<float>(r.current) / static_cast<float>(r.target) : 0,
             std::to_string(r.current) + " / " + std::to_string(r.target));
    const Payment pay = ConnectBonusPayment(static_cast<int>(i));
    row.ShowPrize(pay.sprite, pay.text);
    if (r.isCleared && !r.isClaimed)
      row.ShowClaim(true, Term("Claim"));
    else
      row.ShowClaim(false, Term(r.isClaimed ? "Complete" : "Incomplete"));
  }
}

}  // namespace profile::rewards
