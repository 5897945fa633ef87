/*
 * Keeps a text equal to the coin balance by registering a hook on the world's GameData hooks while
 * the label is enabled.
 */
#include "profile/rewards/MenuCoinScript.h"

#include <string>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/core/WorldLocal.h"
#include "engine/ui/Text.h"
#include "profile/GameData.h"

namespace profile {

MenuCoinScript* MenuCoinScript::instance() {
  return engine::WorldLocal<MenuCoinScript>::Get();
}

void MenuCoinScript::OnCreate() {
  coinText.Reset(GetNode()->GetComponent<engine::Text>());
  engine::World::Scope scope(*GetWorld());
  SetCoinText();
}

void MenuCoinScript::OnEnable() {
  engine::World* w = GetWorld();
  engine::WorldLocal<MenuCoinScript>::Set(this);
  engine::Handle<MenuCoinScript> self(this);
  // The hook ignores its argument and reads the balance afresh.
  GameData::Hooks(*w).refreshMenuCoin = [self](int) {
    if (MenuCoinScript* m = self.Get()) m->SetCoinText();
  };
  engine::World::Scope scope(*w);
  SetCoinText();
}

void MenuCoinScript::OnDisable() {
  engine::World* w = GetWorld();
  // If another label has been enabled since, the instance and hook belong to it and must stay.
  // This also makes the repeated call from OnDestroy do nothing.
  if (!w || engine::WorldLocal<MenuCoinScript>::Of(*w) != this) return;
  engine::WorldLocal<MenuCoinScript>::Clear(this);
  GameData::Hooks(*w).refreshMenuCoin = nullptr;
}

void MenuCoinScript::OnDestroy() {
  OnDisable();
}

void MenuCoinScript::SetCoinText() {
  if (engine::Text* t = coinText.Get()) t->text = std::to_string(GameData::Instance().Coin());
}

}  // namespace profile
