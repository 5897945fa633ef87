/*
 * Runs the store popup: OnCreate finds its parts by name and binds the buttons, and a tab press
 * ends in ShowArea, which switches the areas and the tab marks together. Each frame Update works
 * out whether another popup stands above and steps the store's own dim to suit. The back key then
 * reads that dim's alpha to decide who gets the press. Closing only starts an animation here; the
 * free-coin offer hangs on onClose.
 */
#include "app/StorePopup.h"

#include "app/MenuScript.h"
#include "app/PopupCanvasScript.h"
#include "app/PopupOwnDim.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace app {
namespace {

engine::Button* ButtonOf(engine::Node& root, const char* name) {
  engine::Node* n = FindDeep(root, name);
  return n ? n->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

void StorePopup::OnCreate() {
  engine::Node* node = GetNode();
  if (engine::Node* black = FindDeep(*node, "Image_Black")) {
    imageBlack.Reset(black->GetComponent<engine::Image>());
    if (engine::Image* dim = imageBlack.Get()) {
      // The dim starts clear and off, so a back key before anything covers the store closes it.
      dim->color.a = 0;
      dim->SetEnabled(false);
    }
  }
  if (engine::Node* layer = node->Parent())
    imageBackground.Reset(layer->GetComponent<engine::Image>());
  if (auto* animator = node->GetComponent<engine::Animator>()) animator->Play("PopupOpenImmediate");
  popupIdx = node->SiblingIndex();
  // The free coins are offered whenever the store closes.
  onClose = [] { MenuScript::CallFreeCoinPopup(); };

  // Each tab button shows its area; the close button closes.
  engine::Handle<StorePopup> self(this);
  // The callbacks hold a handle and not a bare pointer, so a press after the popup is gone does
  // nothing.
  const std::pair<const char*, int> tabs[] = {{"Button_Items", TAB_ITEMS},
                                              {"Button_Purchase", TAB_COIN}};
  for (const auto& [name, tab] : tabs)
    if (engine::Button* b = ButtonOf(*node, name))
      b->Bind(tab == TAB_ITEMS ? "StoreTab_Items" : "StoreTab_Coin", [self, tab = tab] {
        if (StorePopup* p = self.Get()) p->ShowArea(tab);
      });
  if (engine::Button* close = ButtonOf(*node, "Button_Close"))
    close->Bind("OnClickClose", [self] {
      if (StorePopup* p = self.Get()) p->OnClickClose();
    });
}

void StorePopup::ShowArea(int tab) {
  currentTab_ = tab;
  engine::Node& node = *GetNode();
  if (engine::Node* items = FindDeep(node, "Area_Items")) items->SetActive(tab == TAB_ITEMS);
  if (engine::Node* coin = FindDeep(node, "Area_Coin")) coin->SetActive(tab != TAB_ITEMS);
  // The chosen tab's button stands out.
  const std::pair<const char*, bool> buttons[] = {{"Button_Items", tab == TAB_ITEMS},
                                                  {"Button_Purchase", tab != TAB_ITEMS}};
  for (const auto& [name, chosen] : buttons)
    if (engine::Node* b = FindDeep(node, name))
      if (engine::Node* mark = b->Find("Image_Selected")) mark->SetActive(chosen);
}

// Pressing the button takes the same path as the player's tap; without the button the tab stays as
// it is.
void StorePopup::ChangeTab(int tab) {
  engine::Button* b = ButtonOf(*GetNode(), tab == TAB_ITEMS ? "Button_Items" : "Button_Purchase");
  if (b) b->Click();
}

void StorePopup::Update() {
  engine::World* w = GetWorld();
  engine::Image* dim = imageBlack.Get();
  engine::Node* layer = GetNode()->Parent();
  if (!w || !dim || !layer) return;
  // Its place as it is now: a popup below it that closed has moved it down.
  popupIdx = GetNode()->SiblingIndex();
  // With three children, the store at index 1 is covered (3 > 2); at index 2 it is on top (3 > 3
  // fails).
  const bool covered = static_cast<int>(layer->ChildCount()) > popupIdx + 1;
  UpdatePopupOwnDim(*dim, imageBackground.Get(), covered, w->UnscaledDeltaTime());
}

void StorePopup::OnClickClose() {
  if (auto* animator = GetNode()->GetComponent<engine::Animator>())
    animator->Play("PopupCloseImmediate");
}

void StorePopup::OnBackButtonPressed() {
  engine::Image* dim = imageBlack.Get();
  const float alpha = dim ? dim->color.a : 0;
  // Exact comparisons work because the fades are clamped to 0 and BLACK_ALPHA and the dim copies
  // the backdrop's colour. At a value between them the press is dropped.
  if (alpha == 0) {
    OnClickClose();
  } else if (alpha == PopupCanvasScript::BLACK_ALPHA) {
    // A press that came through this layer has already started its cool-down, so the call returns
    // at once instead of looping.
    if (engine::Node* canvas = PopupCanvas())
      if (auto* layer = canvas->GetComponent<PopupCanvasScript>()) layer->BackButtonPress();
  }
}

}  // namespace app
