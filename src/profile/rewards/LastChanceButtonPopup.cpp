/*
 * Runs the gift button as a small two-phase state machine driven by Update. While isEnd is false,
 * scale climbs from 0 to 1; once End sets it, scale falls back to 0 and the popup closes. Firing,
 * a skill, a tap on the gift and the close action all meet in End. Init only stores the two flags,
 * which a tap later hands to the bonus offer.
 */
#include "profile/rewards/LastChanceButtonPopup.h"

#include <algorithm>

#include "app/MenuScript.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/core/WorldLocal.h"
#include "engine/log/Log.h"
#include "engine/ui/RectLayout.h"
#include "game/field/BallManager.h"
#include "game/field/GameController.h"
#include "profile/rewards/OfferParts.h"

namespace profile::rewards {

LastChanceButtonPopup* LastChanceButtonPopup::instance() {
  return engine::WorldLocal<LastChanceButtonPopup>::Get();
}

void LastChanceButtonPopup::OnCreate() {
  engine::Node& node = *GetNode();
  engine::World::Scope scope(*GetWorld());
  engine::WorldLocal<LastChanceButtonPopup>::Set(this);
  ShowTerms(node);
  popupRt.Reset(PartOf<engine::RectLayout>(node, "Frame_Gift"));
  popupAni.Reset(node.GetComponent<engine::Animator>());
  particleRt.Reset(FindPart(node, "Particle_Gift"));
  giftBoxRt.Reset(FindPart(node, "Button_Gift"));
  giftBoxAni.Reset(PartOf<engine::Animator>(node, "Button_Gift"));
  BindPart(*this, "Button_Gift", "CallLastChancePopup",
           &LastChanceButtonPopup::CallLastChancePopup);
  // Clear of the launch point.
  if (game::BallManager* balls = game::BallManager::instance(); balls && balls->nxtSpawnPos.x > 0)
    if (engine::RectLayout* frame = popupRt.Get()) frame->anchoredPosition.x = LEFT_X;
  if (engine::Animator* a = popupAni.Get()) a->Play("PopupOpenImmediate");
  // scale is still 0 here, so the gift and its particles start at zero size and Update grows them
  // from there.
  ApplyScale();
}

void LastChanceButtonPopup::OnDestroy() {
  engine::WorldLocal<LastChanceButtonPopup>::Clear(this);
  KestoPopup::OnDestroy();
}

void LastChanceButtonPopup::Init(bool danger, bool last) {
  isDanger = danger;
  isLast = last;
  engine::log::Info(std::string("Last chance: the gift is offered (") +
                    (danger ? "danger" : "no danger") + ", " + (last ? "last" : "not last") +
                    "); points count double");
}

void LastChanceButtonPopup::ApplyScale() {
  for (engine::Node* n : {particleRt.Get(), giftBoxRt.Get()})
    if (n) n->SetLocalScale({scale, scale});
}

void LastChanceButtonPopup::Update() {
  engine::World& w = *GetWorld();
  engine::World::Scope scope(w);
  const float dt = static_cast<float>(w.UnscaledDeltaTime());
  // 1. The player fired: the offer is over.
  if (!isEnd)
    if (game::GameController* gc = game::GameController::instance();
        gc && gc->GetPhase() == game::Phase::WaitForMove)
      End();
  // The shrink starts from the size reached so far: a shot 0.4 s after opening leaves scale near
  // 0.4, and the button is gone about 0.4 s later.
  if (!isEnd) {
    // 2. Growing in.
    scale = std::min(1.0f, scale + dt);
    ApplyScale();
    return;
  }
  // 3. Shrinking away, then gone.
  scale = std::max(0.0f, scale - dt);
  // The gift box is not scaled in this phase, because End has already started "UIGiftClose" on its
  // own animator.
  if (engine::Node* n = particleRt.Get()) n->SetLocalScale({scale, scale});
  if (scale <= 0 && !IsClosed()) Close();
}

void LastChanceButtonPopup::End() {
  // Several paths can end the offer, so a repeated call must not restart the closing animation.
  if (isEnd) return;
  isEnd = true;
  if (engine::Animator* a = giftBoxAni.Get()) a->Play("UIGiftClose");
}

void LastChanceButtonPopup::CallLastChancePopup() {
  engine::World::Scope scope(*GetWorld());
  // The button still exists while it shrinks; this check keeps a second tap from opening another
  // bonus offer.
  if (isEnd) return;
  app::MenuScript::CallLastChancePopup(isDanger, isLast);
  End();
}

void LastChanceButtonPopup::SkillUsed() {
  End();
}

void LastChanceButtonPopup::OnClickClose() {
  End();
}

}  // namespace profile::rewards
