/*
 * Turns the name of an entered animation state into an effect on the node, its popup or the
 * running game. Names are compared exactly in separate tests, and a name that matches none of them
 * does nothing.
 */
#include "ui/effects/AnimationControl.h"

#include "app/KestoPopup.h"
#include "app/SpritePool.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "game/field/GameController.h"
#include "game/skills/SkillManager.h"

namespace ui {

void AnimationControl::OnStateEnter(const std::string& state) {
  engine::Node* node = GetNode();
  if (state == "Deactivate") node->SetActive(false);
  if (state == "Destroy") node->Destroy();
  if (state == "PopupClose" || state == "PopupClosed")
    if (auto* popup = node->GetComponent<app::KestoPopup>()) popup->Close();
  if (state == "Skill3EndR") {
    node->SetActive(false);
    // The manager may be absent; the node is then still hidden, but no zone is built.
    if (game::SkillManager* skills = game::SkillManager::instance())
      skills->MakeSafetyZoneOnRight();
  }
  if (state == "Skill3EndL") {
    node->SetActive(false);
    if (game::SkillManager* skills = game::SkillManager::instance()) skills->MakeSafetyZoneOnLeft();
  }
  if (state == "SetShockBall") {
    node->SetActive(false);
    if (game::GameController* gc = game::GameController::instance()) gc->SetShockBall(true);
  }
  // The sprite on "Image_Button", looked up under the node's parent, decides the animation:
  // "STAGE_NOW" gives the jump. A missing parent, button or image counts as not current and plays
  // "Default".
  if (state == "UIGiftReady") {
    engine::Node* parent = node->Parent();
    engine::Node* button = parent ? parent->Find("Image_Button") : nullptr;
    engine::Image* image = button ? button->GetComponent<engine::Image>() : nullptr;
    if (auto* animator = node->GetComponent<engine::Animator>()) {
      const bool now = image && image->sprite == app::SpritePool::Get("STAGE_NOW");
      animator->Play(now ? "UIGiftJump" : "Default");
    }
  }
}

}  // namespace ui
