// Templates of the menu's and the settings' popups (options, pause, language, help, exit,
// terms, the tutorial's card) and the tutorial overlay of the Game scene: every text they
// show is a term of the localization table (a TermText on the label), so a switch of
// language shows at once. Each popup is a panel over the popup layer's backdrop; its root
// takes the touches so nothing below it is pressed, and its animator runs in real time.
#include "content/SettingsTemplates.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/TemplatePool.h"
#include "app/TermText.h"
#include "audio/ButtonClickSound.h"
#include "content/NodeKit.h"
#include "content/Palette.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/tutorial/TutorialScript.h"
#include "menu/OptionButtonScript.h"
#include "menu/SettingsPopups.h"
#include "ui/effects/AnimationControl.h"

namespace content {
namespace {

using app::TemplatePool;
using engine::AnimController;
using engine::AnimKey;
using engine::AnimProperty;
using engine::AnimState;
using engine::AnimTrack;
using engine::Color;
using engine::Node;
using engine::Vec2;

const Color kInk{1, 1, 1, 1};
const Color kSoft{0.78f, 0.82f, 0.95f, 1};

void Track(AnimState& s, std::string target, AnimProperty p, std::vector<AnimKey> keys) {
  s.tracks.push_back(AnimTrack{std::move(target), p, std::move(keys)});
}

// The looks of a language button: unselected, and selected (green, a little larger).
std::shared_ptr<const AnimController> LanguageLook(bool selected) {
  auto c = std::make_shared<AnimController>();
  AnimState s = State(selected ? "LanguageSelected" : "LanguageDefault", 0);
  const Color color = selected ? kGreen : kGrey;
  Track(s, "", AnimProperty::ImageColorR, {{0, color.r}});
  Track(s, "", AnimProperty::ImageColorG, {{0, color.g}});
  Track(s, "", AnimProperty::ImageColorB, {{0, color.b}});
  Track(s, "", AnimProperty::Scale, {{0, selected ? 1.06f : 1.0f}});
  Track(s, "Image_Check", AnimProperty::Active, {{0, selected ? 1.0f : 0.0f}});
  c->defaultState = s.name;
  c->Add(s);
  return c;
}

// A label showing a term.
Node* AddTerm(Node& parent, const std::string& name, const std::string& term, Vec2 at, float size,
              Color color = kInk) {
  Node* n = AddLabel(parent, name, term, at, size, color);
  n->AddComponent<app::TermText>()->term = term;
  return n;
}

// A button with its label's term; the popup binds it by name when it opens.
Node* AddButton(Node& parent, const std::string& name, const std::string& term, Vec2 at, Vec2 size,
                Color color) {
  Node* n = AddPanel(parent, name, at, size, color, engine::ImageShape::RoundedRect);
  n->GetComponent<engine::Image>()->cornerRadius = 18;
  AddTerm(*n, "Text", term, {0, 0}, size.y > 80 ? 34 : 30);
  n->AddComponent<engine::Button>();
  n->AddComponent<audio::ButtonClickSound>();
  return n;
}

// A settings toggle: its icon (kept in step with the setting) and its label.
Node* AddToggle(Node& parent, const std::string& name, const std::string& term, Vec2 at,
                menu::OptionButtonScript::OptionType type) {
  Node* n = AddPanel(parent, name, at, {420, 90}, kBlue, engine::ImageShape::RoundedRect);
  n->GetComponent<engine::Image>()->cornerRadius = 18;
  AddPanel(*n, "Image_Icon", {-150, 0}, {64, 64}, kInk);
  AddTerm(*n, "Text", term, {30, 0}, 34);
  n->AddComponent<engine::Button>();
  n->AddComponent<audio::ButtonClickSound>();
  n->AddComponent<menu::OptionButtonScript>()->optionType = type;
  return n;
}

// A popup's root: the touches stop here, its animator and hook, and its panel.
Node* StartPopup(Node& root, const std::string& panelName, Vec2 size) {
  root.AddComponent<engine::InputBlocker>();
  AddPopupAnimator(root, panelName == "Panel" ? PopupClip() : PopupClipWith({}, panelName));
  Node* panel = AddFrame(root, panelName, {0, 0}, size);
  return panel;
}

std::unique_ptr<Node> MakeOption() {
  auto root = std::make_unique<Node>(menu::OptionPopup::kClassName);
  Node* panel = StartPopup(*root, "Panel", {560, 1010});
  AddTerm(*panel, "Text_Title", "Option_Title", {0, 440}, 46);
  using Type = menu::OptionButtonScript::OptionType;
  AddToggle(*panel, "Button_Sound", "Option_Sound", {0, 330}, Type::Sound);
  AddToggle(*panel, "Button_Push", "Option_Push", {0, 220}, Type::Push);
  // The colour-blind palette: its label says whether it is on.
  Node* palette =
      AddToggle(*panel, "Button_ColorBlind", "Option_ColorBlindOff", {0, 110}, Type::ColorBlind);
  auto* paletteScript = palette->GetComponent<menu::OptionButtonScript>();
  paletteScript->termOn = "Option_ColorBlindOn";
  paletteScript->termOff = "Option_ColorBlindOff";
  AddButton(*panel, "Button_Language", "Option_Language", {0, 0}, {420, 90}, kBlue);
  AddButton(*panel, "Button_Help", "Option_Help", {0, -110}, {420, 90}, kBlue);
  AddButton(*panel, "Button_Leaderboard", "Option_Leaderboard", {0, -220}, {420, 90}, kBlue);
  AddButton(*panel, "Button_Exit", "Option_Exit", {0, -330}, {420, 90}, kOrange);
  AddButton(*panel, "Button_Close", "Popup_Close", {0, -440}, {420, 90}, kGrey);
  root->AddComponent<menu::OptionPopup>();
  return root;
}

std::unique_ptr<Node> MakePause() {
  auto root = std::make_unique<Node>(menu::PausePopup::kClassName);
  Node* panel = StartPopup(*root, "Area_Pause", {600, 900});
  AddTerm(*panel, "Text_Title", "Pause_Title", {0, 385}, 46);
  Node* stage = panel->CreateChild("Area_Stage");
  stage->SetLocalPosition(0, 315);
  AddLabel(*stage, "Text_Stage", "", {0, 0}, 36, kSoft)->AddComponent<app::TermText>();
  AddButton(*panel, "Button_Replay", "Pause_Replay", {-135, 215}, {250, 90}, kBlue);
  AddButton(*panel, "Button_Menu", "Pause_Menu", {135, 215}, {250, 90}, kBlue);
  AddToggle(*panel, "Button_Sound", "Option_Sound", {0, 105},
            menu::OptionButtonScript::OptionType::Sound);
  AddButton(*panel, "Button_Help", "Option_Help", {-135, -5}, {250, 90}, kBlue);
  AddButton(*panel, "Button_Store", "Pause_Store", {135, -5}, {250, 90}, kBlue);
  AddButton(*panel, "Button_Mission", "Pause_Mission", {-135, -115}, {250, 90}, kBlue);
  AddButton(*panel, "Button_DailyBonus", "Pause_DailyBonus", {135, -115}, {250, 90}, kBlue);
  AddButton(*panel, "Button_Close", "Pause_Resume", {0, -260}, {420, 100}, kGreen);
  auto* popup = root->AddComponent<menu::PausePopup>();
  popup->IsPauseGame = true;  // the game's time stands still under it
  return root;
}

std::unique_ptr<Node> MakeLanguage() {
  auto root = std::make_unique<Node>(menu::LanguagePopup::kClassName);
  Node* panel = StartPopup(*root, "Panel", {560, 560});
  AddTerm(*panel, "Text_Title", "Language_Title", {0, 200}, 46);
  Node* area = panel->CreateChild("Area_Language");
  Node* list = area->CreateChild("Buttons");
  // One button for each of the game's languages, in the table's order (named for their
  // language when the popup opens).
  for (int i = 0; i < 2; ++i) {
    Node* b = AddPanel(*list, "Button_Language" + std::to_string(i + 1),
                       {0, 80 - 120.0f * static_cast<float>(i)}, {420, 96}, kGrey,
                       engine::ImageShape::RoundedRect);
    b->GetComponent<engine::Image>()->cornerRadius = 18;
    AddLabel(*b, "Text", "", {0, 0}, 36);
    AddPanel(*b, "Image_Check", {170, 0}, {36, 36}, kInk, engine::ImageShape::Circle)
        ->SetActive(false);
    b->AddComponent<engine::Button>();
    b->AddComponent<audio::ButtonClickSound>();
    b->AddComponent<engine::Animator>(LanguageLook(false))->useUnscaledTime = true;
  }
  AddButton(*panel, "Button_Close", "Popup_Close", {0, -200}, {420, 90}, kGrey);
  auto* popup = root->AddComponent<menu::LanguagePopup>();
  popup->defaultAni = LanguageLook(false);
  popup->selectAni = LanguageLook(true);
  return root;
}

std::unique_ptr<Node> MakeHelp() {
  auto root = std::make_unique<Node>(menu::HelpPopup::kClassName);
  Node* panel = StartPopup(*root, "Panel", {660, 1000});
  AddTerm(*panel, "Text_Title", "Help_Title", {0, 430}, 46);
  // The pages side by side, page k centred when the content has moved 600 × k to the left.
  constexpr int kPages = 4;
  constexpr float kPage = menu::HelpPopup::PAGE_WIDTH;
  Node* area = root->CreateChild("Area_Help");
  area->SetLocalPosition(0, 40);
  auto* scroll = area->AddComponent<engine::ScrollView>();
  scroll->vertical = false;
  scroll->horizontal = true;
  scroll->viewportSize = {kPage, 680};
  scroll->contentSize = {kPage * kPages, 680};
  scroll->contentRest = {-kPage * 0.5f, 0};
  area->AddComponent<engine::RectMask>()->size = {kPage, 680};
  Node* content = area->CreateChild("Content");
  const Color pictures[kPages] = {kBlue, kGreen, {0.95f, 0.85f, 0.2f, 1}, {0.85f, 0.5f, 1, 1}};
  for (int i = 0; i < kPages; ++i) {
    Node* page = AddPanel(*content, "Page_" + std::to_string(i + 1),
                          {kPage * (static_cast<float>(i) + 0.5f), 0}, {kPage - 20, 660},
                          Color{0.08f, 0.1f, 0.2f, 1}, engine::ImageShape::RoundedRect);
    AddPanel(*page, "Image_Picture", {0, 150}, {220, 220}, pictures[i],
             engine::ImageShape::RoundedRect);
    const std::string n = std::to_string(i + 1);
    AddTerm(*page, "Text_Title", "Help_Page" + n + "_Title", {0, -30}, 38);
    AddTerm(*page, "Text_Body", "Help_Page" + n, {0, -150}, 26, kSoft);
    AddLabel(*page, "Text_Number", n + " / " + std::to_string(kPages), {0, -290}, 24, kSoft);
  }
  AddButton(*panel, "Button_Prev", "Help_Prev", {-230, -400}, {140, 80}, kBlue);
  AddButton(*panel, "Button_Next", "Help_Next", {230, -400}, {140, 80}, kBlue);
  AddButton(*panel, "Button_Close", "Popup_Close", {0, -400}, {240, 80}, kGrey);
  root->AddComponent<menu::HelpPopup>();
  return root;
}

std::unique_ptr<Node> MakeExit() {
  auto root = std::make_unique<Node>(menu::ExitPopup::kClassName);
  Node* panel = StartPopup(*root, "Panel", {560, 420});
  AddTerm(*panel, "Text_Title", "Exit_Title", {0, 120}, 44);
  AddButton(*panel, "Button_Exit", "Exit_Quit", {0, -10}, {420, 90}, kOrange);
  AddButton(*panel, "Button_Close", "Exit_Stay", {0, -120}, {420, 90}, kGrey);
  auto* popup = root->AddComponent<menu::ExitPopup>();
  popup->IsLockMenu = true;  // the menu waits for the answer
  return root;
}

std::unique_ptr<Node> MakeTerm() {
  auto root = std::make_unique<Node>(menu::TermPopup::kClassName);
  Node* panel = StartPopup(*root, "Panel", {620, 820});
  AddTerm(*panel, "Text_Title", "Term_Title", {0, 350}, 44);
  AddTerm(*panel, "Text_Intro", "Term_Intro", {0, 280}, 26, kSoft);
  for (int i = 1; i <= 2; ++i) {
    const std::string n = std::to_string(i);
    const float y = i == 1 ? 110.0f : -150.0f;
    AddPanel(*panel, "Area_Term" + n, {0, y + 20}, {560, 220}, Color{0.08f, 0.1f, 0.2f, 1},
             engine::ImageShape::RoundedRect);
    AddTerm(*panel, "Text_Term" + n, i == 1 ? "Term_Service" : "Term_Privacy", {0, y + 80}, 30);
    AddTerm(*panel, "Text_Term" + n + "_Body", i == 1 ? "Term_Service_Body" : "Term_Privacy_Body",
            {0, y + 30}, 22, kSoft);
    Node* agree =
        AddButton(*panel, "Button_Agree" + n, "Term_Agree", {0, y - 45}, {300, 80}, kGreen);
    AddPanel(*agree, "Image_Check" + n, {120, 0}, {40, 40}, kInk, engine::ImageShape::Circle);
  }
  root->AddComponent<menu::TermPopup>();
  return root;
}

std::unique_ptr<Node> MakeTutorialCard() {
  auto root = std::make_unique<Node>(menu::TutorialPopup::kClassName);
  Node* panel = StartPopup(*root, "Panel", {600, 700});
  // One card for each stage with a power: the shock ball, then skills 1 to 4.
  const Color powers[5] = {
      {1, 0.92f, 0.1f, 1}, kSkillColors[0], kSkillColors[1], kSkillColors[2], kSkillColors[3]};
  for (int stage = game::TutorialScript::FIRST_POWER_STAGE;
       stage <= game::TutorialScript::LAST_POWER_STAGE; ++stage) {
    const std::string n = std::to_string(stage);
    Node* card = panel->CreateChild("Tutorial_" + n);
    AddTerm(*card, "Text_Title", "Tutorial_" + n + "_Title", {0, 280}, 44);
    const int power = stage - game::TutorialScript::FIRST_POWER_STAGE;
    Node* picture =
        AddPanel(*card, "Image_Power", {0, 130}, {150, 150}, powers[power],
                 power == 0 ? engine::ImageShape::Circle : engine::ImageShape::RoundedRect);
    // What the button of the power shows: the shock ball's bolt, a skill's glyph.
    if (power == 0)
      AddPanel(*picture, "Image_Bolt", {0, 0}, {120, 120}, Color{1, 1, 1, 1})
          ->GetComponent<engine::Image>()
          ->sprite = "ITEM_SHOCK";
    else
      AddLabel(*picture, "Text_Glyph", kSkillGlyphs[power - 1], {0, 0}, 40);
    AddTerm(*card, "Text_Body", "Tutorial_" + n + "_Text", {0, -60}, 28, kSoft);
    card->SetActive(false);
  }
  AddButton(*panel, "Button_Close", "Tutorial_Start", {0, -270}, {420, 96}, kGreen);
  auto* popup = root->AddComponent<menu::TutorialPopup>();
  popup->IsPauseGame = true;  // the stage waits while the card is read
  return root;
}

// --- the tutorial overlay -------------------------------------------------------------------

// Where the HUD's skill bar puts the buttons the hands point at (the special button, then
// skills 1 to 4), in scene units.
constexpr float kBarY = 470;
const float kPowerX[5] = {230, -285, -165, -45, 75};

std::shared_ptr<const AnimController> OverlayClip() {
  static auto clip = [] {
    auto c = std::make_shared<AnimController>();
    // Stage 1: a finger presses above the launcher, drags up and lets go, again and again.
    AnimState aim = State("Tutorial_1", 2.4f, "", true);
    Track(aim, "Tutorial_1/Image_Finger", AnimProperty::Active, {{0, 1}});
    Track(aim, "Tutorial_1/Text_Aim", AnimProperty::Active, {{0, 1}});
    Track(aim, "Tutorial_1/Text_Combo", AnimProperty::Active, {{0, 0}});
    Track(aim, "Tutorial_1/Image_Finger", AnimProperty::PositionX,
          {{0, 40}, {1.4f, 160}, {2.4f, 160}});
    Track(aim, "Tutorial_1/Image_Finger", AnimProperty::PositionY,
          {{0, -430}, {1.4f, -180}, {2.4f, -180}});
    Track(aim, "Tutorial_1/Image_Finger", AnimProperty::Scale,
          {{0, 1.2f}, {0.2f, 1}, {1.4f, 1}, {1.6f, 1.2f}, {2.4f, 1.2f}});
    c->Add(aim);
    // Stage 2: the finger aims at the wall, so that the balls bounce into the blocks.
    AnimState combo = State("Tutorial_2", 2.4f, "", true);
    Track(combo, "Tutorial_1/Image_Finger", AnimProperty::Active, {{0, 1}});
    Track(combo, "Tutorial_1/Text_Aim", AnimProperty::Active, {{0, 0}});
    Track(combo, "Tutorial_1/Text_Combo", AnimProperty::Active, {{0, 1}});
    Track(combo, "Tutorial_1/Image_Finger", AnimProperty::PositionX,
          {{0, -40}, {1.4f, -250}, {2.4f, -250}});
    Track(combo, "Tutorial_1/Image_Finger", AnimProperty::PositionY,
          {{0, -430}, {1.4f, -260}, {2.4f, -260}});
    Track(combo, "Tutorial_1/Image_Finger", AnimProperty::Scale,
          {{0, 1.2f}, {0.2f, 1}, {1.4f, 1}, {1.6f, 1.2f}, {2.4f, 1.2f}});
    c->Add(combo);
    // Stages 3 to 7: the hand bobs under the power's button.
    for (int stage = game::TutorialScript::FIRST_POWER_STAGE;
         stage <= game::TutorialScript::LAST_POWER_STAGE; ++stage) {
      AnimState point = State("Tutorial_" + std::to_string(stage), 0.8f, "", true);
      Track(point, "Tutorial_" + std::to_string(stage) + "/Image_Hand", AnimProperty::PositionY,
            {{0, kBarY - 110}, {0.4f, kBarY - 90}, {0.8f, kBarY - 110}});
      c->Add(point);
    }
    // Still: nothing shows while the player aims.
    AnimState still = State("Default", 0);
    Track(still, "Tutorial_1/Image_Finger", AnimProperty::Active, {{0, 0}});
    Track(still, "Tutorial_1/Text_Aim", AnimProperty::Active, {{0, 0}});
    Track(still, "Tutorial_1/Text_Combo", AnimProperty::Active, {{0, 0}});
    c->Add(still);
    return std::shared_ptr<const AnimController>(c);
  }();
  return clip;
}

// A pointing hand: the palm and the finger pointing up.
Node* AddHand(Node& parent, const char* name, Vec2 at) {
  Node* hand = parent.CreateChild(name);
  hand->SetLocalPosition(at.x, at.y);
  AddPanel(*hand, "Finger", {0, 22}, {18, 44}, Color{1, 0.86f, 0.7f, 1},
           engine::ImageShape::RoundedRect);
  AddPanel(*hand, "Palm", {2, -12}, {46, 44}, Color{1, 0.86f, 0.7f, 1},
           engine::ImageShape::RoundedRect);
  return hand;
}

}  // namespace

void AddTutorialOverlay(Node& root) {
  Node* overlay = root.CreateChild("Tutorial");
  Node* basic = overlay->CreateChild("Tutorial_1");
  AddHand(*basic, "Image_Finger", {40, -430})->SetActive(false);
  AddTerm(*basic, "Text_Aim", "Tutorial_Hint_1", {0, -80}, 32)->SetActive(false);
  AddTerm(*basic, "Text_Combo", "Tutorial_Hint_2", {0, -80}, 32)->SetActive(false);
  basic->SetActive(false);
  for (int stage = game::TutorialScript::FIRST_POWER_STAGE;
       stage <= game::TutorialScript::LAST_POWER_STAGE; ++stage) {
    const int i = stage - game::TutorialScript::FIRST_POWER_STAGE;
    Node* power = overlay->CreateChild("Tutorial_" + std::to_string(stage));
    AddHand(*power, "Image_Hand", {kPowerX[i], kBarY - 110})->SetActive(false);
    // Low on the field, clear of the blocks the stage teaches on.
    AddTerm(*power, "Text_Hint", "Tutorial_" + std::to_string(stage) + "_Hint", {0, -330}, 30);
    power->SetActive(false);
  }
  overlay->AddComponent<engine::Animator>(OverlayClip());
  overlay->AddComponent<game::TutorialScript>();
  // Over the field and the HUD, under the popups.
  if (Node* popups = root.Find("Canvas_Popup")) overlay->SetSiblingIndex(popups->SiblingIndex());
}

void RegisterSettingsTemplates() {
  static std::once_flag once;
  std::call_once(once, [] {
    TemplatePool::Register(TemplatePool::POPUP_OPTION, MakeOption);
    TemplatePool::Register(TemplatePool::POPUP_PAUSE, MakePause);
    TemplatePool::Register(TemplatePool::POPUP_LANGUAGE, MakeLanguage);
    TemplatePool::Register(TemplatePool::POPUP_HELP, MakeHelp);
    TemplatePool::Register(TemplatePool::POPUP_EXIT, MakeExit);
    TemplatePool::Register(TemplatePool::POPUP_TERM, MakeTerm);
    TemplatePool::Register(TemplatePool::POPUP_TUTORIAL, MakeTutorialCard);
  });
}

}  // namespace content
