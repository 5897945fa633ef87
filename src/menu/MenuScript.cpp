#include "menu/MenuScript.h"

#include <chrono>
#include <ctime>
#include <optional>
#include <string>

#include "app/Indicator.h"
#include "app/KestoPopup.h"
#include "app/TemplatePool.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/Platform.h"
#include "engine/services/Services.h"
#include "game/field/GameController.h"
#include "menu/OptionButtonScript.h"
#include "menu/PlainPopup.h"
#include "profile/GameData.h"
#include "services/GameCenterManager.h"
#include "services/NotificationManager.h"
#include "services/ServiceSettings.h"

namespace menu {
namespace {

using app::TemplatePool;
using profile::GameData;
using Popup = MenuScript::Popup;

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// Now on the local wall clock, in the profile's 100-ns ticks since 0001-01-01.
int64_t LocalNowTicks() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&secs, &tm);
  const auto sub = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch() -
                                                                        std::chrono::seconds(secs))
                       .count();
  return kUnixEpochTicks + (static_cast<int64_t>(secs) + tm.tm_gmtoff) * kTicksPerSecond +
         sub / 100;
}

// A stored day moment; absent, it is the last second of yesterday (a reward not yet taken
// today). A moment that does not read counts as long ago.
int64_t DayMoment(const engine::PreferenceStore& store, const char* key) {
  const int64_t now = LocalNowTicks();
  const int64_t day = 86'400 * kTicksPerSecond;
  const std::string text = store.GetString(key, "");
  if (text.empty()) return now - now % day - kTicksPerSecond;
  try {
    size_t used = 0;
    const long long v = std::stoll(text, &used);
    return used == text.size() ? v : 0;
  } catch (...) {
    return 0;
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
  OpenScenePopups();
}

void MenuScript::OpenScenePopups() {
  GameData& gd = GameData::Instance();
  engine::PreferenceStore& store = gd.Store();
  const int64_t now = LocalNowTicks();
  if (!gd.IsTutorial() && DayMoment(store, "DAILY_BONUS_DAY") < now)
    app::MenuScript::CallDailyBonusPopup();
  if (DayMoment(store, "DAILY_GIFT_DAY") < now) app::MenuScript::CallDailyGiftPopup();
  engine::INativeBridge* native = engine::Platform::Of(*GetWorld()).native.get();
  if (store.GetInt("IS_TERM_ACCEPT", 0) == 0 && native && native->SystemLanguage() == "Korean")
    app::MenuScript::CallTermPopup();
}

void MenuScript::Update() {
  if (GetWorld()->Input().backPressed) app::MenuScript::BackButtonPress();
}

void MenuScript::Open(Popup popup, const PopupArgs&) {
  if (RespectsLock(popup) && app::KestoPopup::IsMenuLocked()) return;
  PlainPopup::Open(TemplateOf(popup));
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
    case Operation::BackButton:
      return BackButtonPress();
    case Operation::CheatGold:
      return Cheat_Gold();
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
  gd.SetIsSoundFxOn(gd.IsMusicOn());
  OptionButtonScript::CheckIcon();
}

void MenuScript::Option_PushToggle() {
  GameData& gd = GameData::Instance();
  const bool on = !gd.IsNotificationOn();
  gd.SetIsNotificationOn(on);
  OptionButtonScript::CheckIcon();
  services::NotificationManager::Instance().SetNotification(
      on, [] { OptionButtonScript::CheckIcon(); });
}

void MenuScript::BackButtonPress() {
  if (app::KestoPopup::GetPopupCount() > 0) {
    app::KestoPopup::BackButtonPressed();
    return;
  }
  // The pause and exit popups open even while the menu is locked (no popup is open here).
  if (app::Indicator::SceneNameIs("Game"))
    PlainPopup::Open(TemplatePool::POPUP_PAUSE);
  else if (app::Indicator::SceneNameIs("Menu"))
    PlainPopup::Open(TemplatePool::POPUP_EXIT);
}

void MenuScript::Cheat_Gold() {
  if (!services::ServiceSettings::Current().development) return;
  GameData& gd = GameData::Instance();
  gd.SetCoin(gd.Coin() + CHEAT_GOLD);
}

}  // namespace menu
