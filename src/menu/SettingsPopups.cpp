#include "menu/SettingsPopups.h"

#include <cmath>
#include <vector>

#include "app/MenuScript.h"
#include "app/TermText.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/services/ILocalization.h"
#include "engine/services/Platform.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/tutorial/TutorialScript.h"
#include "profile/GameData.h"

namespace menu {
namespace {

using app::MenuScript;
using profile::GameData;

// Every button below a node with a given name (a template may hold several).
std::vector<engine::Button*> ButtonsNamed(engine::Node& root, const char* name) {
  std::vector<engine::Button*> all, named;
  root.GetComponentsInChildren<engine::Button>(all, true);
  for (engine::Button* b : all)
    if (b->GetNode()->Name() == name) named.push_back(b);
  return named;
}

engine::ILocalization* Localization(engine::World* w) {
  return w ? engine::Platform::Of(*w).localization.get() : nullptr;
}

}  // namespace

// --- shared ---------------------------------------------------------------------------------

bool SettingsPopup::PlayState(const char* state) {
  auto* animator = GetNode()->GetComponent<engine::Animator>();
  if (!animator) return false;
  animator->Play(state);
  return true;
}

void SettingsPopup::OnClickClose() {
  // The closing state ends in "PopupClosed", where the animation hook closes the popup.
  if (!PlayState(closeState.c_str())) Close();
}

template <class T, class F>
void SettingsPopup::BindOwn(const char* node, const char* operation, F action) {
  engine::Handle<T> self(static_cast<T*>(this));
  for (engine::Button* b : ButtonsNamed(*GetNode(), node))
    b->Bind(operation, [self, action] {
      if (T* p = self.Get()) action(*p);
    });
}

void SettingsPopup::BindClose() {
  BindOwn<SettingsPopup>("Button_Close", "OnClickClose",
                         [](SettingsPopup& p) { p.OnClickClose(); });
}

// --- options --------------------------------------------------------------------------------

void OptionPopup::CallExitPopup() {
  MenuScript::CallExitPopup();
}
void OptionPopup::CallHelpPopup() {
  MenuScript::CallHelpPopup();
}
void OptionPopup::CallLanguagePopup() {
  MenuScript::CallLanguagePopup();
}
void OptionPopup::Menu_ShowGameCenter() {
  MenuScript::Menu_ShowGameCenter();
}
void OptionPopup::Option_VolumeToggle() {
  MenuScript::Option_VolumeToggle();
}
void OptionPopup::Option_PushToggle() {
  MenuScript::Option_PushToggle();
}
void OptionPopup::Option_ColorBlindToggle() {
  MenuScript::Option_ColorBlindToggle();
}

void OptionPopup::OnCreate() {
  PlayState("PopupOpen");
  BindClose();
  BindOwn<OptionPopup>("Button_Exit", "CallExitPopup", [](OptionPopup& p) { p.CallExitPopup(); });
  BindOwn<OptionPopup>("Button_Help", "CallHelpPopup", [](OptionPopup& p) { p.CallHelpPopup(); });
  BindOwn<OptionPopup>("Button_Language", "CallLanguagePopup",
                       [](OptionPopup& p) { p.CallLanguagePopup(); });
  BindOwn<OptionPopup>("Button_Leaderboard", "Menu_ShowGameCenter",
                       [](OptionPopup& p) { p.Menu_ShowGameCenter(); });
  BindOwn<OptionPopup>("Button_Sound", "Option_VolumeToggle",
                       [](OptionPopup& p) { p.Option_VolumeToggle(); });
  BindOwn<OptionPopup>("Button_Push", "Option_PushToggle",
                       [](OptionPopup& p) { p.Option_PushToggle(); });
  BindOwn<OptionPopup>("Button_ColorBlind", "Option_ColorBlindToggle",
                       [](OptionPopup& p) { p.Option_ColorBlindToggle(); });
}

// --- pause ----------------------------------------------------------------------------------

void PausePopup::Scene_Replay() {
  MenuScript::Scene_Replay();
}
void PausePopup::Scene_GoToMenu() {
  MenuScript::Scene_GoToMenu();
}
void PausePopup::Option_VolumeToggle() {
  MenuScript::Option_VolumeToggle();
}
void PausePopup::CallHelpPopup() {
  MenuScript::CallHelpPopup();
}
void PausePopup::CallDailyBonusPopup() {
  MenuScript::CallDailyBonusPopup();
}
void PausePopup::CallStorePopup(int tab) {
  MenuScript::CallStorePopup(tab);
}
void PausePopup::CallMissionPopup() {
  MenuScript::CallMissionPopup(1);
}

void PausePopup::OnCreate() {
  engine::Node* node = GetNode();
  if (!textStage.Get())
    if (engine::Node* n = node->FindPath("Area_Pause/Area_Stage/Text_Stage")) textStage.Reset(n);
  if (engine::Node* text = textStage.Get()) {
    // "Stage_X" with the stage; it follows a change of language while it is shown.
    auto* term = text->GetComponent<app::TermText>();
    if (!term) term = text->AddComponent<app::TermText>();
    term->Set("Stage_X", {std::to_string(GameData::Instance().NowStage)});
  }
  PlayState("PopupOpen");
  BindClose();
  BindOwn<PausePopup>("Button_Replay", "Scene_Replay", [](PausePopup& p) { p.Scene_Replay(); });
  BindOwn<PausePopup>("Button_Menu", "Scene_GoToMenu", [](PausePopup& p) { p.Scene_GoToMenu(); });
  BindOwn<PausePopup>("Button_Sound", "Option_VolumeToggle",
                      [](PausePopup& p) { p.Option_VolumeToggle(); });
  BindOwn<PausePopup>("Button_Help", "CallHelpPopup", [](PausePopup& p) { p.CallHelpPopup(); });
  BindOwn<PausePopup>("Button_DailyBonus", "CallDailyBonusPopup",
                      [](PausePopup& p) { p.CallDailyBonusPopup(); });
  BindOwn<PausePopup>("Button_Store", "CallStorePopup",
                      [](PausePopup& p) { p.CallStorePopup(MenuScript::STORE_TAB_COIN); });
  BindOwn<PausePopup>("Button_Mission", "CallMissionPopup",
                      [](PausePopup& p) { p.CallMissionPopup(); });
}

// --- language -------------------------------------------------------------------------------

void LanguagePopup::SetLanguage(int i) {
  engine::ILocalization* text = Localization(GetWorld());
  if (!text) return;
  const std::vector<std::string> languages = text->EnabledLanguages();
  if (i < 0 || i >= static_cast<int>(languages.size())) return;
  const std::string& language = languages[static_cast<size_t>(i)];
  if (text->SetCurrentLanguage(language)) {
    engine::World::Scope scope(*GetWorld());
    GameData::Instance().SetLanguage(language);
    engine::log::Info("Language: " + language);
  }
  Refresh();
}

void LanguagePopup::Refresh() {
  engine::Node* list = buttons.Get();
  engine::ILocalization* text = Localization(GetWorld());
  if (!list || !text) return;
  const std::vector<std::string> languages = text->EnabledLanguages();
  const std::string current = text->CurrentLanguage();
  for (size_t i = 0; i < languages.size() && i < list->ChildCount(); ++i) {
    auto* animator = list->Child(i)->GetComponent<engine::Animator>();
    const auto& look = languages[i] == current ? selectAni : defaultAni;
    if (animator && look && animator->Controller() != look) animator->SetController(look);
  }
}

void LanguagePopup::OnCreate() {
  if (!buttons.Get())
    if (engine::Node* area = FindDeep(*GetNode(), "Area_Language"))
      if (engine::Node* n = area->Find("Buttons")) buttons.Reset(n);
  PlayState("PopupOpen");
  BindClose();
  // Each language's button, in the localization's order: "SetLanguage_English", …
  if (engine::Node* list = buttons.Get()) {
    engine::Handle<LanguagePopup> self(this);
    engine::ILocalization* text = Localization(GetWorld());
    const std::vector<std::string> languages =
        text ? text->EnabledLanguages() : std::vector<std::string>{};
    for (size_t i = 0; i < list->ChildCount(); ++i) {
      engine::Node* child = list->Child(i);
      child->SetActive(i < languages.size());  // a language the table lacks is not offered
      auto* b = child->GetComponent<engine::Button>();
      if (!b || i >= languages.size()) continue;
      child->SetName("Button_" + languages[i]);  // scripts tap "Button_Korean"
      b->Bind("SetLanguage_" + languages[i], [self, i] {
        if (LanguagePopup* p = self.Get()) p->SetLanguage(static_cast<int>(i));
      });
      // The button names its language in that language ("Language_Korean": 한국어).
      if (engine::Node* label = child->Find("Text")) {
        auto* term = label->GetComponent<app::TermText>();
        if (!term) term = label->AddComponent<app::TermText>();
        term->Set("Language_" + languages[i]);
      }
    }
  }
  Refresh();
}

// --- help -----------------------------------------------------------------------------------

int HelpPopup::PageAt(float x) {
  return static_cast<int>(std::fabs(std::ceil((x - PAGE_WIDTH * 0.5f) / PAGE_WIDTH)));
}

namespace {
engine::Node* ContentOf(engine::ScrollView* view) {
  return view ? view->GetNode()->Find("Content") : nullptr;
}
}  // namespace

int HelpPopup::PageCount() const {
  engine::Node* content = ContentOf(scrollRect.Get());
  return content ? static_cast<int>(content->ChildCount()) : 0;
}

float HelpPopup::ContentX() const {
  engine::ScrollView* view = scrollRect.Get();
  return view ? view->ContentPosition().x : 0;
}

void HelpPopup::SetContentX(float x) {
  if (engine::ScrollView* view = scrollRect.Get())
    view->SetContentPosition({x, view->ContentPosition().y});
}

void HelpPopup::ShowPagesAround(int page) {
  engine::Node* content = ContentOf(scrollRect.Get());
  if (!content) return;
  const int count = static_cast<int>(content->ChildCount());
  for (int i = page - 2; i <= page + 2; ++i)
    if (i >= 0 && i < count)
      content->Child(static_cast<size_t>(i))->SetActive(i >= page - 1 && i <= page + 1);
}

void HelpPopup::ScrollToPrev() {
  if (lastXpos > 0) SetContentX(PAGE_WIDTH - PAGE_WIDTH * static_cast<float>(lastXpos));
}

void HelpPopup::ScrollToNext() {
  if (lastXpos < PageCount() - 1)
    SetContentX(-PAGE_WIDTH * static_cast<float>(lastXpos) - PAGE_WIDTH);
}

void HelpPopup::OnCreate() {
  if (!scrollRect.Get())
    if (engine::Node* area = GetNode()->Find("Area_Help"))
      scrollRect.Reset(area->GetComponent<engine::ScrollView>());
  // It always opens on the first page, with only that page and the next one shown.
  lastXpos = 0;
  SetContentX(0);
  if (engine::Node* content = ContentOf(scrollRect.Get()))
    for (size_t i = 0; i < content->ChildCount(); ++i) content->Child(i)->SetActive(i <= 1);
  PlayState("PopupOpen");
  BindClose();
  BindOwn<HelpPopup>("Button_Prev", "ScrollToPrev", [](HelpPopup& p) { p.ScrollToPrev(); });
  BindOwn<HelpPopup>("Button_Next", "ScrollToNext", [](HelpPopup& p) { p.ScrollToNext(); });
}

void HelpPopup::Update() {
  const float x = ContentX();
  const int page = PageAt(x);
  if (page != lastXpos) {
    lastXpos = page;
    ShowPagesAround(page);
  }
  const engine::InputFrame& in = GetWorld()->Input();
  if (in.touchDown) mouseUp = false;
  if (in.touchUp) mouseUp = true;
  if (!mouseUp) return;
  const float target = -PAGE_WIDTH * static_cast<float>(lastXpos);
  if (std::fabs(x - target) > 0.1f) SetContentX(x + 0.1f * (target - x));
}

// --- exit -----------------------------------------------------------------------------------

void ExitPopup::Scene_ExitGame() {
  MenuScript::Scene_ExitGame();
}

void ExitPopup::OnCreate() {
  PlayState("PopupOpen");
  BindClose();
  BindOwn<ExitPopup>("Button_Exit", "Scene_ExitGame", [](ExitPopup& p) { p.Scene_ExitGame(); });
}

// --- terms ----------------------------------------------------------------------------------

void TermPopup::OnClickCheck1() {
  if (engine::Node* mark = check1.Get()) mark->SetActive(true);
  isCheck1 = true;
  if (isCheck2) Close();
}

void TermPopup::OnClickCheck2() {
  if (engine::Node* mark = check2.Get()) mark->SetActive(true);
  isCheck2 = true;
  if (isCheck1) Close();
}

void TermPopup::Close() {
  if (IsClosed()) return;
  engine::World::Scope scope(*GetWorld());
  GameData::Instance().SetIsTermAccept(true);
  engine::log::Info("Terms of service accepted");
  KestoPopup::Close();
}

void TermPopup::OnCreate() {
  // It shows as its template lays it out: no opening motion of its own.
  if (!check1.Get())
    if (engine::Node* n = FindDeep(*GetNode(), "Image_Check1")) check1.Reset(n);
  if (!check2.Get())
    if (engine::Node* n = FindDeep(*GetNode(), "Image_Check2")) check2.Reset(n);
  for (auto* mark : {check1.Get(), check2.Get()})
    if (mark) mark->SetActive(false);
  BindOwn<TermPopup>("Button_Agree1", "OnClickCheck1", [](TermPopup& p) { p.OnClickCheck1(); });
  BindOwn<TermPopup>("Button_Agree2", "OnClickCheck2", [](TermPopup& p) { p.OnClickCheck2(); });
}

// --- the tutorial's card --------------------------------------------------------------------

void TutorialPopup::OnCreate() {
  closeState = "PopupCloseImmediate";
  const int stage = GameData::Instance().NowStage;
  if (stage < game::TutorialScript::FIRST_POWER_STAGE ||
      stage > game::TutorialScript::LAST_POWER_STAGE) {
    GetNode()->Destroy();  // no card in this stage: it never joins the stack
    return;
  }
  if (engine::Node* card = GetNode()->FindPath("Panel/Tutorial_" + std::to_string(stage)))
    card->SetActive(true);
  else if (engine::Node* own = GetNode()->Find("Tutorial_" + std::to_string(stage)))
    own->SetActive(true);
  PlayState("PopupOpenImmediate");
  BindClose();
  engine::log::Info("Tutorial card of stage " + std::to_string(stage) + " opened");
}

void TutorialPopup::OnClickClose() {
  if (game::TutorialScript* tutorial = game::TutorialScript::instance()) tutorial->PlayTutorial();
  SettingsPopup::OnClickClose();
}

}  // namespace menu
