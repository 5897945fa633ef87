#include "menu/MenuScript.h"

#include <string>

#include "app/Indicator.h"
#include "app/KestoPopup.h"
#include "app/PopupCanvasScript.h"
#include "app/StorePopup.h"
#include "app/TemplatePool.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/Platform.h"
#include "engine/services/Services.h"
#include "game/field/GameController.h"
#include "menu/OfferOpeners.h"
#include "menu/OptionButtonScript.h"
#include "menu/SettingsPopups.h"
#include "profile/GameData.h"
#include "profile/ResultPopup.h"
#include "profile/rewards/BonusStackPopup.h"
#include "profile/rewards/DailyBonusPopup.h"
#include "profile/rewards/DailyGiftPopup.h"
#include "profile/rewards/FreeCoinPopup.h"
#include "profile/rewards/MissionPopup.h"
#include "profile/rewards/StageBonusPopup.h"
#include "services/GameCenterManager.h"
#include "services/NotificationManager.h"
#include "services/ServiceSettings.h"

namespace menu {
namespace {

using app::TemplatePool;
using profile::GameData;
using Popup = MenuScript::Popup;

// A popup of its own class from its template.
template <class T>
void OpenAs(Popup popup) {
  const engine::Node* templ = TemplatePool::Instance().Get(MenuScript::TemplateOf(popup));
  // A template missing (or not this popup's) opens nothing.
  if (templ && templ->GetComponent<T>())
    app::KestoPopup::Create<T>(templ, app::KestoPopup::PopupCanvas());
}

// The menu's and settings' popups, each as its own class.
void OpenSettings(Popup popup) {
  switch (popup) {
    case Popup::Option:
      return OpenAs<OptionPopup>(popup);
    case Popup::Pause:
      return OpenAs<PausePopup>(popup);
    case Popup::Language:
      return OpenAs<LanguagePopup>(popup);
    case Popup::Help:
      return OpenAs<HelpPopup>(popup);
    case Popup::Exit:
      return OpenAs<ExitPopup>(popup);
    case Popup::Term:
      return OpenAs<TermPopup>(popup);
    case Popup::Tutorial:
      return OpenAs<TutorialPopup>(popup);
    default:
      break;  // the others open above, as the offers and reward programmes' popups
  }
}

}  // namespace

bool MenuScript::RespectsLock(Popup popup) {
  switch (popup) {
    case Popup::Term:
    case Popup::StartBonus:
    case Popup::Language:
    case Popup::LastChanceButton:
    case Popup::LastChance:
      return false;
    default:
      return true;
  }
}

const char* MenuScript::TemplateOf(Popup popup) {
  switch (popup) {
    case Popup::DailyBonus:
      return TemplatePool::POPUP_DAILY_BONUS;
    case Popup::DailyGift:
      return TemplatePool::POPUP_DAILY_GIFT;
    case Popup::Term:
      return TemplatePool::POPUP_TERM;
    case Popup::StartBonus:
      return TemplatePool::POPUP_START_BONUS;
    case Popup::Option:
      return TemplatePool::POPUP_OPTION;
    case Popup::Mission:
      return TemplatePool::POPUP_MISSION;
    case Popup::Store:
      return TemplatePool::POPUP_STORE;
    case Popup::Pause:
      return TemplatePool::POPUP_PAUSE;
    case Popup::Exit:
      return TemplatePool::POPUP_EXIT;
    case Popup::Help:
      return TemplatePool::POPUP_HELP;
    case Popup::Win:
      return TemplatePool::POPUP_WIN;
    case Popup::Lose:
      return TemplatePool::POPUP_LOSE;
    case Popup::Revive:
      return TemplatePool::POPUP_REVIVE;
    case Popup::Tutorial:
      return TemplatePool::POPUP_TUTORIAL;
    case Popup::StageBonus:
      return TemplatePool::POPUP_STAGE_BONUS;
    case Popup::FreeCoin:
      return TemplatePool::POPUP_FREE_COIN;
    case Popup::BonusStack:
      return TemplatePool::POPUP_BONUS_STACK;
    case Popup::Language:
      return TemplatePool::POPUP_LANGUAGE;
    case Popup::LastChanceButton:
      return TemplatePool::POPUP_LASTCHANCE_BUTTON;
    case Popup::LastChance:
      return TemplatePool::POPUP_LASTCHANCE;
  }
  return nullptr;
}

void MenuScript::OnCreate() {
  SceneInstance::OnCreate();
  // The launchers of this world now open through this controller.
  app::MenuScript::Answers& open = app::MenuScript::Openers(*GetWorld());
  open.open = [](Popup popup, const PopupArgs& args) {
    if (MenuScript* m = instance()) m->Open(popup, args);
  };
  open.run = [](Operation op) {
    if (MenuScript* m = instance()) m->Run(op);
  };
  open.skillUsed = [] { OfferSkillUsed(); };
  OpenScenePopups();
}

void MenuScript::OpenScenePopups() {
  GameData& gd = GameData::Instance();
  if (!gd.IsTutorial() && gd.IsDailyBonusAvailable()) app::MenuScript::CallDailyBonusPopup();
  if (gd.IsGiftBonusAvailable()) app::MenuScript::CallDailyGiftPopup();
  engine::INativeBridge* native = engine::Platform::Of(*GetWorld()).native.get();
  if (!gd.IsTermAccept() && native && native->SystemLanguage() == "Korean")
    app::MenuScript::CallTermPopup();
}

void MenuScript::Update() {
  if (!GetWorld()->Input().backPressed) return;
  // While a simulated video is on screen the back key is the video's.
  if (engine::Platform::Of(*GetWorld()).SimulatedVideoOnScreen()) return;
  // With a popup open, a popup layer that takes the back key itself hands it to the top
  // popup (with its cool-down); this controller runs before it in the frame, so a popup the
  // layer closes now does not make this press open another.
  if (app::KestoPopup::GetPopupCount() > 0) {
    engine::Node* layer = app::KestoPopup::PopupCanvas();
    auto* script = layer ? layer->GetComponent<app::PopupCanvasScript>() : nullptr;
    if (script && script->IsActiveAndEnabled()) return;
  }
  app::MenuScript::BackButtonPress();
}

void MenuScript::Open(Popup popup, const PopupArgs& args) {
  if (RespectsLock(popup) && app::KestoPopup::IsMenuLocked()) return;
  // The reward popups: the missions popup on the tab asked for, the daily bonus and gift.
  {
    const engine::Node* templ = TemplatePool::Instance().Get(TemplateOf(popup));
    engine::Node* canvas = app::KestoPopup::PopupCanvas();
    switch (popup) {
      case Popup::Mission:
        if (auto* missions = app::KestoPopup::Create<profile::rewards::MissionPopup>(templ, canvas))
          missions->ChangeTab(args.tab);
        return;
      case Popup::DailyBonus:
        app::KestoPopup::Create<profile::rewards::DailyBonusPopup>(templ, canvas);
        return;
      case Popup::DailyGift:
        app::KestoPopup::Create<profile::rewards::DailyGiftPopup>(templ, canvas);
        return;
      default:
        break;
    }
  }
  if (popup == Popup::Win || popup == Popup::Lose) {
    const engine::Node* templ = TemplatePool::Instance().Get(TemplateOf(popup));
    app::KestoPopup::Create<profile::ResultPopup>(templ, app::KestoPopup::PopupCanvas());
    return;
  }
  if (OpenOffer(popup, args)) return;
  if (OpenRewardPopup(popup, args)) return;
  // The menu's and the settings' popups.
  OpenSettings(popup);
}

void MenuScript::Run(Operation op) {
  switch (op) {
    case Operation::GoToMenu:
      return Scene_GoToMenu();
    case Operation::Replay:
      return Scene_Replay();
    case Operation::GoToNext:
      return Scene_GoToNext();
    case Operation::ExitGame:
      return Scene_ExitGame();
    case Operation::ShowGameCenter:
      return Menu_ShowGameCenter();
    case Operation::VolumeToggle:
      return Option_VolumeToggle();
    case Operation::PushToggle:
      return Option_PushToggle();
    case Operation::ColorBlindToggle:
      return Option_ColorBlindToggle();
    case Operation::BackButton:
      return BackButtonPress();
    case Operation::CheatGold:
      return Cheat_Gold();
  }
}

bool MenuScript::OpenRewardPopup(Popup popup, const PopupArgs& args) {
  const engine::Node* templ = TemplatePool::Instance().Get(TemplateOf(popup));
  engine::Node* layer = app::KestoPopup::PopupCanvas();
  using app::KestoPopup;
  switch (popup) {
    case Popup::StageBonus:
      KestoPopup::Create<profile::StageBonusPopup>(templ, layer);
      return true;
    case Popup::BonusStack:
      KestoPopup::Create<profile::BonusStackPopup>(templ, layer);
      return true;
    case Popup::FreeCoin:
      KestoPopup::Create<profile::FreeCoinPopup>(templ, layer);
      return true;
    case Popup::Store:
      if (auto* store = KestoPopup::Create<app::StorePopup>(templ, layer))
        store->ChangeTab(args.tab);
      return true;
    default:
      return false;
  }
}

bool MenuScript::MayLeave() {
  if (app::KestoPopup::IsMenuLocked()) return false;
  engine::World* w = GetWorld();
  if (w->TimeScale() > 1) w->SetTimeScale(1);
  return true;
}

void MenuScript::Scene_GoToMenu() {
  if (!MayLeave()) return;
  app::Indicator::Instance().FadeScene("Menu", 0, 0, 1, 0.5f);
  GameData::Instance().NowStage = 0;
}

void MenuScript::Scene_Replay() {
  if (!MayLeave()) return;
  app::Indicator::Instance().FadeScene("Game", 0, 0, 1, 0.5f);
}

void MenuScript::Scene_GoToNext() {
  if (!MayLeave()) return;
  GameData& gd = GameData::Instance();
  if (gd.NowStage + 1 < gd.MaxStage) {
    ++gd.NowStage;
    app::Indicator::Instance().FadeScene("Game", 0, 0, 1, 0.5f);
  } else {
    app::Indicator::Instance().FadeScene("Menu", 0, 0, 1, 0.5f);
  }
}

void MenuScript::Scene_ExitGame() {
  GetWorld()->RequestQuit();
}

void MenuScript::Menu_ShowGameCenter() {
  services::GameCenterManager::Instance().ShowLeaderBoard();
}

void MenuScript::Option_VolumeToggle() {
  GameData& gd = GameData::Instance();
  gd.SetIsMusicOn(!gd.IsMusicOn());
  gd.SetIsSoundFxOn(gd.IsMusicOn());  // the setters refresh the icons
}

void MenuScript::Option_PushToggle() {
  GameData& gd = GameData::Instance();
  const bool on = !gd.IsNotificationOn();
  gd.SetIsNotificationOn(on);
  services::NotificationManager::Instance().SetNotification(
      on, [] { OptionButtonScript::CheckIcon(); });
}

void MenuScript::Option_ColorBlindToggle() {
  GameData& gd = GameData::Instance();
  gd.SetIsColorBlindOn(!gd.IsColorBlindOn());  // the setter repaints and refreshes the icons
}

void MenuScript::BackButtonPress() {
  if (app::KestoPopup::GetPopupCount() > 0) {
    app::KestoPopup::BackButtonPressed();
    return;
  }
  // The pause and exit popups open even while the menu is locked (no popup is open here).
  if (app::Indicator::SceneNameIs("Game"))
    OpenSettings(Popup::Pause);
  else if (app::Indicator::SceneNameIs("Menu"))
    OpenSettings(Popup::Exit);
}

void MenuScript::Cheat_Gold() {
  if (!services::ServiceSettings::Current().development) return;
  GameData& gd = GameData::Instance();
  gd.SetCoin(gd.Coin() + CHEAT_GOLD);
}

}  // namespace menu
