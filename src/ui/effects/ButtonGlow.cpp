/*
 * Copies the parent button's interactable flag to the enabled flags of this node's animator and
 * image, once on creation and then whenever polling sees a change.
 */
#include "ui/effects/ButtonGlow.h"

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace ui {

void ButtonGlow::OnCreate() {
  engine::Node* node = GetNode();
  animator.Reset(node->GetComponent<engine::Animator>());
  image.Reset(node->GetComponent<engine::Image>());
  engine::Node* parent = node->Parent();
  button.Reset(parent ? parent->GetComponent<engine::Button>() : nullptr);
  // Without a button on the parent there is nothing to follow.
  if (!button) {
    node->Destroy();
    return;
  }
  // Applied unconditionally, because the components' own flags may differ from the initial state.
  Apply(button->interactable);
}

void ButtonGlow::Apply(bool on) {
  if (auto* a = animator.Get()) a->SetEnabled(on);
  if (auto* i = image.Get()) i->SetEnabled(on);
  state = on;
}

void ButtonGlow::Update() {
  engine::Button* b = button.Get();
  if (b && b->interactable != state) Apply(b->interactable);
}

}  // namespace ui
