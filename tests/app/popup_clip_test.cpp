// Every popup opens and closes through its clip: built from its template over the scene it
// opens in, its opening ends with the popup at full size and fully shown (the panels its
// opening moves at scale 1, its group at alpha 1, its buttons acting), a popup that fades in
// is faint and small on its way, and its closing state, played to its end, closes it (out of
// the stack, its node gone) while no button of a popup fading out acts.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/AppWorld.h"
#include "app/KestoPopup.h"
#include "app/MessagePopup.h"
#include "app/TemplatePool.h"
#include "engine/anim/AnimController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace app::testing {
namespace {

struct ClipRow {
  const char* field;
  const char* scene;  ///< the scene it opens over
  const char* open;   ///< the state its code plays when it is made
  const char* close;  ///< the state its close button plays
  bool fades;         ///< fades in and out with the popups' shared clip
  int left = 0;       ///< the popups its closing leaves open (the store leaves its offer)
  /// Its button still acts as it fades out (the notice: the touch that starts its closing
  /// opens its tab as it is released).
  bool tapsWhileClosing = false;
};

std::vector<ClipRow> Rows() {
  using T = TemplatePool;
  return {
      {T::POPUP_REVIVE, "Game", "PopupOpen", "PopupClose", true},
      {T::POPUP_WIN, "Game", "PopupOpenImmediate", "PopupCloseImmediate", true},
      {T::POPUP_LOSE, "Game", "PopupOpenImmediate", "PopupCloseImmediate", true},
      {T::POPUP_START_BONUS, "Game", "PopupOpen", "PopupClose", true},
      {T::POPUP_LASTCHANCE, "Game", "PopupOpen", "PopupClose", true},
      {T::POPUP_LASTCHANCE_BUTTON, "Game", "PopupOpenImmediate", "PopupCloseImmediate", true},
      {T::POPUP_MESSAGE, "Game", "MessageOpen", "MessageClose", false},
      {T::POPUP_PAUSE, "Game", "PopupOpen", "PopupClose", true},
      {T::POPUP_STORE, "Menu", "PopupOpenImmediate", "PopupCloseImmediate", true, 1},
      {T::POPUP_MISSION, "Menu", "PopupOpenImmediate", "PopupCloseImmediate", true},
      {T::POPUP_STAGE_BONUS, "Menu", "PopupOpenImmediate", "PopupCloseImmediate", true},
      {T::POPUP_BONUS_STACK, "Menu", "PopupOpen", "PopupClose", true},
      {T::POPUP_FREE_COIN, "Menu", "PopupOpen", "PopupClose", true},
      {T::POPUP_DAILY_BONUS, "Menu", "PopupOpen", "PopupClose", true},
      {T::POPUP_DAILY_GIFT, "Menu", "GiftBonusOn", "PopupClose", true},
      {T::POPUP_NOTICE, "Menu", "PopupNoticeOpen", "PopupNoticeClose", true, 0, true},
      {T::POPUP_OPTION, "Menu", "PopupOpen", "PopupClose", true},
      {T::POPUP_EXIT, "Menu", "PopupOpen", "PopupClose", true},
      {T::POPUP_LANGUAGE, "Menu", "PopupOpen", "PopupClose", true},
      {T::POPUP_HELP, "Menu", "PopupOpen", "PopupClose", true},
  };
}

int FramesOf(float seconds) {
  return static_cast<int>(std::ceil(seconds * 60)) + 2;
}

const engine::AnimState* StateOf(const engine::Animator& a, const std::string& name) {
  const int i = a.Controller()->Find(name);
  return i >= 0 ? &a.Controller()->State(i) : nullptr;
}

// The nodes a state's scale tracks move.
std::vector<engine::Node*> Scaled(engine::Node& root, const engine::AnimState& s) {
  std::vector<engine::Node*> nodes;
  for (const engine::AnimTrack& t : s.tracks)
    if (t.property == engine::AnimProperty::Scale)
      if (engine::Node* n = t.target.empty() ? &root : root.FindPath(t.target)) nodes.push_back(n);
  return nodes;
}

float GroupAlpha(engine::Node& n) {
  auto* g = n.GetComponent<engine::CanvasGroup>();
  return g ? g->alpha : 1;
}

TEST(PopupClipTest, EveryPopupOpensToFullSizeAndOpacityAndItsClosingClosesIt) {
  for (const ClipRow& row : Rows()) {
    SCOPED_TRACE(row.field);
    AppWorld a;
    // The day's bonus and gift taken, so that none of theirs opens with the menu.
    a.store.SetString("DAILY_BONUS_DAY", "9000000000000000000");
    if (std::string(row.field) != TemplatePool::POPUP_DAILY_GIFT)
      a.store.SetString("DAILY_GIFT_DAY", "9000000000000000000");
    a.store.SetInt("IS_TERM_ACCEPT", 1);
    a.gd().NowStage = std::string(row.scene) == "Game" ? 2 : 0;
    a.Open(row.scene);
    a.SettleFade();
    a.Frames(60);
    for (int i = 0; i < 8 && KestoPopup::Top(); ++i) KestoPopup::Top()->Close();
    a.Frames(2);
    ASSERT_EQ(KestoPopup::GetPopupCount(), 0);

    const engine::Node* templ = TemplatePool::Instance().Get(row.field);
    ASSERT_NE(templ, nullptr);
    engine::Node* node = engine::Instantiate(*templ, KestoPopup::PopupCanvas());
    ASSERT_NE(node, nullptr);
    if (auto* message = node->GetComponent<MessagePopup>()) message->Init("A message");
    engine::Handle<KestoPopup> popup(node->GetComponent<KestoPopup>());
    auto* animator = node->GetComponent<engine::Animator>();
    ASSERT_TRUE(popup);
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->Controller(), nullptr);
    const engine::AnimState* open = StateOf(*animator, row.open);
    const engine::AnimState* close = StateOf(*animator, row.close);
    ASSERT_NE(open, nullptr) << "no " << row.open;
    ASSERT_NE(close, nullptr) << "no " << row.close;

    // On its way in.
    a.Frames(2);
    ASSERT_TRUE(popup);
    EXPECT_EQ(animator->CurrentState(), row.open) << "its code plays its opening";
    EXPECT_EQ(KestoPopup::Top(), popup.Get());
    if (row.fades) {
      ASSERT_NE(node->GetComponent<engine::CanvasGroup>(), nullptr) << "nothing to fade";
      EXPECT_LT(GroupAlpha(*node), 1) << "fading in";
      EXPECT_GT(GroupAlpha(*node), 0);
      if (std::string(row.open) == "PopupOpen") {
        for (engine::Node* n : Scaled(*node, *open)) EXPECT_LT(n->LocalScale().x, 1) << n->Name();
      }
    }

    // Open.
    a.Frames(FramesOf(open->duration));
    EXPECT_EQ(animator->CurrentState(), row.open);
    EXPECT_TRUE(animator->IsFinished());
    EXPECT_FLOAT_EQ(GroupAlpha(*node), 1);
    EXPECT_TRUE(engine::CanvasGroup::InteractableAt(*node));
    for (engine::Node* n : Scaled(*node, *open)) {
      EXPECT_FLOAT_EQ(n->LocalScale().x, 1) << n->Name();
      EXPECT_FLOAT_EQ(n->LocalScale().y, 1) << n->Name();
    }

    // Closing, then closed.
    animator->Play(row.close);
    a.Frames(1);
    if (row.fades && close->duration > 0) {
      ASSERT_TRUE(popup) << "it closes as its closing ends";
      EXPECT_FALSE(popup->IsClosed());
      EXPECT_TRUE(popup->IsClosing());
      EXPECT_LT(GroupAlpha(*node), 1) << "fading out";
      std::vector<engine::Button*> buttons;
      node->GetComponentsInChildren<engine::Button>(buttons);
      for (engine::Button* b : buttons)
        EXPECT_NE(b->Interactable(), !row.tapsWhileClosing) << b->GetNode()->Name();
    }
    a.Frames(FramesOf(close->duration));
    EXPECT_FALSE(popup) << "closed, and its node gone";
    EXPECT_EQ(KestoPopup::GetPopupCount(), row.left);
  }
}

}  // namespace
}  // namespace app::testing
