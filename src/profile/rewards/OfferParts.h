// What the in-stage offers' popups share: finding the parts of their templates by name,
// binding a button to an operation of the popup, and closing through the popup's animation.
#pragma once

#include <string>
#include <string_view>

#include "app/KestoPopup.h"
#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace profile::rewards {

/// The first node of that name at or below `root` (depth first).
inline engine::Node* FindPart(engine::Node& root, std::string_view name) {
  if (engine::Node* c = root.Find(name)) return c;
  for (const auto& child : root.Children())
    if (engine::Node* c = FindPart(*child, name)) return c;
  return nullptr;
}

/// A component of the part of that name, or nullptr.
template <class T>
T* PartOf(engine::Node& root, std::string_view name) {
  engine::Node* n = FindPart(root, name);
  return n ? n->GetComponent<T>() : nullptr;
}

/// Binds the button of the part `name` to `operation`, which calls `action` on the popup
/// while it lives. Returns the button (nullptr without one).
template <class P>
engine::Button* BindPart(P& popup, std::string_view name, const char* operation,
                         void (P::*action)()) {
  auto* button = PartOf<engine::Button>(*popup.GetNode(), name);
  if (!button) return nullptr;
  engine::Handle<P> self(&popup);
  button->Bind(operation, [self, action] {
    if (P* p = self.Get()) (p->*action)();
  });
  return button;
}

/// The popup closes through its "PopupClose" state (the animation hook closes it), or at
/// once without an animator.
inline void CloseByAnimation(app::KestoPopup& popup) {
  if (popup.IsClosed()) return;
  if (auto* animator = popup.GetNode()->GetComponent<engine::Animator>())
    animator->Play("PopupClose");
  else
    popup.Close();
}

/// A term's text in the current language, with "{0}" replaced by `arg` when given.
std::string TermText(const std::string& term, const std::string& arg = {});

/// Every label at or below `root` named "Term_{term}" shows the term's text in the current
/// language (a term without a text keeps the label's own).
void ShowTerms(engine::Node& root);

}  // namespace profile::rewards
