#include "menu/PlainPopup.h"

#include "app/TemplatePool.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"

namespace menu {

PlainPopup* PlainPopup::Open(const char* templateField) {
  const engine::Node* templ = app::TemplatePool::Instance().Get(templateField);
  const PlainPopup* kind = templ ? templ->GetComponent<PlainPopup>() : nullptr;
  if (!kind) return nullptr;
  if (auto* top = dynamic_cast<PlainPopup*>(Top()); top && top->className == kind->className) {
    if (!top->IsClosing()) top->OnBackButtonPressed();
    return nullptr;
  }
  engine::Node* node = engine::Instantiate(*templ, PopupCanvas());
  auto* popup = node ? node->GetComponent<PlainPopup>() : nullptr;
  if (popup) LogShown(popup->TypeName());
  return popup;
}

void PlainPopup::OnClickClose() {
  if (IsClosed() || IsClosing()) return;
  if (auto* animator = GetNode()->GetComponent<engine::Animator>())
    animator->Play("PopupClose");  // closed as its closing motion ends
  else
    Close();
}

void PlainPopup::OnCreate() {
  if (auto* animator = GetNode()->GetComponent<engine::Animator>()) animator->Play("PopupOpen");
  // The close buttons close this popup (the template cannot know the copy).
  std::vector<engine::Button*> buttons;
  GetNode()->GetComponentsInChildren<engine::Button>(buttons, true);
  engine::Handle<PlainPopup> self(this);
  for (engine::Button* b : buttons) {
    const std::string& name = b->GetNode()->Name();
    if (name == "Button_Close")
      b->Bind("OnClickClose", [self] {
        if (PlainPopup* p = self.Get()) p->OnClickClose();
      });
    for (const OwnButton& own : ownButtons)
      if (own.node == name && own.action)
        b->Bind(own.operation, [self, action = own.action] {
          if (PlainPopup* p = self.Get()) action(*p);
        });
  }
}

void PlainPopup::OnBackButtonPressed() {
  if (ignoreBack) return;
  if (onBack)
    onBack(*this);
  else
    OnClickClose();
}

}  // namespace menu
