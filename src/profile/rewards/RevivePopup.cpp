/*
 * Turns a failed stage into a choice between paying to go on and losing. OnCreate registers the
 * popup for its world, fills in the price and binds the buttons. Both paid buttons go through
 * UseRevive and end in Revive, coins at once and a video later from the ad callback. What has been
 * used lives in GameData (ReviveAds, ReviveCount), not in the popup, so a popup opened again shows
 * the right price and video button.
 */
#include "profile/rewards/RevivePopup.h"

#include <string>

#include "app/MenuScript.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/core/WorldLocal.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "game/field/BlockManager.h"
#include "game/field/Define.h"
#include "game/field/GameController.h"
#include "game/items/LaserScript.h"
#include "game/skills/SkillManager.h"
#include "game/ui/UIManager.h"
#include "profile/GameData.h"
#include "profile/rewards/OfferParts.h"
#include "services/AdsManager.h"

namespace profile::rewards {
namespace {

// The coin price of each coin revive of a stage, the last one for every revive after it.
constexpr int kRevivePrices[] = {100, 150, 200, 300};

}  // namespace

RevivePopup* RevivePopup::instance() {
  return engine::WorldLocal<RevivePopup>::Get();
}

int RevivePopup::PriceFor(int reviveCount) {
  // The count is held within the table: 1 gives 150, 3 and 9 both give 300, and a negative count
  // is priced as 0.
  constexpr int last = static_cast<int>(std::size(kRevivePrices)) - 1;
  if (reviveCount < 0) reviveCount = 0;
  return kRevivePrices[reviveCount > last ? last : reviveCount];
}

void RevivePopup::OnCreate() {
  engine::Node& node = *GetNode();
  engine::World::Scope scope(*GetWorld());
  engine::WorldLocal<RevivePopup>::Set(this);
  GameData& gd = GameData::Instance();
  ShowTerms(node);
  videoObject.Reset(FindPart(node, "Button_Ads"));
  revivePrice.Reset(PartOf<engine::Text>(node, "Text_Price"));
  BindPart(*this, "Button_Ads", "UseReviveAds", &RevivePopup::UseReviveAds);
  BindPart(*this, "Button_Coin", "UseReviveCoin", &RevivePopup::UseReviveCoin);
  BindPart(*this, "Button_NoRevive", "NoRevive", &RevivePopup::NoRevive);
  BindPart(*this, "Button_Close", "OnClickClose", &RevivePopup::OnClickClose);
  if (engine::Node* video = videoObject.Get(); video && gd.ReviveAds) video->SetActive(false);
  if (engine::Text* price = revivePrice.Get())
    price->text = std::to_string(PriceFor(gd.ReviveCount));
  if (auto* animator = node.GetComponent<engine::Animator>()) animator->Play("PopupOpen");
}

void RevivePopup::OnDestroy() {
  engine::WorldLocal<RevivePopup>::Clear(this);
  KestoPopup::OnDestroy();
}

void RevivePopup::UseRevive(bool isAds) {
  engine::World::Scope scope(*GetWorld());
  GameData& gd = GameData::Instance();
  if (isAds) {
    if (gd.ReviveAds) return;  // once a stage
    // The video ends long after this call returns, so the callback holds a handle and not a bare
    // pointer to a popup that may be gone.
    engine::Handle<RevivePopup> self(this);
    services::AdsManager::Instance().ShowRewardVideo(
        [self] {
          RevivePopup* p = self.Get();
          GameData& data = GameData::Instance();
          // Everything is checked again when the reward arrives: the popup may have ended or be
          // closing, or an earlier callback may have used the video revive.
          if (!p || p->IsClosed() || data.ReviveAds) return;
          // Set before Revive, so a second report of the same reward stops at the check above.
          data.ReviveAds = true;
          engine::log::Info("Revive: for a rewarded video");
          p->Revive();
        },
        nullptr, PLACEMENT_REVIVE);
    return;
  }
  // Read before ReviveCount goes up: with a count of 1 this revive costs 150, and the next one
  // 200.
  const int price = PriceFor(gd.ReviveCount);
  // Too few coins opens the store and leaves this popup as it is; nothing is charged or counted.
  if (gd.Coin() < price) {
    app::MenuScript::CallStorePopup(app::MenuScript::STORE_TAB_COIN);
    return;
  }
  gd.UseCoin(price, "Revive_" + std::to_string(price));
  ++gd.ReviveCount;
  engine::log::Info("Revive: for " + std::to_string(price) + " coins (coin revive " +
                    std::to_string(gd.ReviveCount) + " of the stage)");
  Revive();
  if (game::SkillManager* skills = game::SkillManager::instance())
    skills->AddSpecialGauge(game::Define::SHOCK_GAUGE_MAX);
}

// The steps common to both ways of paying; payment must be settled before the call, since nothing
// is checked here.
void RevivePopup::Revive() {
  if (game::GameController* gc = game::GameController::instance())
    gc->SetPhase(game::Phase::WaitForShoot);
  game::LaserScript::FireReviveBeams();
  if (game::UIManager* ui = game::UIManager::instance()) ui->EnableSkillUI();
  if (game::BlockManager* blocks = game::BlockManager::instance()) blocks->SetWarning(false);
  CloseByAnimation(*this);
}

void RevivePopup::NoRevive() {
  engine::World::Scope scope(*GetWorld());
  engine::log::Info("Revive: declined, the stage is lost");
  if (game::GameController* gc = game::GameController::instance()) gc->EndMove(false);
  app::MenuScript::CallLosePopup();
  CloseByAnimation(*this);
}

void RevivePopup::OnClickClose() {
  CloseByAnimation(*this);
}

}  // namespace profile::rewards
