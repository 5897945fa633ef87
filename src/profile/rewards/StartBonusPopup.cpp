/*
 * Shows a small picture of the current field and handles the two offers made before play. OnCreate
 * finds the template's parts, binds the buttons and then has BuildPreview copy the blocks and
 * items held by the field's managers, so these must be filled before the popup is created. The
 * extra balls are given in the video's callback, the shock gauge at once for coins, and each has a
 * flag that stops a second grant. The copies are pictures only, so the preview does not act on the
 * field.
 */
#include "profile/rewards/StartBonusPopup.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/MenuScript.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/field/BallManager.h"
#include "game/field/BlockManager.h"
#include "game/field/BlockScript.h"
#include "game/field/Define.h"
#include "game/items/ItemManager.h"
#include "game/items/ItemScript.h"
#include "game/skills/SkillManager.h"
#include "profile/GameData.h"
#include "profile/rewards/OfferParts.h"
#include "services/AdsManager.h"

namespace profile::rewards {
namespace {

// A display-only copy of a field object: its pictures and texts, none of its behaviour
// (no script, collider or animation, so no links to the blocks beside it).
std::unique_ptr<engine::Node> DisplayCopy(const engine::Node& source) {
  // Walks the copy with an explicit stack, parents before children. The caller owns the result
  // until it is added to a node.
  std::unique_ptr<engine::Node> copy = source.CloneTree();
  std::vector<engine::Node*> open{copy.get()};
  while (!open.empty()) {
    engine::Node* n = open.back();
    open.pop_back();
    // The components to remove are collected first, because destroying one during the loop would
    // change the list being walked. Types derived from Image or Text pass the casts and stay.
    std::vector<engine::Component*> drop;
    for (const auto& c : n->Components())
      if (!dynamic_cast<engine::Image*>(c.get()) && !dynamic_cast<engine::Text*>(c.get()))
        drop.push_back(c.get());
    for (engine::Component* c : drop) n->DestroyComponent(c);  // detached: removed at once
    for (size_t i = 0; i < n->ChildCount(); ++i) open.push_back(n->Child(i));
  }
  return copy;
}

}  // namespace

void StartBonusPopup::OnCreate() {
  engine::Node& node = *GetNode();
  engine::World::Scope scope(*GetWorld());
  GameData& gd = GameData::Instance();
  ShowTerms(node);
  textStage.Reset(PartOf<engine::Text>(node, "Text_Stage"));
  Content.Reset(FindPart(node, "Content"));
  areaShockGauge.Reset(FindPart(node, "Area_ShockGauge"));
  buttonShockGauge.Reset(PartOf<engine::Button>(node, "Button_ShockGauge"));
  particleShock.Reset(PartOf<engine::Animator>(node, "Particle_Shock"));
  BindPart(*this, "Button_ExtraBalls", "GetExtraBalls", &StartBonusPopup::GetExtraBalls);
  BindPart(*this, "Button_ShockGauge", "GetShockGauge", &StartBonusPopup::GetShockGauge);
  BindPart(*this, "Button_Menu", "Scene_GoToMenu", &StartBonusPopup::Scene_GoToMenu);
  BindPart(*this, "Button_Close", "OnClickClose", &StartBonusPopup::OnClickClose);

  // 1. The stage's name.
  if (engine::Text* t = textStage.Get()) t->text = TermText("Stage_X", std::to_string(gd.NowStage));
  // 2. The shock-gauge offer at its place.
  if (engine::Node* area = areaShockGauge.Get()) {
    // Only y is set to 0; x and z stay as the template has them.
    engine::Vec3 p = area->LocalPosition();
    area->SetLocalPosition(engine::Vec3{p.x, 0, p.z});
  }
  // 3. The stage's preview.
  BuildPreview();
  // 4. Open.
  if (auto* animator = node.GetComponent<engine::Animator>()) animator->Play("PopupOpen");
}

void StartBonusPopup::BuildPreview() {
  engine::Node* content = Content.Get();
  if (!content) return;
  int rows = 0;
  // A row y is centred at (y + 4) * 52 + 26, so its top edge is (y + 5) * 52. A highest row of 7
  // gives 12 rows and a height of 624; rows below -4 add nothing.
  auto grow = [&](int y) {
    if (static_cast<long long>(y) + 5 > rows) {
      rows = y + 5;
      previewHeight = static_cast<float>(rows) * PREVIEW_CELL;
    }
  };
  auto place = [&](const engine::Node& source, float x, float y) {
    engine::Node* copy = content->AddChild(DisplayCopy(source));
    copy->SetActive(true);
    copy->SetLocalPosition(engine::Vec3{x, y, 0});
    copy->SetLocalScale({PREVIEW_SCALE, PREVIEW_SCALE});
    return copy;
  };
  if (game::BlockManager* blocks = game::BlockManager::instance()) {
    for (int i = 0; i < blocks->ChildCount(); ++i) {
      game::BlockScript* b = blocks->GetChildScript(i);
      // Objects already marked destroyed can still be listed by their manager, so they are left
      // out of the picture.
      if (!b || b->IsDestroyed() || b->GetNode()->IsDestroyed()) continue;
      // A cell is 65 * 0.8 = 52 wide, and the binding offset is in field units, so it is scaled by
      // 0.8 as well. Column 2 with an offset of 10 gives 104 + 8 = 112.
      const float x = static_cast<float>(b->xPos) * PREVIEW_CELL + b->bindHPos * PREVIEW_SCALE;
      const float y =
          static_cast<float>(b->yPos + 4) * PREVIEW_CELL + 26 + b->bindVPos * PREVIEW_SCALE;
      engine::Node* copy = place(*b->GetNode(), x, y);
      // A bound group shows once, drawn by its left (or lowest) member.
      if ((b->blockType == game::BlockType::BindH && b->bindL) ||
          (b->blockType == game::BlockType::BindV && b->bindD))
        copy->SetActive(false);
      // Hidden members of a bound group count towards the height too.
      grow(b->yPos);
    }
  }
  if (game::ItemManager* items = game::ItemManager::instance()) {
    for (int i = 0; i < items->ChildCount(); ++i) {
      game::ItemScript* it = items->GetChildScript(i);
      if (!it || it->IsDestroyed() || it->GetNode()->IsDestroyed()) continue;
      engine::Node* copy = place(*it->GetNode(), static_cast<float>(it->xPos) * PREVIEW_CELL,
                                 static_cast<float>(it->yPos + 4) * PREVIEW_CELL + 26);
      // Switched on in the copy, whatever state the field's own item has it in.
      if (engine::Node* kind = FindPart(*copy, "Image_Type")) kind->SetActive(true);
      grow(it->yPos);
    }
  }
  // The content hangs from its bottom centre; the view starts at its top.
  if (engine::Node* view = content->Parent())
    if (auto* scroll = view->GetComponent<engine::ScrollView>()) {
      // For a view 600 high and content of 624 the rest position is 300 - 624 = -324, which puts
      // the content's top at 300, the view's upper edge. The larger of the two heights is used, so
      // shorter content rests with its bottom on the view's lower edge.
      scroll->contentSize = {scroll->viewportSize.x, previewHeight};
      scroll->contentRest = {
          0, scroll->viewportSize.y * 0.5f - std::max(previewHeight, scroll->viewportSize.y)};
      scroll->SetContentPosition({0, 0});
    }
}

void StartBonusPopup::GetExtraBalls() {
  engine::World::Scope scope(*GetWorld());
  // The flag is set in the callback and not here, so asking for a video does not use up the offer.
  if (extraBallsClaimed || !game::BallManager::instance()) return;
  engine::Handle<StartBonusPopup> self(this);
  services::AdsManager::Instance().ShowRewardVideo(
      [self] {
        StartBonusPopup* p = self.Get();
        game::BallManager* balls = game::BallManager::instance();
        // Checked again because time passes during the video: the popup may have closed, the field
        // may be gone, or another callback may have given the balls.
        if (!p || p->extraBallsClaimed || !balls) return;
        p->extraBallsClaimed = true;
        // The current count, the maximum and the balls themselves are raised by the same 50, and
        // the log below reads the maximum after that.
        balls->AddCurBall(EXTRA_BALLS);
        balls->AddMaxBall(EXTRA_BALLS);
        balls->CreateBalls(EXTRA_BALLS);
        engine::log::Info("Start bonus: " + std::to_string(EXTRA_BALLS) + " extra balls, " +
                          std::to_string(balls->maxBall) + " in all");
        CloseByAnimation(*p);
      },
      nullptr, PLACEMENT_EXTRA_BALLS);
}

void StartBonusPopup::GetShockGauge() {
  engine::World::Scope scope(*GetWorld());
  if (shockGaugeClaimed) return;
  GameData& gd = GameData::Instance();
  // With 99 coins the store opens and the flag stays false, so the offer can still be taken after
  // coins are bought; 100 coins are enough.
  if (gd.Coin() < PRICE_SHOCK_GAUGE) {
    app::MenuScript::CallStorePopup(app::MenuScript::STORE_TAB_COIN);
    return;
  }
  // Set before the coins are spent, so a repeated press returns at the top and is not charged
  // again.
  shockGaugeClaimed = true;
  gd.UseCoin(PRICE_SHOCK_GAUGE, "StartShockGauge_" + std::to_string(PRICE_SHOCK_GAUGE));
  if (game::SkillManager* skills = game::SkillManager::instance())
    skills->AddSpecialGauge(game::Define::SHOCK_GAUGE_MAX);
  if (engine::Button* b = buttonShockGauge.Get()) b->interactable = false;
  if (engine::Animator* a = particleShock.Get()) a->Play("StartBonusShock");
  engine::log::Info("Start bonus: a full shock gauge for " + std::to_string(PRICE_SHOCK_GAUGE) +
                    " coins");
}

void StartBonusPopup::Scene_GoToMenu() {
  engine::World::Scope scope(*GetWorld());
  // With a second popup open the count is 2 and the press is ignored, which keeps the scene from
  // changing under that popup.
  if (app::KestoPopup::GetPopupCount() != 1 || app::KestoPopup::Top() != this) return;
  app::MenuScript::Scene_GoToMenu();
}

void StartBonusPopup::OnClickClose() {
  CloseByAnimation(*this);
}

}  // namespace profile::rewards
