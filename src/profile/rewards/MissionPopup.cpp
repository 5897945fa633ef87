/*
 * Switches between three panels and keeps a private dimming layer in step with the popup layer's
 * backdrop. OnCreate binds the tab buttons from kTabs and shows the initial tab; ChangeTab clicks
 * a button so that outside requests take the same path to ShowTab. Update writes the dimming
 * layer's alpha, and OnBackButtonPressed reads that alpha to decide who handles the key.
 */
#include "profile/rewards/MissionPopup.h"

#include "app/PopupCanvasScript.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/rewards/RewardRows.h"

namespace profile::rewards {
namespace {

struct Tab {
  int tab;
  const char* button;
  const char* panel;
  const char* term;
};
// OnCreate and ShowTab both walk this table, but ChangeTab has its own mapping, so a new tab needs
// an entry here and a branch there.
constexpr Tab kTabs[] = {
    {MissionPopup::TAB_ACHIEVEMENT, "Button_Achievement", "Panel_Achievement", "Tab_Achievement"},
    {MissionPopup::TAB_MISSION, "Button_Mission", "Panel_Mission", "Tab_Mission"},
    {MissionPopup::TAB_CONNECT_BONUS, "Button_ConnectBonus", "Panel_ConnectBonus",
     "Tab_ConnectBonus"},
};

// The colours of the tab shown and of the others.
constexpr engine::Color kTabOn{0.98f, 0.6f, 0.12f, 1};
constexpr engine::Color kTabOff{0.3f, 0.34f, 0.5f, 1};

}  // namespace

void MissionPopup::OnCreate() {
  engine::Node* node = GetNode();
  engine::World::Scope scope(*GetWorld());
  if (engine::Node* black = node->Find("Image_Black")) {
    imageBlack.Reset(black->GetComponent<engine::Image>());
    if (engine::Image* dim = imageBlack.Get()) {
      // Starts clear and disabled, so the back key closes the popup until a backdrop has been
      // copied.
      dim->color.a = 0;
      dim->SetEnabled(false);
    }
  }
  if (engine::Node* canvas = node->Parent())
    canvasImage.Reset(canvas->GetComponent<engine::Image>());
  canvasIndex = node->SiblingIndex();
  if (auto* animator = node->GetComponent<engine::Animator>()) animator->Play("PopupOpenImmediate");
  engine::Handle<MissionPopup> self(this);
  for (const Tab& t : kTabs) {
    engine::Node* button = FindDeep(*node, t.button);
    if (!button) continue;
    if (engine::Node* label = FindDeep(*button, "Text"))
      if (auto* text = label->GetComponent<engine::Text>()) text->text = Term(t.term);
    // Adding 7 skips the "Button_" prefix, so "Button_Mission" is bound as "MissionTab_Mission".
    if (auto* b = button->GetComponent<engine::Button>())
      b->Bind(std::string("MissionTab_") + (t.button + 7), [self, tab = t.tab] {
        if (MissionPopup* p = self.Get()) p->ShowTab(tab);
      });
  }
  if (engine::Node* close = FindDeep(*node, "Button_Close"))
    if (auto* b = close->GetComponent<engine::Button>())
      b->Bind("OnClickClose", [self] {
        if (MissionPopup* p = self.Get()) p->OnClickClose();
      });
  if (engine::Node* title = FindDeep(*node, "Text_Title"))
    if (auto* text = title->GetComponent<engine::Text>()) text->text = Term("Missions");
  ShowTab(tab);
}

void MissionPopup::ChangeTab(int newTab) {
  const char* name = newTab == TAB_MISSION         ? "Button_Mission"
                     : newTab == TAB_CONNECT_BONUS ? "Button_ConnectBonus"
                                                   : "Button_Achievement";
  engine::Node* button = FindDeep(*GetNode(), name);
  auto* b = button ? button->GetComponent<engine::Button>() : nullptr;
  // Without a button to click the panel is switched directly, with unknown numbers mapped to the
  // achievements: 7 becomes 1.
  if (b)
    b->Click();
  else
    ShowTab(newTab == TAB_MISSION || newTab == TAB_CONNECT_BONUS ? newTab : TAB_ACHIEVEMENT);
}

// A number missing from kTabs would hide all three panels, so callers pass only the known ones.
void MissionPopup::ShowTab(int newTab) {
  tab = newTab;
  engine::Node* node = GetNode();
  for (const Tab& t : kTabs) {
    const bool shown = t.tab == newTab;
    if (engine::Node* panel = FindDeep(*node, t.panel)) panel->SetActive(shown);
    if (engine::Node* button = FindDeep(*node, t.button))
      if (auto* image = button->GetComponent<engine::Image>())
        image->color = shown ? kTabOn : kTabOff;
  }
}

void MissionPopup::Update() {
  engine::Image* dim = imageBlack.Get();
  if (!dim) return;
  engine::Image* reference = canvasImage.Get();
  if (reference && reference->Enabled() && reference->color.a > 0) {
    // Dimmed with the layer while a popup that dims stands over it.
    dim->SetEnabled(true);
    // The colour is copied unchanged, alpha included, because the back key later compares that
    // alpha for equality with BLACK_ALPHA.
    dim->color = reference->color;
  } else if (dim->Enabled() && dim->color.a > 0) {
    // The alpha drops by 1 per real second, so a layer at 0.5 takes half a second to clear.
    dim->color.a -= GetWorld()->UnscaledDeltaTime();
    if (dim->color.a <= 0) {
      // The last step usually overshoots below 0; it is set to exactly 0 because
      // OnBackButtonPressed tests for equality, and a negative value would leave the key dead.
      dim->color.a = 0;
      dim->SetEnabled(false);
    }
  }
}

void MissionPopup::OnClickClose() {
  if (auto* animator = GetNode()->GetComponent<engine::Animator>())
    animator->Play("PopupCloseImmediate");
}

void MissionPopup::OnBackButtonPressed() {
  engine::World::Scope scope(*GetWorld());
  engine::Image* dim = imageBlack.Get();
  // A template without the dimming layer counts as clear, so the back key still closes the popup.
  const float alpha = dim ? dim->color.a : 0;
  if (alpha == 0) {
    OnClickClose();
  } else if (alpha == app::PopupCanvasScript::BLACK_ALPHA) {
    if (engine::Node* canvas = app::KestoPopup::PopupCanvas())
      if (auto* layer = canvas->GetComponent<app::PopupCanvasScript>()) layer->BackButtonPress();
  }
}

}  // namespace profile::rewards
