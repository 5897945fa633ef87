/*
 * Keeps a menu button in step with the stored bonus stack by polling it. OnCreate finds the
 * layout's parts and shows the stack once; Update then counts down and calls CheckStack again, so
 * nothing has to tell the button of a change.
 */
#include "profile/rewards/BonusStackScript.h"

#include <string>

#include "app/MenuScript.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "profile/GameData.h"
#include "profile/rewards/BonusStackPopup.h"
#include "profile/rewards/RewardKit.h"

namespace profile {

void BonusStackScript::OnCreate() {
  engine::Node& node = *GetNode();
  text.Reset(rewards::TextIn(node, "Text_Count"));
  button.Reset(node.GetComponent<engine::Button>());
  highlight.Reset(engine::FindDeep(node, "Image_Highlight"));
  if (engine::Button* b = button.Get())
    b->Bind("CallBonusStackPopup", [] { app::MenuScript::CallBonusStackPopup(); });
  engine::World::Scope scope(*GetWorld());
  CheckStack();
}

void BonusStackScript::CheckStack() {
  const int stack = GameData::Instance().BonusStack();
  if (engine::Text* t = text.Get())
    t->text = std::to_string(stack) + " / " + std::to_string(BonusStackPopup::BONUS_STACK_MAX);
  // Full from 15 on, not only at 15: stars pile up past one stack, and 32 shows as "32 / 15" with
  // the button still pressable.
  const bool full = stack > BonusStackPopup::BONUS_STACK_MAX - 1;
  if (engine::Button* b = button.Get()) b->interactable = full;
  if (engine::Node* h = highlight.Get()) h->SetActive(full);
}

void BonusStackScript::Update() {
  // The frame that starts a wait takes no time off it, so checks lie slightly more than CHECK_TIME
  // apart.
  if (!waitingLoop) {
    waitingLoop = true;
    waitLeft = CHECK_TIME;
    return;
  }
  waitLeft -= GetWorld()->UnscaledDeltaTime();
  if (waitLeft > 0) return;
  waitingLoop = false;
  CheckStack();
}

}  // namespace profile
