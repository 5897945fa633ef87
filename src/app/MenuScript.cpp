#include "app/MenuScript.h"

#include "engine/core/World.h"

namespace app {
namespace {

struct WorldAnswers : engine::WorldExtension {
  MenuScript::Answers overrides;
  MenuScript::Answers openers;
};

WorldAnswers& Of(engine::World& world) {
  return world.Ext<WorldAnswers>();
}

// The tool's answer when it gave one, else the scene's opener, else nothing.
template <class Member, class... Args>
void Launch(Member member, Args... args) {
  engine::World* w = engine::World::Current();
  if (!w) return;
  WorldAnswers& a = Of(*w);
  if (auto& f = a.overrides.*member) {
    f(args...);
  } else if (auto& g = a.openers.*member) {
    g(args...);
  }
}

}  // namespace

MenuScript::Answers& MenuScript::Overrides() {
  return Overrides(*engine::World::Current());
}
MenuScript::Answers& MenuScript::Overrides(engine::World& world) {
  return Of(world).overrides;
}
MenuScript::Answers& MenuScript::Openers(engine::World& world) {
  return Of(world).openers;
}

void MenuScript::CallRevivePopup() {
  Launch(&Answers::revive);
}

void MenuScript::CallLastChanceButtonPopup(bool isDanger, bool isLast) {
  Launch(&Answers::lastChance, isDanger, isLast);
}

void MenuScript::CallWinPopup() {
  Launch(&Answers::result, true);
}

void MenuScript::CallLosePopup() {
  Launch(&Answers::result, false);
}

void MenuScript::CallStartBonusPopup() {
  Launch(&Answers::startBonus);
}

void MenuScript::CallStorePopup(int tab) {
  Launch(&Answers::store, tab);
}

void MenuScript::SkillUsed() {
  Launch(&Answers::skillUsed);
}

void MenuScript::CallStageBonusPopup() {
  Launch(&Answers::stageBonus);
}

void MenuScript::CallMissionPopup(int tab) {
  Launch(&Answers::mission, tab);
}

void MenuScript::CallBonusStackPopup() {
  Launch(&Answers::bonusStack);
}

}  // namespace app
