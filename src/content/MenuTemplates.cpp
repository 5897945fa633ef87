// Templates of the application frame and the menu: the overlay of the scene fader (cover,
// flash, busy and network indicators, message), the popup layer, the stage button with its
// stars, lock and prize box, and the plain popups that stand in for popups whose own
// behaviour comes later: each a dimmed screen with a panel, its title and the buttons bound
// to the menu's operations.
#include "content/MenuTemplates.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/Indicator.h"
#include "app/MenuScript.h"
#include "app/SpritePool.h"
#include "app/TemplatePool.h"
#include "audio/ButtonClickSound.h"
#include "content/MenuSprites.h"
#include "content/NodeKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "menu/MenuScript.h"
#include "menu/OptionButtonScript.h"
#include "menu/PlainPopup.h"
#include "menu/stages/EventScript.h"
#include "profile/GameData.h"
#include "ui/effects/AnimationControl.h"

namespace content {
namespace {

using app::MenuScript;
using app::TemplatePool;
using engine::AnimProperty;
using engine::Color;
using engine::Node;
using engine::Vec2;

// Larger than any window's letterbox: a cover hides the whole screen.
constexpr Vec2 kScreenCover{2400, 3000};

const Color kPanel{0.12f, 0.14f, 0.26f, 0.97f};
const Color kBlue{0.22f, 0.5f, 0.95f, 1};
const Color kGreen{0.2f, 0.72f, 0.35f, 1};
const Color kOrange{0.95f, 0.55f, 0.1f, 1};
const Color kGrey{0.4f, 0.42f, 0.5f, 1};

// A cover that follows the camera is not needed: the logical screen never moves.
Node* AddCover(Node& parent, const char* name, Color color) {
  Node* n = AddPanel(parent, name, {0, 0}, kScreenCover, color);
  return n;
}

// --- the fader's overlay ------------------------------------------------------------------

std::shared_ptr<const engine::AnimController> SpinClip() {
  static auto clip = [] {
    auto c = std::make_shared<engine::AnimController>();
    engine::AnimState spin;
    spin.name = "Spin";
    spin.duration = 1;
    spin.loop = true;
    spin.tracks.push_back(engine::AnimTrack{"", AnimProperty::Rotation, {{0, 0}, {1, -360}}});
    c->Add(spin);
    c->defaultState = "Spin";
    return std::shared_ptr<const engine::AnimController>(c);
  }();
  return clip;
}

Node* AddSpinner(Node& parent, const char* name, Vec2 at, float size) {
  Node* spinner = parent.CreateChild(name);
  spinner->SetLocalPosition(at.x, at.y);
  for (int i = 0; i < 8; ++i) {
    const float a = 6.2831853f * float(i) / 8;
    Node* dot = AddPanel(*spinner, "Dot", {std::cos(a) * size * 0.4f, std::sin(a) * size * 0.4f},
                         {size * 0.16f, size * 0.16f}, Color{1, 1, 1, 0.3f + 0.7f * float(i) / 8},
                         engine::ImageShape::Circle);
    (void)dot;
  }
  auto* animator = spinner->AddComponent<engine::Animator>(SpinClip());
  animator->useUnscaledTime = true;
  return spinner;
}

std::unique_ptr<Node> MakeIndicator() {
  auto root = std::make_unique<Node>("Indicator");
  Node* canvas = root->CreateChild("Canvas");
  AddCover(*canvas, "Image_White", Color{1, 1, 1, 0});
  Node* busy = canvas->CreateChild("Indicator");
  AddCover(*busy, "Image_Black", Color{0, 0, 0, app::Indicator::kBusyDim});
  busy->AddComponent<engine::InputBlocker>();
  AddSpinner(*busy, "Spinner", {0, 0}, 120);
  Node* network = canvas->CreateChild("NetworkIndicator");
  AddSpinner(*network, "Spinner", {300, 580}, 60);
  network->SetActive(false);
  Node* message = AddLabel(*canvas, "Text_Message", "", {0, 0}, 40, Color{1, 1, 1, 0});
  message->GetComponent<engine::Text>()->outlineWidth = 3;
  Node* fade = AddCover(*canvas, "Fade", Color{0, 0, 0, 0});
  fade->AddComponent<engine::InputBlocker>();  // nothing is pressed while the scene changes
  fade->SetActive(false);
  root->AddComponent<app::Indicator>();
  return root;
}

// --- the popup layer and the plain popups ---------------------------------------------------

std::unique_ptr<Node> MakePopupCanvas() {
  return std::make_unique<Node>("Canvas_Popup");
}

// A button of a panel: a rounded face, its label, bound to a named operation.
Node* AddButton(Node& parent, const std::string& name, const std::string& label, Vec2 at, Vec2 size,
                Color color, const std::string& operation, std::function<void()> action) {
  Node* n = AddPanel(parent, name, at, size, color, engine::ImageShape::RoundedRect);
  n->GetComponent<engine::Image>()->cornerRadius = 18;
  AddLabel(*n, "Text", label, {0, 0}, 34);
  auto* b = n->AddComponent<engine::Button>();
  if (action) b->Bind(operation, std::move(action));
  n->AddComponent<audio::ButtonClickSound>();
  return n;
}

// A settings toggle: its icon (kept in step by OptionButtonScript) and label.
Node* AddToggle(Node& parent, const std::string& name, const std::string& label, Vec2 at,
                menu::OptionButtonScript::OptionType type, const std::string& operation,
                std::function<void()> action) {
  Node* n = AddPanel(parent, name, at, {420, 90}, kBlue, engine::ImageShape::RoundedRect);
  n->GetComponent<engine::Image>()->cornerRadius = 18;
  Node* icon = AddPanel(*n, "Image_Icon", {-150, 0}, {64, 64}, Color{1, 1, 1, 1});
  (void)icon;
  AddLabel(*n, "Text", label, {30, 0}, 34);
  n->AddComponent<engine::Button>()->Bind(operation, std::move(action));
  n->AddComponent<audio::ButtonClickSound>();
  n->AddComponent<menu::OptionButtonScript>()->optionType = type;
  return n;
}

struct PlainButton {
  PlainButton(std::string n, std::string l, std::string op, std::function<void()> a,
              Color c = kBlue)
      : name(std::move(n)),
        label(std::move(l)),
        operation(std::move(op)),
        action(std::move(a)),
        color(c) {}
  std::string name, label, operation;
  std::function<void()> action;  ///< empty for what the popup binds itself (closing, ...)
  Color color = kBlue;
};

struct PlainSpec {
  PlainSpec(const char* f, const char* t, std::vector<PlainButton> b = {})
      : field(f), title(t), buttons(std::move(b)) {}
  const char* field;
  const char* title;
  std::vector<PlainButton> buttons;
  bool pause = false, lock = false, ignoreBack = false;
  std::function<void(menu::PlainPopup&)> onBack;
  bool sound = false, push = false;  ///< the settings toggles on the panel
  std::vector<menu::PlainPopup::OwnButton> own;
};

PlainButton Close(const char* label = "Close") {
  return {"Button_Close", label, "OnClickClose", nullptr, kGrey};
}

std::unique_ptr<Node> MakePlain(const PlainSpec& plain) {
  const std::string className = MenuScript::ClassName(PopupOf(plain.field));
  auto root = std::make_unique<Node>(className);
  root->AddComponent<engine::InputBlocker>();  // the screen below is not pressed
  AddCover(*root, "Image_Black", Color{0, 0, 0, 0.55f});
  const int rows =
      static_cast<int>(plain.buttons.size()) + (plain.sound ? 1 : 0) + (plain.push ? 1 : 0);
  const float height = 160 + 110 * static_cast<float>(rows);
  Node* panel =
      AddPanel(*root, "Panel", {0, 0}, {560, height}, kPanel, engine::ImageShape::RoundedRect);
  panel->GetComponent<engine::Image>()->cornerRadius = 28;
  AddLabel(*panel, "Text_Title", plain.title, {0, height * 0.5f - 70}, 46);
  float y = height * 0.5f - 170;
  if (plain.sound) {
    AddToggle(*panel, "Button_Sound", "Sound", {0, y}, menu::OptionButtonScript::OptionType::Sound,
              "Option_VolumeToggle", [] { MenuScript::Option_VolumeToggle(); });
    y -= 110;
  }
  if (plain.push) {
    AddToggle(*panel, "Button_Push", "Notifications", {0, y},
              menu::OptionButtonScript::OptionType::Push, "Option_PushToggle",
              [] { MenuScript::Option_PushToggle(); });
    y -= 110;
  }
  for (const PlainButton& b : plain.buttons) {
    AddButton(*panel, b.name, b.label, {0, y}, {420, 90}, b.color, b.operation, b.action);
    y -= 110;
  }
  auto* popup = root->AddComponent<menu::PlainPopup>();
  popup->className = className;
  popup->IsPauseGame = plain.pause;
  popup->IsLockMenu = plain.lock;
  popup->ignoreBack = plain.ignoreBack;
  popup->onBack = plain.onBack;
  popup->ownButtons = plain.own;
  return root;
}

std::vector<PlainSpec> PlainPopups() {
  std::vector<PlainSpec> specs;
  PlainSpec pause{TemplatePool::POPUP_PAUSE, "Pause"};
  pause.buttons = {{"Button_Replay", "Replay", "Scene_Replay", [] { MenuScript::Scene_Replay(); }},
                   {"Button_Menu", "Menu", "Scene_GoToMenu", [] { MenuScript::Scene_GoToMenu(); }},
                   {"Button_Help", "Help", "CallHelpPopup", [] { MenuScript::CallHelpPopup(); }},
                   Close("Resume")};
  pause.buttons.back().color = kGreen;
  pause.pause = true;
  pause.sound = true;
  specs.push_back(pause);

  PlainSpec exit{TemplatePool::POPUP_EXIT, "Quit the game?"};
  exit.buttons = {
      {"Button_Exit", "Quit", "Scene_ExitGame", [] { MenuScript::Scene_ExitGame(); }, kOrange},
      Close("Keep playing")};
  exit.lock = true;
  specs.push_back(exit);

  PlainSpec option{TemplatePool::POPUP_OPTION, "Options"};
  option.buttons = {
      {"Button_Leaderboard", "Leaderboard", "Menu_ShowGameCenter",
       [] { MenuScript::Menu_ShowGameCenter(); }},
      {"Button_Language", "Language", "CallLanguagePopup", [] { MenuScript::CallLanguagePopup(); }},
      {"Button_Help", "Help", "CallHelpPopup", [] { MenuScript::CallHelpPopup(); }},
      {"Button_Exit", "Quit", "CallExitPopup", [] { MenuScript::CallExitPopup(); }, kOrange},
      Close()};
  option.sound = true;
  option.push = true;
  specs.push_back(option);

  PlainSpec win{TemplatePool::POPUP_WIN, "Stage clear!"};
  win.buttons = {
      {"Button_Next", "Next stage", "Scene_GoToNext", [] { MenuScript::Scene_GoToNext(); }, kGreen},
      {"Button_Replay", "Replay", "Scene_Replay", [] { MenuScript::Scene_Replay(); }},
      {"Button_Menu", "Menu", "Scene_GoToMenu", [] { MenuScript::Scene_GoToMenu(); }}};
  win.ignoreBack = true;  // the result leads on only through its buttons
  specs.push_back(win);

  PlainSpec lose{TemplatePool::POPUP_LOSE, "Stage failed"};
  lose.buttons = {
      {"Button_Replay", "Replay", "Scene_Replay", [] { MenuScript::Scene_Replay(); }, kGreen},
      {"Button_Menu", "Menu", "Scene_GoToMenu", [] { MenuScript::Scene_GoToMenu(); }}};
  lose.ignoreBack = true;
  specs.push_back(lose);

  PlainSpec term{TemplatePool::POPUP_TERM, "Terms of service"};
  term.buttons = {{"Button_Agree", "Agree", "Term_Agree", nullptr, kGreen}};
  term.ignoreBack = true;  // left only by agreeing
  term.own = {{"Button_Agree", "Term_Agree", [](menu::PlainPopup& p) {
                 profile::GameData::Instance().Store().SetInt("IS_TERM_ACCEPT", 1);
                 p.Close();
               }}};
  specs.push_back(term);

  const std::pair<const char*, const char*> closeOnly[] = {
      {TemplatePool::POPUP_DAILY_BONUS, "Daily bonus"},
      {TemplatePool::POPUP_DAILY_GIFT, "Daily gift"},
      {TemplatePool::POPUP_MISSION, "Missions"},
      {TemplatePool::POPUP_STORE, "Store"},
      {TemplatePool::POPUP_HELP, "Help"},
      {TemplatePool::POPUP_TUTORIAL, "How to play"},
      {TemplatePool::POPUP_STAGE_BONUS, "Stage bonus"},
      {TemplatePool::POPUP_FREE_COIN, "Free coins"},
      {TemplatePool::POPUP_BONUS_STACK, "Bonus stack"},
      {TemplatePool::POPUP_LANGUAGE, "Language"},
  };
  for (const auto& [field, title] : closeOnly) specs.push_back(PlainSpec(field, title, {Close()}));
  return specs;
}

// --- the stage button -----------------------------------------------------------------------

std::shared_ptr<const engine::AnimController> PrizeClip() {
  static auto clip = [] {
    auto c = std::make_shared<engine::AnimController>();
    engine::AnimState ready;
    ready.name = "UIGiftReady";
    c->Add(ready);
    engine::AnimState jump;
    jump.name = "UIGiftJump";
    jump.duration = 1.2f;
    jump.next = "UIGiftReady";
    jump.tracks.push_back(engine::AnimTrack{
        "",
        AnimProperty::PositionY,
        {{0, -85}, {0.15f, -65}, {0.3f, -85}, {0.42f, -75}, {0.54f, -85}, {1.2f, -85}}});
    jump.tracks.push_back(engine::AnimTrack{
        "", AnimProperty::Rotation, {{0, 0}, {0.1f, 8}, {0.2f, -8}, {0.3f, 0}, {1.2f, 0}}});
    c->Add(jump);
    engine::AnimState still;
    still.name = "Default";
    still.tracks.push_back(engine::AnimTrack{"", AnimProperty::PositionY, {{0, -85}}});
    still.tracks.push_back(engine::AnimTrack{"", AnimProperty::Rotation, {{0, 0}}});
    c->Add(still);
    c->defaultState = "UIGiftReady";
    return std::shared_ptr<const engine::AnimController>(c);
  }();
  return clip;
}

std::unique_ptr<Node> MakeStageButton() {
  // The node sits at its grid position; what it shows hangs below it, so that the first
  // row starts at the top of the grid.
  constexpr float kFaceY = -85;
  auto root = std::make_unique<Node>("StageButton");
  Node* face = AddPanel(*root, "Image_Button", {0, kFaceY}, {120, 120}, Color{1, 1, 1, 1});
  face->GetComponent<engine::Image>()->sprite = app::SpritePool::Get(app::SpritePool::STAGE_0);
  face->AddComponent<engine::Button>();
  face->AddComponent<audio::ButtonClickSound>();
  AddLabel(*root, "Text_Stage", "", {0, kFaceY + 8}, 46);
  Node* clear = AddPanel(*root, "Image_Clear", {0, kFaceY - 40}, {104, 38}, Color{1, 1, 1, 1});
  clear->SetActive(false);
  Node* lock = AddPanel(*root, "Image_Lock", {0, kFaceY}, {54, 54}, Color{1, 1, 1, 1});
  lock->GetComponent<engine::Image>()->sprite = kLockSprite;
  lock->SetActive(false);
  Node* prize = AddPanel(*root, "Image_Prize", {0, kFaceY}, {76, 76}, Color{1, 1, 1, 1});
  prize->GetComponent<engine::Image>()->sprite = app::SpritePool::Get(app::SpritePool::BOX_CLOSE);
  prize->AddComponent<engine::Animator>(PrizeClip());
  prize->AddComponent<ui::AnimationControl>();
  prize->SetActive(false);
  return root;
}

std::unique_ptr<Node> MakeEventButton() {
  auto root = std::make_unique<Node>("EventButton");
  Node* face = AddPanel(*root, "Image_Button", {0, 0}, {150, 84}, Color{1, 1, 1, 1});
  face->GetComponent<engine::Image>()->sprite = app::SpritePool::Get(app::SpritePool::STAGE_BONUS);
  face->AddComponent<engine::Button>();
  face->AddComponent<audio::ButtonClickSound>();
  AddPanel(*face, "Image_Event", {-42, 0}, {56, 56}, Color{1, 1, 1, 1});
  AddLabel(*face, "Text_Stage", "", {28, 0}, 36);
  root->AddComponent<menu::EventScript>();
  return root;
}

}  // namespace

MenuScript::Popup PopupOf(const char* field) {
  using P = MenuScript::Popup;
  for (int i = 0; i <= static_cast<int>(P::LastChance); ++i) {
    auto p = static_cast<P>(i);
    if (std::string(menu::MenuScript::TemplateOf(p)) == field) return p;
  }
  return P::Option;
}

void RegisterMenuTemplates() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterMenuSprites();
    app::SingletonTemplates::Register(app::Indicator::kClassName, MakeIndicator);
    if (!TemplatePool::Known(TemplatePool::POPUP_CANVAS))
      TemplatePool::Register(TemplatePool::POPUP_CANVAS, MakePopupCanvas);
    TemplatePool::Register(TemplatePool::STAGE_BUTTON, MakeStageButton);
    TemplatePool::Register(kEventButton, MakeEventButton);
    for (PlainSpec& plain : PlainPopups()) {
      if (TemplatePool::Known(plain.field)) continue;  // the popup's own template
      TemplatePool::Register(plain.field, [plain] { return MakePlain(plain); });
    }
  });
}

}  // namespace content
