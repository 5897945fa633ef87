/*
 * Keeps the on-screen coin and skill counts in step with the profile. A bar looks up its labels on
 * creation, joins a per-world list when enabled and leaves it when disabled or destroyed.
 * CheckInventory walks the current world's list and has each bar rewrite its labels from GameData.
 * The bars ask for no per-frame update, so a change of stock shows only after a refresh.
 */
#include "game/skills/InventoryScript.h"

#include <algorithm>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "profile/GameData.h"

namespace game {
namespace {

// The live bars of one world.
struct InventoryBars : engine::WorldExtension {
  explicit InventoryBars(engine::World&) {}
  std::vector<engine::Handle<InventoryScript>> bars;
};

void Remove(InventoryScript* bar) {
  if (engine::World* w = bar->GetWorld())
    std::erase_if(w->Ext<InventoryBars>().bars, [bar](auto& h) { return !h || h.Get() == bar; });
}

void Show(engine::Text* label, int value) {
  if (label) label->text = std::to_string(value);
}

}  // namespace

std::vector<InventoryScript*> InventoryScript::Instances(engine::World& world) {
  std::vector<InventoryScript*> out;
  // The result holds raw pointers taken at this moment, so use it at once and don't store it.
  for (auto& h : world.Ext<InventoryBars>().bars)
    if (InventoryScript* bar = h.Get(); bar && !bar->IsDestroyed()) out.push_back(bar);
  return out;
}

void InventoryScript::CheckInventory() {
  engine::World* w = engine::World::Current();
  if (!w) return;
  for (InventoryScript* bar : Instances(*w)) bar->Refresh();
}

void InventoryScript::Refresh() {
  profile::GameData& gd = profile::GameData::Instance();
  // With 120 coins stored and 20 of them still flying in, the label reads 100.
  Show(CoinText.Get(), gd.Coin() - gd.LastEarnedCoin);
  Show(skill1Text.Get(), gd.Skill(1) - gd.LastEarnedSkill1);
  Show(skill2Text.Get(), gd.Skill(2) - gd.LastEarnedSkill2);
  Show(skill3Text.Get(), gd.Skill(3) - gd.LastEarnedSkill3);
  Show(skill4Text.Get(), gd.Skill(4) - gd.LastEarnedSkill4);
}

void InventoryScript::OnCreate() {
  engine::Node* node = GetNode();
  const char* names[] = {"Coin", "Skill1", "Skill2", "Skill3", "Skill4"};
  engine::Handle<engine::Text>* labels[] = {&CoinText, &skill1Text, &skill2Text, &skill3Text,
                                            &skill4Text};
  for (int i = 0; i < 5; ++i) {
    // A label that is already set is kept. One whose node is missing stays empty, and Show skips
    // it.
    if (labels[i]->Get()) continue;
    if (engine::Node* child = node->Find(names[i]))
      if (engine::Node* text = child->Find("Text_Count"))
        labels[i]->Reset(text->GetComponent<engine::Text>());
  }
  CheckInventory();
}

void InventoryScript::OnEnable() {
  engine::World* w = GetWorld();
  if (!w) return;
  // Removing first prevents a double entry and puts a re-enabled bar at the end of the list.
  Remove(this);
  w->Ext<InventoryBars>().bars.push_back(engine::Handle<InventoryScript>(this));
  CheckInventory();
}

void InventoryScript::OnDisable() {
  Remove(this);
}

void InventoryScript::OnDestroy() {
  Remove(this);
}

}  // namespace game
