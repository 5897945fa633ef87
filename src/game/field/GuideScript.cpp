#include "game/field/GuideScript.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"

namespace game {

namespace {
// The guide's marker: a thin bar pointing along the aim, fixed colour when locked.
constexpr engine::Color kFree{1, 1, 1, 0.8f};
constexpr engine::Color kFixed{1, 0.85f, 0.2f, 0.9f};
}  // namespace

void GuideScript::Paint() {
  if (engine::Node* line = GetNode()->Find("Line"))
    if (auto* img = line->GetComponent<engine::Image>()) img->color = fixed_ ? kFixed : kFree;
}

void GuideScript::ActiveGuide(float angle) {
  shown_ = true;
  angle_ = angle;
  engine::Node* n = GetNode();
  n->SetActive(true);
  n->SetLocalRotation(angle - 90);
  Paint();
}

void GuideScript::DeactiveGuide() {
  shown_ = false;
  fixed_ = false;
  GetNode()->SetActive(false);
}

void GuideScript::SetGuideFix(bool fix) {
  fixed_ = fix;
  Paint();
}

}  // namespace game
