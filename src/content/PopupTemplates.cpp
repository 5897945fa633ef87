// Templates of the popup layer and of the popups it holds: the message, and the win and lose
// popups with their panel, stars, bonus-stack gauge and buttons. Every popup's animator runs
// in real time (popups play while the game's time stands still); its closing states end in
// "PopupClosed", where the animation hook closes the popup (NodeKit's PopupClip).
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>

#include "app/MessagePopup.h"
#include "app/PopupCanvasScript.h"
#include "app/TemplatePool.h"
#include "content/Content.h"
#include "content/NodeKit.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/ScoreScript.h"
#include "profile/ResultPopup.h"
#include "ui/effects/StarScoreScript.h"

namespace content {
namespace {

using engine::AnimProperty;
using engine::Color;
using engine::Node;

// Larger than any window's letterbox: a dim covers the whole screen.
constexpr engine::Vec2 kScreenCover{2400, 3000};

// The result's stars: grey until lit; the first lights as the popup has opened, each next
// one a little later, so that each star's sound is heard on its own.
const Color kUnlitStar{0.3f, 0.32f, 0.4f, 1};
constexpr float kFirstStar = 0.25f;  // after the popup's opening (0.2 s)
constexpr float kStarGap = 0.35f;
constexpr float kStarPop = 0.3f;

void Scale(engine::AnimState& s, const char* target, std::vector<engine::AnimKey> keys) {
  s.tracks.push_back(engine::AnimTrack{target, AnimProperty::Scale, std::move(keys)});
}

// A star of a won result lights up with a pop, in gold, one after another as the popup
// opens (the star's number picks its state and so its turn): each is heard as it lights.
std::shared_ptr<const engine::AnimController> StarClip() {
  static auto clip = [] {
    auto c = std::make_shared<engine::AnimController>();
    for (int n = 1; n <= 3; ++n) {
      const float at = kFirstStar + kStarGap * static_cast<float>(n - 1);
      engine::AnimState s = State(("UIStarScore" + std::to_string(n)).c_str(), at + kStarPop);
      for (auto [p, unlit, lit] : {std::tuple{AnimProperty::ImageColorR, kUnlitStar.r, 1.0f},
                                   std::tuple{AnimProperty::ImageColorG, kUnlitStar.g, 0.85f},
                                   std::tuple{AnimProperty::ImageColorB, kUnlitStar.b, 0.2f}})
        s.tracks.push_back(engine::AnimTrack{"", p, {{0, unlit}, {at, unlit}, {at + 0.08f, lit}}});
      Scale(s, "", {{0, 1}, {at, 1}, {at + 0.12f, 1.5f}, {at + kStarPop, 1}});
      s.events.push_back({at + kStarPop, "ActionOnEnd"});
      c->Add(s);
    }
    return c;
  }();
  return clip;
}

// The message's own states beside every popup's: it grows in, and shrinks and fades away
// into "PopupClosed".
std::shared_ptr<const engine::AnimController> MessageClip() {
  static const auto clip = [] {
    auto msgOpen = State("MessageOpen", 0.15f);
    Scale(msgOpen, "Panel", {{0, 0.7f}, {0.15f, 1}});
    auto msgClose = State("MessageClose", 0.15f, "PopupClosed");
    Scale(msgClose, "Panel", {{0, 1}, {0.15f, 0.6f}});
    msgClose.tracks.push_back(
        engine::AnimTrack{"Panel", AnimProperty::ImageAlpha, {{0, 0.85f}, {0.15f, 0}}});
    return PopupClipWith({msgOpen, msgClose});
  }();
  return clip;
}

std::unique_ptr<Node> MakeCanvas() {
  auto canvas = std::make_unique<Node>("Canvas_Popup");
  auto* backdrop = canvas->AddComponent<engine::Image>();
  backdrop->size = kScreenCover;
  backdrop->color = {0, 0, 0, 0};
  backdrop->order = 100;  // over everything else of the scene
  canvas->AddComponent<app::PopupCanvasScript>();
  return canvas;
}

std::unique_ptr<Node> MakeMessage() {
  auto popup = std::make_unique<Node>("Popup_Message");
  popup->SetLocalPosition(0, 180);
  AddPopupAnimator(*popup, MessageClip());
  Node* panel = AddPanel(*popup, "Panel", {0, 0}, {620, 130}, Color{0, 0, 0, 0.85f},
                         engine::ImageShape::RoundedRect);
  AddLabel(*panel, "Text_Message", "", {0, 0}, 30);
  auto* message = popup->AddComponent<app::MessagePopup>();
  message->IsStackable = true;
  message->NoFadeBlack = true;
  return popup;
}

Node* AddButton(Node& parent, const char* name, const char* label, float x, float y, Color color,
                const char* term) {
  Node* button = AddPanel(parent, name, {x, y}, {170, 90}, color, engine::ImageShape::RoundedRect);
  WithTerm(AddLabel(*button, "Text", label, {0, 0}, 32), term);
  button->AddComponent<engine::Button>();
  return button;
}

std::unique_ptr<Node> MakeResult(bool won) {
  auto popup = std::make_unique<Node>(won ? "Popup_Win" : "Popup_Lose");
  popup->SetLocalPosition(0, 40);
  AddPopupAnimator(*popup);
  Node* panel = AddPanel(*popup, "Panel", {0, 0}, {600, 780}, Color{0.12f, 0.14f, 0.3f, 0.97f},
                         engine::ImageShape::RoundedRect);
  panel->GetComponent<engine::Image>()->cornerRadius = 28;
  WithTerm(AddLabel(*panel, "Text_Title", won ? "STAGE CLEAR" : "STAGE FAILED", {0, 320}, 58,
                    won ? Color{1, 0.85f, 0.25f, 1} : Color{1, 0.45f, 0.4f, 1}),
           won ? "Result_Clear" : "Result_Failed");
  AddLabel(*panel, "Text_Stage", "", {0, 245}, 40, Color{0.85f, 0.9f, 1, 1});
  for (int i = 0; i < 3; ++i) {
    Node* star = AddPanel(*panel, "Image_Star" + std::to_string(i + 1), {-140.0f + 140.0f * i, 140},
                          {96, 96}, kUnlitStar, engine::ImageShape::Circle);
    star->AddComponent<engine::Animator>(StarClip())->useUnscaledTime = true;
    star->AddComponent<ui::StarScoreScript>()->sfxName = "Star";
  }
  WithTerm(AddLabel(*panel, "Text_ScoreTitle", "SCORE", {0, 40}, 28, Color{0.7f, 0.75f, 0.9f, 1}),
           "Result_Score");
  AddLabel(*panel, "Text_Score", "", {0, -15}, 56);
  WithTerm(AddLabel(*panel, "Text_BonusTitle", "BONUS STACK", {0, -100}, 24,
                    Color{0.7f, 0.75f, 0.9f, 1}),
           "BonusStack_Title");
  Node* bonus = AddPanel(*panel, "Button_BonusStack", {0, -150}, {440, 56},
                         Color{0.06f, 0.07f, 0.15f, 1}, engine::ImageShape::RoundedRect);
  bonus->AddComponent<engine::Button>();
  Node* gauge = AddPanel(*bonus, "Image_Gauge", {0, 0}, {424, 40}, Color{0.25f, 0.8f, 0.4f, 1},
                         engine::ImageShape::Rect);
  gauge->GetComponent<engine::Image>()->fillAmount = 0;
  AddLabel(*bonus, "Text_BonusStack", "", {0, 0}, 28);
  // Shown while the stack is full and its bonus may be taken.
  AddPanel(*bonus, "Particle_Bonus", {0, 0}, {460, 70}, Color{1, 0.85f, 0.3f, 0.35f},
           engine::ImageShape::RoundedRect)
      ->SetActive(false);
  // The panel's score, stars and bonus stack (filling up after a won stage).
  panel->AddComponent<game::ScoreScript>();
  const Color blue{0.2f, 0.5f, 0.95f, 1}, green{0.2f, 0.7f, 0.35f, 1},
      orange{0.95f, 0.55f, 0.1f, 1};
  if (won) {
    AddButton(*panel, "Button_Menu", "MENU", -190, -290, blue, "Result_Menu");
    AddButton(*panel, "Button_Replay", "REPLAY", 0, -290, orange, "Result_Replay");
    AddButton(*panel, "Button_Next", "NEXT", 190, -290, green, "Result_Next");
  } else {
    AddButton(*panel, "Button_Menu", "MENU", -120, -290, blue, "Result_Menu");
    AddButton(*panel, "Button_Replay", "RETRY", 120, -290, orange, "Result_Retry");
  }
  // Its own dim, over its panel, for when a popup stands above it.
  Node* black = AddPanel(*popup, "Image_Black", {0, -40}, kScreenCover, Color{0, 0, 0, 0});
  black->GetComponent<engine::Image>()->SetEnabled(false);
  auto* result = popup->AddComponent<profile::ResultPopup>();
  result->IsStackable = true;
  return popup;
}

}  // namespace

void RegisterPopupTemplates() {
  // Once for the program: every world builds from the same table.
  static std::once_flag once;
  std::call_once(once, [] {
    using app::TemplatePool;
    TemplatePool::Register(TemplatePool::POPUP_CANVAS, MakeCanvas);
    TemplatePool::Register(TemplatePool::POPUP_MESSAGE, MakeMessage);
    TemplatePool::Register(TemplatePool::POPUP_WIN, [] { return MakeResult(true); });
    TemplatePool::Register(TemplatePool::POPUP_LOSE, [] { return MakeResult(false); });
  });
}

}  // namespace content
