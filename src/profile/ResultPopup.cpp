/*
 * Fills and runs the popup shown over the field after a stage. OnCreate takes the outcome from the
 * game controller, then Show writes texts, stars and gauge from GameData and BindButtons connects
 * the clicks; won has to be set first because Show and the play log read it. Update keeps the
 * popup's own dim in step with whether another popup stands above, and the back key relies on that
 * dim's alpha. The three scene buttons pass through Leaving before handing over to MenuScript.
 */
#include "profile/ResultPopup.h"

#include <algorithm>
#include <string>

#include "app/Indicator.h"
#include "app/MenuScript.h"
#include "app/PopupCanvasScript.h"
#include "app/PopupOwnDim.h"
#include "app/TermText.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/GameController.h"
#include "profile/GameData.h"
#include "services/GameLogClient.h"

namespace profile {
namespace {

void SetText(engine::Node& root, const char* name, const std::string& text) {
  if (engine::Node* n = FindDeep(root, name))
    if (auto* t = n->GetComponent<engine::Text>()) t->text = text;
}

engine::Color ColorOf(const float (&c)[4]) {
  return engine::Color{c[0], c[1], c[2], c[3]};
}

}  // namespace

void ResultPopup::OnCreate() {
  engine::Node* node = GetNode();
  engine::World::Scope scope(*GetWorld());
  GameData& gd = GameData::Instance();
  game::GameController* gc = game::GameController::instance();
  // Without a controller the result counts as lost.
  won = gc && gc->GetPhase() == game::Phase::Win;

  // 1. Open at once; its own dim and the one it copies.
  if (auto* animator = node->GetComponent<engine::Animator>()) animator->Play("PopupOpenImmediate");
  if (engine::Node* black = node->Find("Image_Black")) {
    imageBlack.Reset(black->GetComponent<engine::Image>());
    // This layer is drawn over the popup's own panel, so it starts transparent and disabled; from
    // here on Update drives it.
    if (engine::Image* dim = imageBlack.Get()) {
      dim->color.a = 0;
      dim->SetEnabled(false);
    }
  }
  engine::Node* canvas = node->Parent();
  if (canvas) canvasImage.Reset(canvas->GetComponent<engine::Image>());
  Show();
  BindButtons();

  // 2. A tenth stage cleared for the first time opens the stage bonus track on top.
  const int best = gd.GetStageScore(gd.NowStage);
  // On stage 20, LastEarnedBonus 2 with a stored score of 2 opens the track; 1 with a stored score
  // of 3 does not, and neither does a replay that earned 0.
  if (won && gd.NowStage % 10 == 0 && gd.LastEarnedBonus > 0 && gd.LastEarnedBonus == best)
    app::MenuScript::CallStageBonusPopup();
  // 3. The play log: stage, best stars when won (0 when lost), won or not.
  services::PlayLog(won);
  // 4. Its place among the layer's children.
  canvasIndex = node->SiblingIndex();
  engine::log::Info(std::string(won ? "Win" : "Lose") + " popup opened: stage " +
                    std::to_string(gd.NowStage) + ", " + std::to_string(gd.NowPoint) + " points, " +
                    std::to_string(won ? GameData::StarsFor(gd.NowPoint, gd.MaxPoint) : 0) +
                    " stars, coins " + std::to_string(gd.Coin()));
}

void ResultPopup::Show() {
  engine::Node& node = *GetNode();
  GameData& gd = GameData::Instance();
  // The stars come from the points of this play, not from the stored best, and a lost stage shows
  // none. With 2 stars the loop below lights images 1 and 2 and leaves the third unlit.
  const int stars = won ? GameData::StarsFor(gd.NowPoint, gd.MaxPoint) : 0;
  SetText(node, "Text_Stage", app::Localized("Stage_X", {std::to_string(gd.NowStage)}));
  SetText(node, "Text_Score", std::to_string(gd.NowPoint));
  for (int i = 1; i <= 3; ++i)
    if (engine::Node* star = FindDeep(node, "Image_Star" + std::to_string(i)))
      if (auto* image = star->GetComponent<engine::Image>())
        image->color = ColorOf(i <= stars ? STAR_LIT : STAR_UNLIT);
  // The bonus stack: stars toward the next opening.
  const int stack = gd.BonusStack();
  // The text shows the raw count while the gauge stops at full: 6 gives "6 / 15" and 0.4, 20 gives
  // "20 / 15" and 1.0. The cast to float below matters, since 6 / 15 in integers is 0.
  SetText(node, "Text_BonusStack", std::to_string(stack) + " / " + std::to_string(BONUS_STACK_MAX));
  if (engine::Node* gauge = FindDeep(node, "Image_Gauge"))
    if (auto* image = gauge->GetComponent<engine::Image>())
      image->fillAmount = std::min(1.0f, static_cast<float>(stack) / BONUS_STACK_MAX);
}

void ResultPopup::BindButtons() {
  // The click handlers hold a handle instead of a raw pointer and look the popup up when the click
  // arrives, so a click that outlives it does nothing.
  engine::Handle<ResultPopup> self(this);
  auto bind = [&](const char* name, const char* operation, void (ResultPopup::*action)()) {
    engine::Node* n = FindDeep(*GetNode(), name);
    auto* button = n ? n->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    button->Bind(operation, [self, action] {
      if (ResultPopup* p = self.Get()) (p->*action)();
    });
  };
  bind("Button_Replay", "Scene_Replay", &ResultPopup::Scene_Replay);
  bind("Button_Next", "Scene_GoToNext", &ResultPopup::Scene_GoToNext);
  bind("Button_Menu", "Scene_GoToMenu", &ResultPopup::Scene_GoToMenu);
  bind("Button_BonusStack", "CallBonusStackPopup", &ResultPopup::CallBonusStackPopup);
  bind("Button_Mission", "CallMissionPopup", &ResultPopup::CallMissionPopup);
  bind("Button_Close", "OnClickClose", &ResultPopup::OnClickClose);
}

void ResultPopup::Update() {
  engine::World* w = GetWorld();
  engine::World::Scope scope(*w);
  engine::Image* dim = imageBlack.Get();
  if (!dim) return;
  // A closed popup does not count as covered, even though it is no longer the top one.
  const bool above = KestoPopup::Top() != this && !IsClosed();
  app::UpdatePopupOwnDim(*dim, canvasImage.Get(), above, w->UnscaledDeltaTime());
}

// Gate for the scene buttons: on false the caller must return without changing scene. The lock is
// tested first, so a refused click leaves the game speed alone. A time scale of 1 or less is not
// touched.
bool ResultPopup::Leaving() {
  if (app::KestoPopup::IsMenuLocked()) return false;
  // A game sped up for the volley is back at normal speed.
  if (game::GameController* gc = game::GameController::instance(); gc && gc->GetTimeScale() > 1)
    gc->ResetTimeScale();
  return true;
}

void ResultPopup::Scene_GoToMenu() {
  engine::World::Scope scope(*GetWorld());
  if (!Leaving()) return;
  engine::log::Info("Result popup: back to the menu");
  app::MenuScript::Scene_GoToMenu();
}

void ResultPopup::Scene_GoToNext() {
  engine::World::Scope scope(*GetWorld());
  if (!Leaving()) return;
  GameData& gd = GameData::Instance();
  // This test picks the log line and nothing else; MenuScript::Scene_GoToNext is called either
  // way.
  if (gd.NowStage + 1 < gd.MaxStage)
    engine::log::Info("Result popup: on to stage " + std::to_string(gd.NowStage + 1));
  else
    engine::log::Info("Result popup: the last stage was played, back to the menu");
  app::MenuScript::Scene_GoToNext();
}

void ResultPopup::Scene_Replay() {
  engine::World::Scope scope(*GetWorld());
  if (!Leaving()) return;
  engine::log::Info("Result popup: stage " + std::to_string(GameData::Instance().NowStage) +
                    " again");
  app::MenuScript::Scene_Replay();
}

// Opens a popup over the result instead of leaving the scene, so it does not go through Leaving
// and the time scale stays as it is.
void ResultPopup::CallMissionPopup() {
  engine::World::Scope scope(*GetWorld());
  app::MenuScript::CallMissionPopup(1);
}

void ResultPopup::CallBonusStackPopup() {
  engine::World::Scope scope(*GetWorld());
  app::MenuScript::CallBonusStackPopup();
}

// Starts the closing animation and does no more itself; without an animator the click has no
// effect.
void ResultPopup::OnClickClose() {
  if (auto* animator = GetNode()->GetComponent<engine::Animator>())
    animator->Play("PopupCloseImmediate");
}

void ResultPopup::OnBackButtonPressed() {
  engine::World::Scope scope(*GetWorld());
  engine::Image* dim = imageBlack.Get();
  // A low alpha means the result is not yet, or no longer, covered by another popup, so the key is
  // dropped. A missing dim is treated the same way; an alpha of exactly BLACK_ALPHA lets the key
  // through.
  if (!dim || dim->color.a < app::PopupCanvasScript::BLACK_ALPHA) return;
  if (engine::Node* canvas = app::KestoPopup::PopupCanvas())
    if (auto* layer = canvas->GetComponent<app::PopupCanvasScript>()) layer->BackButtonPress();
}

}  // namespace profile
