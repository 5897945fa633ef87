/*
 * Fills the result panel once and then, after a win, animates the bonus bar. OnCreate finds the
 * parts, writes the texts, plays the earned stars and sets the bar back to where it stood before
 * this stage's bonus. Update moves fillAmount towards the current stack and ShowFill passes it to
 * the widgets. The bonus must already be counted in BonusStack when the panel is created, because
 * the old level is found by subtracting LastEarnedBonus.
 */
#include "game/ui/ScoreScript.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/Define.h"
#include "game/field/GameController.h"
#include "game/ui/GaugeScript.h"
#include "profile/GameData.h"
#include "ui/effects/StarScoreScript.h"

namespace game {
namespace {

bool Won() {
  GameController* gc = GameController::instance();
  return gc && gc->GetPhase() == Phase::Win;
}

// A part anywhere under the panel, by name.
engine::Node* Find(engine::Node* root, const std::string& name) {
  // The search goes depth first, so of two nodes with the same name the first one reached in child
  // order wins.
  if (root->Name() == name) return root;
  for (size_t i = 0; i < root->ChildCount(); ++i)
    if (engine::Node* n = Find(root->Child(i), name)) return n;
  return nullptr;
}

template <class T>
T* Part(engine::Node* root, const std::string& name) {
  engine::Node* n = Find(root, name);
  return n ? n->GetComponent<T>() : nullptr;
}

std::string StackText(float fill) {
  // The cast drops the fraction, so a partly filled star is not counted: with a maximum of 15, a
  // fill of 0.35 is 5.25 stars and reads "5 / 15".
  const int stars = static_cast<int>(std::max(0.0f, fill * Define::BONUS_STACK_MAX));
  return std::to_string(stars) + " / " + std::to_string(Define::BONUS_STACK_MAX);
}

}  // namespace

void ScoreScript::OnCreate() {
  engine::Node* node = GetNode();
  textStage.Reset(Part<engine::Text>(node, "Text_Stage"));
  textScore.Reset(Part<engine::Text>(node, "Text_Score"));
  for (int i = 0; i < 3; ++i)
    stars[static_cast<size_t>(i)].Reset(
        Part<ui::StarScoreScript>(node, "Image_Star" + std::to_string(i + 1)));
  imageFrame.Reset(Find(node, "Button_BonusStack"));
  buttonBonus.Reset(Part<engine::Button>(node, "Button_BonusStack"));
  particleBonus.Reset(Find(node, "Particle_Bonus"));
  imageGauge.Reset(Part<engine::Image>(node, "Image_Gauge"));
  textBonus.Reset(Part<engine::Text>(node, "Text_BonusStack"));

  const profile::GameData& gd = profile::GameData::Instance();
  const int stack = gd.BonusStack();
  if (engine::Text* t = textStage.Get()) {
    std::string stage = LocalizedText("Stage_X");
    // A translation without the placeholder is shown as it is, without the number.
    const size_t at = stage.find("{0}");
    if (at != std::string::npos) stage.replace(at, 3, std::to_string(gd.NowStage));
    t->text = stage;
  }
  if (engine::Text* t = textScore.Get())
    t->text = LocalizedText("Score_X") + " " + std::to_string(gd.NowPoint);
  if (engine::Image* g = imageGauge.Get())
    g->fillAmount = std::max(0.0f, static_cast<float>(stack) * STAR_FRACTION);
  if (engine::Text* t = textBonus.Get())
    t->text = std::to_string(stack) + " / " + std::to_string(Define::BONUS_STACK_MAX);
  if (!Won()) return;

  const int score = gd.NowPoint, max = gd.MaxPoint;
  auto play = [&](int n) {
    if (ui::StarScoreScript* s = stars[static_cast<size_t>(n - 1)].Get()) s->Play(n);
  };
  if (score > 0) {
    play(1);
    if (static_cast<float>(score) > static_cast<float>(max) * 0.6f) {
      play(2);
      if (score >= max) play(3);
    }
  }
  // With a stack of 7 of which 3 are new, the bar starts at 4 / 15 = 0.267, plus 0.02. That extra
  // is 0.3 of a star, so the text still reads 4.
  fillAmount = static_cast<float>(stack - gd.LastEarnedBonus) * STAR_FRACTION;
  if (gd.LastEarnedBonus > 0) fillAmount += 0.020000001f;
  // ShowFill returns early when the gauge already shows the value, so a bar that starts full gets
  // its button enabled here.
  if (fillAmount >= 1)
    if (engine::Button* b = buttonBonus.Get()) b->interactable = true;
  if (engine::Image* g = imageGauge.Get()) g->fillAmount = std::min(1.0f, fillAmount);
  if (engine::Text* t = textBonus.Get()) t->text = StackText(fillAmount);
}

void ScoreScript::Update() {
  if (!Won()) return;
  const float target =
      static_cast<float>(profile::GameData::Instance().BonusStack()) * STAR_FRACTION;
  // The bar of that example climbs from 0.287 to 0.467 in 0.9 seconds. Unscaled time keeps this
  // pace whatever the game's time scale, and min stops it exactly on the target.
  if (fillAmount > target)
    fillAmount = target;
  else
    fillAmount = std::min(target, fillAmount + FILL_SPEED * GetWorld()->UnscaledDeltaTime());
  ShowFill();
}

void ScoreScript::ShowFill() {
  engine::Image* g = imageGauge.Get();
  const float shown = std::clamp(fillAmount, 0.0f, 1.0f);
  if (g && g->fillAmount == shown) return;
  if (g) g->fillAmount = shown;
  // STAR_FRACTION is rounded up, so 15 stars do reach 1; a constant rounded down could stay just
  // below it and never count as full.
  const bool full = fillAmount >= 1;
  if (engine::Button* b = buttonBonus.Get()) b->interactable = full;
  if (engine::Node* p = particleBonus.Get()) p->SetActive(full);
  if (engine::Text* t = textBonus.Get()) t->text = StackText(fillAmount);
}

}  // namespace game
