#include "app/MenuScript.h"

#include "app/Indicator.h"
#include "engine/core/World.h"
#include "game/field/GameController.h"

namespace app {
namespace {
struct WorldAnswers : engine::WorldExtension {
  MenuScript::Answers answers;
};
}  // namespace

MenuScript::Answers& MenuScript::Overrides() {
  return Overrides(*engine::World::Current());
}
MenuScript::Answers& MenuScript::Overrides(engine::World& world) {
  return world.Ext<WorldAnswers>().answers;
}

void MenuScript::CallRevivePopup() {
  if (Overrides().revive) {
    Overrides().revive();
    return;
  }
  // No revive offer yet: the player declines.
  if (auto* gc = game::GameController::instance()) gc->EndMove(false);
}

void MenuScript::CallLastChanceButtonPopup(bool isDanger, bool isLast) {
  if (Overrides().lastChance) Overrides().lastChance(isDanger, isLast);
}

void MenuScript::CallWinPopup() {
  if (Overrides().result) {
    Overrides().result(true);
    return;
  }
  Indicator::Instance().FadeScene("Splash", 0, 0, 1, 0.5f);
}

void MenuScript::CallLosePopup() {
  if (Overrides().result) {
    Overrides().result(false);
    return;
  }
  Indicator::Instance().FadeScene("Splash", 0, 0, 1, 0.5f);
}

void MenuScript::CallStartBonusPopup() {
  if (Overrides().startBonus) Overrides().startBonus();
}

}  // namespace app
