/*
 * Builds the main menu's node tree in code: a scrolling stage grid between a top and a bottom bar,
 * then the popup layer and the menu's controller. Most of the work is wiring: nodes are created
 * first, and scripts such as the stage list and the alarm badges are then given handles to the
 * parts they drive. Buttons with a fixed action call the popup functions directly.
 * AddSceneController() stands apart from the layout, needs only a root, and is called last here.
 */
#include "content/scenes/MenuLayout.h"

#include <string>

#include "app/KestoPopup.h"
#include "app/MenuScript.h"
#include "app/SpritePool.h"
#include "app/TemplatePool.h"
#include "app/TermText.h"
#include "audio/ButtonClickSound.h"
#include "content/BonusTemplates.h"
#include "content/MenuTemplates.h"
#include "content/NodeKit.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "menu/MenuScript.h"
#include "menu/stages/ContentLockScript.h"
#include "menu/stages/EventScript.h"
#include "menu/stages/StageScript.h"
#include "profile/GameData.h"
#include "profile/rewards/BonusAlarmScript.h"
#include "profile/rewards/MissionPopup.h"
#include "services/ServiceSettings.h"

namespace content {
namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

constexpr float kWidth = 720, kHeight = 1280;
// The bottom bar takes what the top bar leaves of BARS, so the two bars and the grid together fill
// kHeight exactly.
constexpr float kTop = 180, kBottom = menu::StageScript::BARS - kTop;  // the bars' heights
// The missions button opens the popup on the day's missions.
constexpr int MISSION_TAB_DAILY = profile::rewards::MissionPopup::TAB_MISSION;

// An empty label creates no "Text" child, so only a labelled button may be searched for one. With
// a null action the button is left unbound and `operation` is unused.
Node* AddMenuButton(Node& parent, const char* name, const std::string& label, Vec2 at, Vec2 size,
                    Color color, const char* operation, std::function<void()> action) {
  Node* n = AddPanel(parent, name, at, size, color, engine::ImageShape::RoundedRect);
  n->GetComponent<engine::Image>()->cornerRadius = 20;
  if (!label.empty()) AddLabel(*n, "Text", label, {0, 0}, 34);
  auto* button = n->AddComponent<engine::Button>();
  if (action) button->Bind(operation, std::move(action));
  n->AddComponent<audio::ButtonClickSound>();
  return n;
}

}  // namespace

// The popup layer has the same name whether it comes from the template or is an empty node, so a
// lookup by name works in both cases.
void AddSceneController(Node& root) {
  // The popup layer from its template (its backdrop and back key), then the controller.
  if (const Node* templ = app::TemplatePool::Instance().Get(app::TemplatePool::POPUP_CANVAS))
    engine::Instantiate(*templ, &root)->SetName("Canvas_Popup");
  else
    root.CreateChild("Canvas_Popup");
  Node* controller = root.CreateChild("MenuScript");
  controller->AddComponent<menu::MenuScript>();
  // First in the frame: it sees the back key before the popup layer acts on it.
  controller->SetAsFirstSibling();
}

void BuildMenuScene(engine::World& world, Node& root) {
  Node* canvas = root.CreateChild("Canvas_Menu");
  canvas->AddComponent<engine::RectLayout>()->size = {kWidth, kHeight};
  AddPanel(*canvas, "Image_Background", {0, 0}, {kWidth, kHeight}, Color{0.07f, 0.08f, 0.16f, 1});

  // The grid between the bars: a viewport that clips its content and scrolls it.
  const float gridHeight = kHeight - menu::StageScript::BARS;
  Node* list = canvas->CreateChild("StageList");
  auto* rect = list->AddComponent<engine::RectLayout>();
  rect->size = {kWidth, gridHeight};
  // With the origin at the centre and y up, the top bar covers 460 to 640, so the grid's top edge
  // is at 460 and its centre half its height lower. Its lower edge then meets the top of the
  // bottom bar.
  rect->anchoredPosition = {0, kHeight * 0.5f - kTop - gridHeight * 0.5f};
  Node* viewport = list->CreateChild("Viewport");
  auto* scroll = viewport->AddComponent<engine::ScrollView>();
  scroll->viewportSize = {kWidth, gridHeight};
  // The content starts as large as the viewport, so at first there is nothing to scroll. It rests
  // at half the grid's height, which is the viewport's top edge.
  scroll->contentSize = {kWidth, gridHeight};
  scroll->contentRest = {0, gridHeight * 0.5f};
  viewport->AddComponent<engine::RectMask>()->size = {kWidth, gridHeight};
  viewport->CreateChild("Content");
  auto* stages = list->AddComponent<menu::StageScript>();

  // The top bar: title, coins, options.
  Node* top = AddPanel(*canvas, "Top", {0, kHeight * 0.5f - kTop * 0.5f}, {kWidth, kTop},
                       Color{0.1f, 0.12f, 0.24f, 1});
  AddLabel(*top, "Text_Title", "Volley", {-170, 10}, 64);
  Node* coin = AddPanel(*top, "Image_Coin", {30, 10}, {44, 44}, Color{1, 1, 1, 1});
  coin->GetComponent<engine::Image>()->sprite = app::SpritePool::Get(app::SpritePool::COIN);
  Node* coins = AddLabel(*top, "Text_Coin", std::to_string(profile::GameData::Instance().Coin()),
                         {60, 10}, 36);
  coins->GetComponent<engine::Text>()->align = engine::TextAlign::Left;
  AddRewardButtons(*top, *coins);
  Node* option = AddMenuButton(*top, "Button_Option", "Options", {270, 10}, {150, 80},
                               Color{0.3f, 0.34f, 0.5f, 1}, "CallOptionPopup",
                               [] { app::MenuScript::CallOptionPopup(); });
  // The menu's words follow the player's language.
  option->Find("Text")->AddComponent<app::TermText>()->term = "Menu_Options";

  // The bottom bar: the stage to play, the event stage, the tutorial's hint.
  Node* bottom = AddPanel(*canvas, "Bottom", {0, -kHeight * 0.5f + kBottom * 0.5f},
                          {kWidth, kBottom}, Color{0.1f, 0.12f, 0.24f, 1});
  // The stage to play is not known here, so the button gets no action and its number stays empty.
  // It is hidden, and the stage script receives handles to both the button and the number.
  Node* recent = AddMenuButton(*bottom, "Button_RecentStage", "", {0, 0}, {300, 84},
                               Color{0.98f, 0.6f, 0.12f, 1}, "RecentStage", nullptr);
  AddLabel(*recent, "Text_Play", "PLAY", {-50, 0}, 36)->AddComponent<app::TermText>()->term =
      "Menu_Play";
  Node* recentText = AddLabel(*recent, "Text_RecentStage", "", {60, 0}, 40);
  recent->SetActive(false);
  stages->btnRecentStage.Reset(recent->GetComponent<engine::Button>());
  stages->txtRecentStage.Reset(recentText->GetComponent<engine::Text>());
  // The event button, when an event stage is offered (made as the manager is created).
  auto event = std::make_unique<Node>("EventStage");
  event->SetLocalPosition(270, 0);
  // The template is set while the node is still detached. Joining the tree comes last, so the
  // manager does not enter the scene without its button template.
  event->AddComponent<menu::EventManager>()->eventButton =
      app::TemplatePool::Instance().Get(kEventButton);
  bottom->AddChild(std::move(event));
  // The reward programmes, left of the stage to play: the missions popup and the daily
  // bonus, each with its badge.
  const std::pair<const char*, profile::rewards::BonusAlarmScript::AlarmType> badges[] = {
      {"Button_Missions", profile::rewards::BonusAlarmScript::AlarmType::Missions},
      {"Button_DailyBonus", profile::rewards::BonusAlarmScript::AlarmType::DailyBonus}};
  // The two reward buttons share one column: at y 26 and -26 with a height of 44 they leave a gap
  // of 8. Their right edge at -182 stays clear of the play button, which starts at -150.
  Node* missions = AddMenuButton(*bottom, badges[0].first, "Missions", {-262, 26}, {160, 44},
                                 Color{0.2f, 0.6f, 0.45f, 1}, "CallMissionPopup",
                                 [] { app::MenuScript::CallMissionPopup(MISSION_TAB_DAILY); });
  Node* bonus = AddMenuButton(*bottom, badges[1].first, "Daily", {-262, -26}, {160, 44},
                              Color{0.55f, 0.3f, 0.8f, 1}, "CallDailyBonusPopup",
                              [] { app::MenuScript::CallDailyBonusPopup(); });
  WithTerm(missions->Find("Text"), "Missions");
  WithTerm(bonus->Find("Text"), "Menu_Daily");
  for (Node* button : {missions, bonus}) {
    // Smaller than the 34 that AddMenuButton() sets, as these buttons are only 44 high.
    button->Find("Text")->GetComponent<engine::Text>()->fontSize = 26;
    // The badge overlaps the button's upper right corner: it reaches x 84 and y 26, 4 beyond the
    // edges at 80 and 22.
    Node* badge = AddPanel(*button, "Image_Alarm", {72, 14}, {24, 24}, Color{0.95f, 0.2f, 0.2f, 1},
                           engine::ImageShape::Circle);
    // Hidden from the start; the alarm script gets a handle to it and the type that belongs to its
    // button.
    badge->SetActive(false);
    auto* alarm = button->AddComponent<profile::rewards::BonusAlarmScript>();
    alarm->alarmType = button == missions ? badges[0].second : badges[1].second;
    alarm->alarmImage.Reset(badge);
  }

  Node* hint = AddLabel(*top, "Text_Tutorial", "Tutorial: clear stage 7", {-170, -55}, 26,
                        Color{0.75f, 0.8f, 1, 1});
  hint->AddComponent<menu::ContentLockScript>();
  hint->AddComponent<app::TermText>()->term = "Menu_Tutorial";
  // The extra coin button exists only when the service settings are marked as development.
  if (world.Ext<services::ServiceSettings>().development)
    AddMenuButton(*top, "Button_Cheat", "+200", {-34, 10}, {64, 40}, Color{0.5f, 0.3f, 0.6f, 1},
                  "Cheat_Gold", [] { app::MenuScript::Cheat_Gold(); })
        ->Find("Text")
        ->GetComponent<engine::Text>()
        ->fontSize = 20;

  // Called after the canvas is built, so the popup layer comes after Canvas_Menu under the root,
  // while the controller moves itself to the front.
  AddSceneController(root);
}

}  // namespace content
