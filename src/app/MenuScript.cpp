/*
 * Routes every launcher and operation call to functions held in two tables per world, the
 * overrides and the openers. Launchers go through Launch, which looks for a popup's own answer and
 * then for the table's general one, while operations go through Run, which has a single function
 * per table. The overrides are consulted first, and the first answer found ends the search. No
 * popup is built here, so a call does nothing until a table has been filled, or when there is no
 * current world.
 */
#include "app/MenuScript.h"

#include "engine/core/World.h"

namespace app {
namespace {

using Popup = MenuScript::Popup;
using Operation = MenuScript::Operation;
using Answers = MenuScript::Answers;

// Functions left unset are empty and test false, which is how a lookup knows to move on to the
// next candidate.
struct WorldAnswers : engine::WorldExtension {
  Answers overrides;
  Answers openers;
};

WorldAnswers& Of(engine::World& world) {
  return world.Ext<WorldAnswers>();
}

// An offer's own answer in a table, if it has one.
bool AnswerOffer(const Answers& a, Popup popup, const MenuScript::PopupArgs& args) {
  // Each answer is tested before the call because invoking an empty std::function throws. The
  // comma expression runs the answer and then yields true, telling Launch to stop. Popups without
  // a field of their own, such as Store or LastChance, reach the default and yield false.
  switch (popup) {
    case Popup::Revive:
      if (a.revive) return a.revive(), true;
      break;
    case Popup::LastChanceButton:
      if (a.lastChance) return a.lastChance(args.isDanger, args.isLast), true;
      break;
    case Popup::Win:
    case Popup::Lose:
      // Win and Lose share one answer and differ only in its argument: Lose passes false.
      if (a.result) return a.result(popup == Popup::Win), true;
      break;
    case Popup::StartBonus:
      if (a.startBonus) return a.startBonus(), true;
      break;
    case Popup::StageBonus:
      if (a.stageBonus) return a.stageBonus(), true;
      break;
    case Popup::Mission:
      if (a.mission) return a.mission(args.tab), true;
      break;
    case Popup::BonusStack:
      if (a.bonusStack) return a.bonusStack(), true;
      break;
    default:
      break;
  }
  return false;
}

// The tool's answer when it gave one, else the scene's opener, else nothing.
void Launch(Popup popup, MenuScript::PopupArgs args = {}) {
  engine::World* w = engine::World::Current();
  if (!w) return;
  // Copied: an answer may replace the tables (a scene's controller sets new openers).
  const WorldAnswers a = Of(*w);
  if (AnswerOffer(a.overrides, popup, args)) return;
  // A general override takes every launcher the overrides did not answer singly, so the openers
  // are then not reached at all. For example, with overrides.open and openers.revive both set, a
  // Revive launch runs overrides.open alone.
  if (a.overrides.open) return a.overrides.open(popup, args);
  if (AnswerOffer(a.openers, popup, args)) return;
  if (a.openers.open) a.openers.open(popup, args);
}

void Run(Operation op) {
  engine::World* w = engine::World::Current();
  if (!w) return;
  // Copied as in Launch, so the function being run stays alive even if the operation replaces the
  // tables.
  const WorldAnswers a = Of(*w);
  if (a.overrides.run) return a.overrides.run(op);
  if (a.openers.run) a.openers.run(op);
}

}  // namespace

MenuScript::Answers& MenuScript::Overrides() {
  // Needs a current world, unlike the launchers, which return quietly without one.
  return Overrides(*engine::World::Current());
}
MenuScript::Answers& MenuScript::Overrides(engine::World& world) {
  return Of(world).overrides;
}
MenuScript::Answers& MenuScript::Openers(engine::World& world) {
  return Of(world).openers;
}

// Win and Lose give the same name, so the name alone cannot tell them apart. The switch has no
// default, which lets compilers warn when a new enumerator is not handled; the last return serves
// values outside the enum.
const char* MenuScript::ClassName(Popup popup) {
  switch (popup) {
    case Popup::DailyBonus:
      return "DailyBonusPopup";
    case Popup::DailyGift:
      return "DailyGiftPopup";
    case Popup::Term:
      return "TermPopup";
    case Popup::StartBonus:
      return "StartBonusPopup";
    case Popup::Option:
      return "OptionPopup";
    case Popup::Mission:
      return "MissionPopup";
    case Popup::Store:
      return "StorePopup";
    case Popup::Pause:
      return "PausePopup";
    case Popup::Exit:
      return "ExitPopup";
    case Popup::Help:
      return "HelpPopup";
    case Popup::Win:
    case Popup::Lose:
      return "ResultPopup";
    case Popup::Revive:
      return "RevivePopup";
    case Popup::Tutorial:
      return "TutorialPopup";
    case Popup::StageBonus:
      return "StageBonusPopup";
    case Popup::FreeCoin:
      return "FreeCoinPopup";
    case Popup::BonusStack:
      return "BonusStackPopup";
    case Popup::Language:
      return "LanguagePopup";
    case Popup::LastChanceButton:
      return "LastChanceButtonPopup";
    case Popup::LastChance:
      return "LastChancePopup";
  }
  return "Popup";
}

void MenuScript::CallDailyBonusPopup() {
  Launch(Popup::DailyBonus);
}
void MenuScript::CallDailyGiftPopup() {
  Launch(Popup::DailyGift);
}
void MenuScript::CallTermPopup() {
  Launch(Popup::Term);
}
void MenuScript::CallStartBonusPopup() {
  Launch(Popup::StartBonus);
}
void MenuScript::CallOptionPopup() {
  Launch(Popup::Option);
}
void MenuScript::CallMissionPopup(int tab) {
  // Only the tab is given, so both flags keep their false defaults. The mission answer receives
  // the bare tab, whereas a general open receives the whole struct.
  Launch(Popup::Mission, {tab});
}
void MenuScript::CallStorePopup(int tab) {
  Launch(Popup::Store, {tab});
}
void MenuScript::CallPausePopup() {
  Launch(Popup::Pause);
}
void MenuScript::CallExitPopup() {
  Launch(Popup::Exit);
}
void MenuScript::CallHelpPopup() {
  Launch(Popup::Help);
}
void MenuScript::CallWinPopup() {
  Launch(Popup::Win);
}
void MenuScript::CallLosePopup() {
  Launch(Popup::Lose);
}
void MenuScript::CallRevivePopup() {
  Launch(Popup::Revive);
}
void MenuScript::CallTutorialPopup() {
  Launch(Popup::Tutorial);
}
void MenuScript::CallStageBonusPopup() {
  Launch(Popup::StageBonus);
}
void MenuScript::CallFreeCoinPopup() {
  Launch(Popup::FreeCoin);
}
void MenuScript::CallBonusStackPopup() {
  Launch(Popup::BonusStack);
}
void MenuScript::CallLanguagePopup() {
  Launch(Popup::Language);
}
void MenuScript::CallLastChanceButtonPopup(bool isDanger, bool isLast) {
  // The leading 0 fills the unused tab, since the fields are set in declaration order.
  Launch(Popup::LastChanceButton, {0, isDanger, isLast});
}
void MenuScript::CallLastChancePopup(bool isDanger, bool isLast) {
  Launch(Popup::LastChance, {0, isDanger, isLast});
}

void MenuScript::SkillUsed() {
  engine::World* w = engine::World::Current();
  if (!w) return;
  // This has its own field in each table and falls back to neither open nor run. An override
  // replaces the opener's reaction instead of adding to it.
  const WorldAnswers a = Of(*w);
  if (a.overrides.skillUsed) return a.overrides.skillUsed();
  if (a.openers.skillUsed) a.openers.skillUsed();
}

void MenuScript::Scene_GoToMenu() {
  Run(Operation::GoToMenu);
}
void MenuScript::Scene_Replay() {
  Run(Operation::Replay);
}
void MenuScript::Scene_GoToNext() {
  Run(Operation::GoToNext);
}
void MenuScript::Scene_ExitGame() {
  Run(Operation::ExitGame);
}
void MenuScript::Menu_ShowGameCenter() {
  Run(Operation::ShowGameCenter);
}
void MenuScript::Option_VolumeToggle() {
  Run(Operation::VolumeToggle);
}
void MenuScript::Option_PushToggle() {
  Run(Operation::PushToggle);
}
void MenuScript::Option_ColorBlindToggle() {
  Run(Operation::ColorBlindToggle);
}
void MenuScript::BackButtonPress() {
  Run(Operation::BackButton);
}
void MenuScript::Cheat_Gold() {
  Run(Operation::CheatGold);
}

}  // namespace app
