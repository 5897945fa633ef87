/*
 * Keeps the score board current by being called rather than by polling. OnCreate finds the parts
 * and puts UpdateScoreBoard into the world's refreshScoreBoard hook, and since the component
 * declines updates, that hook is what redraws it. Each redraw reads the points from GameData and
 * sets fill, text and stars afresh, so no earlier state matters.
 */
#include "game/ui/GaugeScript.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/services/ILocalization.h"
#include "engine/services/Platform.h"
#include "engine/services/Services.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/GameData.h"

namespace game {
namespace {

void Mark(const engine::Handle<engine::Animator>& star, bool on) {
  if (engine::Animator* a = star.Get()) a->Play(on ? "UIScoreOn" : "UIScoreOff");
}

}  // namespace

// Falls back to the term itself when there is no current world or no localization service.
std::string LocalizedText(const std::string& term) {
  engine::World* w = engine::World::Current();
  if (!w) return term;
  const auto& localization = engine::Platform::Of(*w).localization;
  return localization ? localization->Text(term) : term;
}

void GaugeScript::OnCreate() {
  SceneInstance::OnCreate();
  engine::Node* node = GetNode();
  auto find = [node](const char* path) { return node->FindPath(path); };
  if (engine::Node* n = find("Image_Frame/Image_Gauge"))
    gauge.Reset(n->GetComponent<engine::Image>());
  if (engine::Node* n = find("Text_Score")) score.Reset(n->GetComponent<engine::Text>());
  engine::Handle<engine::Animator>* stars[] = {&Star1, &Star2, &Star3};
  for (int i = 0; i < 3; ++i)
    if (engine::Node* n = find(("Image_Frame/Image_Guide_" + std::to_string(i + 1)).c_str()))
      stars[i]->Reset(n->GetComponent<engine::Animator>());
  // The score shows whenever it changes.
  engine::Handle<GaugeScript> self(this);
  // The hook is held by the world's data, so it reaches the board through a handle and does
  // nothing once the board is gone.
  profile::GameData::Hooks(*GetWorld()).refreshScoreBoard = [self] {
    if (GaugeScript* board = self.Get()) board->UpdateScoreBoard();
  };
}

void GaugeScript::UpdateScoreBoard() {
  const profile::GameData& gd = profile::GameData::Instance();
  const int now = gd.NowPoint, max = gd.MaxPoint;
  // A stage without a target is full with any score (as its stars are).
  if (engine::Image* g = gauge.Get())
    g->fillAmount = max > 0 ? static_cast<float>(now) / static_cast<float>(max) : (now > 0 ? 1 : 0);
  if (engine::Text* t = score.Get()) t->text = LocalizedText("Score_X") + " " + std::to_string(now);
  if (now <= 0) {
    Mark(Star1, false);
    Mark(Star2, false);
    Mark(Star3, false);
    return;
  }
  Mark(Star1, true);
  // With a target of 1000, 600 points light one star, 601 light two and 1000 light all three. With
  // a target of 0, one point is enough for all three.
  if (static_cast<float>(now) > static_cast<float>(max) * 0.6f) {
    Mark(Star2, true);
    Mark(Star3, now >= max);
  } else {
    Mark(Star2, false);
    Mark(Star3, false);
  }
}

}  // namespace game
