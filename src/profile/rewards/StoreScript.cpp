/*
 * Sells skills for coins or videos and gives free coins for a video. OnCreate wires the buttons to
 * the three purchase methods, which work directly on the profile. Skills are counted from 0 in the
 * buttons, reward slots and video names but from 1 in the item names and the profile, hence the +
 * 1 in the calls.
 */
#include "profile/rewards/StoreScript.h"

#include <string>

#include "app/StorePopup.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "profile/GameData.h"
#include "profile/rewards/RewardKit.h"

namespace profile {
namespace {

// The range of the button index, before the + 1 that makes it a profile skill.
bool IsSkill(int skill) {
  return skill >= 0 && skill <= 3;
}

}  // namespace

void StoreScript::OnCreate() {
  engine::Node& node = *GetNode();
  engine::Handle<engine::Node>* items[4] = {&skill1Button, &skill2Button, &skill3Button,
                                            &skill4Button};
  engine::Handle<StoreScript> self(this);
  for (int skill = 0; skill < 4; ++skill) {
    engine::Node* item = engine::FindDeep(node, "Item_" + std::to_string(skill + 1));
    // Reset even when the item is missing, so the handle is then empty and the other items are
    // still wired.
    items[skill]->Reset(item);
    if (!item) continue;
    if (engine::Button* coin = rewards::ButtonIn(*item, "Button_Coin"))
      coin->Bind("PurchaseSkillByCoin", [self, skill] {
        if (StoreScript* s = self.Get()) s->PurchaseSkillByCoin(skill);
      });
    if (engine::Button* ads = rewards::ButtonIn(*item, "Button_Ads"))
      ads->Bind("PurchaseSkillByAds", [self, skill] {
        if (StoreScript* s = self.Get()) s->PurchaseSkillByAds(skill);
      });
  }
  if (engine::Button* free = rewards::ButtonIn(node, "Button_FreeCoin"))
    free->Bind("PurchaseCoinByAds", [self] {
      if (StoreScript* s = self.Get()) s->PurchaseCoinByAds();
    });
}

void StoreScript::PurchaseSkillByCoin(int skill) {
  if (!IsSkill(skill)) return;
  engine::World::Scope scope(*GetWorld());
  GameData& gd = GameData::Instance();
  // With 99 coins the tab changes and nothing is charged; 100 is enough.
  if (gd.Coin() <= SKILL_PRICE - 1) {
    // Not enough coins: the store shows where coins come from.
    for (engine::Node* n = GetNode(); n; n = n->Parent())
      if (auto* store = n->GetComponent<app::StorePopup>()) {
        store->ChangeTab(app::StorePopup::TAB_COIN);
        break;
      }
    return;
  }
  gd.UseCoin(SKILL_PRICE, "PurchaseSkill_" + std::to_string(SKILL_PRICE));
  gd.SetSkill(skill + 1, gd.Skill(skill + 1) + 1);
  engine::log::Info("Store: skill " + std::to_string(skill + 1) + " bought for " +
                    std::to_string(SKILL_PRICE) + " coins");
}

void StoreScript::PurchaseSkillByAds(int skill) {
  if (!IsSkill(skill)) return;
  engine::World::Scope scope(*GetWorld());
  // A reward still waiting is not offered (its button is off meanwhile).
  if (GameData::Instance().RewardTime(static_cast<RewardType>(skill)) > 0) return;
  // The callback captures the skill alone and not this script, so the reward is given even if the
  // store has closed during the video.
  rewards::ShowRewardVideo("Free_Item_" + std::to_string(skill), [skill] {
    GameData& gd = GameData::Instance();
    gd.AddRewardTime(skill);  // the wait is recorded before the skill is given
    gd.SetSkill(skill + 1, gd.Skill(skill + 1) + 1);
    engine::log::Info("Store: skill " + std::to_string(skill + 1) + " for a video");
  });
}

void StoreScript::PurchaseCoinByAds() {
  engine::World::Scope scope(*GetWorld());
  if (GameData::Instance().RewardTime(RewardType::Coin) > 0) return;
  rewards::ShowRewardVideo("Free_Coin_In_Shop", [] {
    GameData& gd = GameData::Instance();
    // Recorded before the coins are paid, as with the skills.
    gd.AddRewardTime(static_cast<int>(RewardType::Coin));
    gd.GetCoin(FREE_COIN, "FreeCoinShop_" + std::to_string(FREE_COIN));
  });
}

}  // namespace profile
