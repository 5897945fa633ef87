/*
 * Keeps one reward popup per world and runs it from opening to closing. instance() finds or
 * creates it, and Init adds a flying group and, on the first reward, opens the display and moves
 * the inventory bars under the dark panel. Update then polls the groups, and when none is busy it
 * clears the last-earned counters, waits out the end timer and plays a closing state. Closing runs
 * Restore, which hands the borrowed bars back to their screens.
 */
#include "ui/effects/GetItemPopup.h"

#include <algorithm>

#include "app/TemplatePool.h"
#include "engine/anim/Animator.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/core/WorldLocal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/skills/InventoryScript.h"
#include "game/ui/UIManager.h"
#include "profile/GameData.h"
#include "ui/effects/GetItemParticle.h"

namespace ui {
namespace {}  // namespace

// A popup that is destroyed or closed counts as none, so the next reward creates a new one.
GetItemPopup* GetItemPopup::Live() {
  GetItemPopup* d = engine::WorldLocal<GetItemPopup>::Get();
  return d && !d->IsDestroyed() && !d->GetNode()->IsDestroyed() && !d->IsClosed() ? d : nullptr;
}

GetItemPopup* GetItemPopup::instance() {
  if (GetItemPopup* live = Live()) return live;
  const engine::Node* templ = app::TemplatePool::Instance().Get(app::TemplatePool::POPUP_GET_ITEM);
  GetItemPopup* d = Create<GetItemPopup>(templ, PopupCanvas());
  if (!d) return nullptr;
  engine::WorldLocal<GetItemPopup>::Set(d);
  d->delayCurrent = 0;
  return d;
}

void GetItemPopup::OnCreate() {
  engine::Node* node = GetNode();
  animator.Reset(node->GetComponent<engine::Animator>());
  if (engine::Node* black = node->Find("Image_Black")) Image_Black.Reset(black);
  if (engine::Node* own = FindDeep(*node, "Inventory")) Inventory.Reset(own);
}

const engine::Node* GetItemPopup::TemplateOf(ItemType type) const {
  switch (type) {
    case ItemType::Coin:
      return Coin.get();
    case ItemType::Skill1:
      return Skill1.get();
    case ItemType::Skill2:
      return Skill2.get();
    case ItemType::Skill3:
      return Skill3.get();
    case ItemType::Skill4:
      return Skill4.get();
  }
  return nullptr;
}

void GetItemPopup::Init(ItemType type, int value) {
  if (value <= 0) {
    // Nothing to show. Counters lifted onto the panel go home first: they belong to their
    // screens, and destroying the display would take them with it.
    Restore();
    GetNode()->Destroy();
    return;
  }
  // The bars must leave the panel when the popup closes, or they would go down with it.
  onClose = [this] { Restore(); };
  GetItemParticle* particle = nullptr;
  // A kind without a template adds no group, but the display still opens and later closes by its
  // timer.
  if (const engine::Node* templ = TemplateOf(type)) {
    engine::Node* group = engine::Instantiate(*templ, GetNode());
    group->SetScenePosition(engine::Vec3{0, 0, 0});
    particle = group->GetComponent<GetItemParticle>();
    // The exact comparison works because Update clamps delayCurrent to this same constant. A
    // reward that comes 0.1 s after the start waits the full 0.4 s; one that comes after the
    // opening delay passes 0 and starts almost at once.
    if (particle) particle->Init(type, value, delayCurrent == FIRST_DELAY ? 0.0f : FIRST_DELAY);
  }
  // Comes before the search for the counter, since it may activate the display's own counters, and
  // CounterOf accepts only labels that are active.
  StartDisplay();
  // The icons fly into the counter that shows this kind, wherever the screen has it.
  if (particle) particle->LandOn(CounterOf(type));
}

void GetItemPopup::StartDisplay() {
  // Bars are borrowed only once per display; later rewards join the one already open.
  if (isStart) return;
  if (auto* a = animator.Get()) a->Play("UIGetItemOpen");
  std::vector<game::InventoryScript*> bars;
  if (engine::World* w = GetWorld()) bars = game::InventoryScript::Instances(*w);
  // The display's own counters are never lifted onto its own panel.
  std::erase_if(bars, [this](game::InventoryScript* bar) {
    for (engine::Node* n = bar->GetNode(); n; n = n->Parent())
      if (n == GetNode()) return true;
    return false;
  });
  if (bars.empty()) {
    if (engine::Node* own = Inventory.Get()) own->SetActive(true);
  } else if (engine::Node* black = Image_Black.Get()) {
    for (game::InventoryScript* bar : bars) {
      engine::Node* n = bar->GetNode();
      // Both lists grow together, and Restore pairs a bar with its former parent by index.
      orgParents.emplace_back(n->Parent());
      borrowed.emplace_back(n);
      n->SetParent(black, true);
    }
  }
  isStart = true;
}

// The item type's value is the index into the labels, so their order must match the enum. The
// HUD's skill array starts at 0, hence kind - 1: Skill3 uses nSkill[2].
engine::Node* GetItemPopup::CounterOf(ItemType type) const {
  engine::World* w = GetWorld();
  if (!w) return nullptr;
  const int kind = static_cast<int>(type);
  for (game::InventoryScript* bar : game::InventoryScript::Instances(*w)) {
    const engine::Handle<engine::Text>* labels[] = {
        &bar->CoinText, &bar->skill1Text, &bar->skill2Text, &bar->skill3Text, &bar->skill4Text};
    engine::Text* label = labels[kind]->Get();
    if (!label || !label->GetNode()->ActiveInHierarchy()) continue;
    // The counter's icon, which holds its label; a label straight on the bar stands alone.
    engine::Node* n = label->GetNode();
    engine::Node* icon = n->Parent();
    return icon && icon != bar->GetNode() ? icon : n;
  }
  if (type == ItemType::Coin) return nullptr;
  if (game::UIManager* hud = game::UIManager::instance())
    if (engine::Button* b = hud->nSkill[static_cast<size_t>(kind - 1)].btnSkill.Get())
      if (b->GetNode()->ActiveInHierarchy()) return b->GetNode();
  return nullptr;
}

// Counting starts at 1 to leave out the dark panel, and with it the bars borrowed into it. A group
// drops out when its last event deactivates it.
int GetItemPopup::BusyGroups() const {
  int busy = 0;
  const engine::Node* node = GetNode();
  for (size_t i = 1; i < node->ChildCount(); ++i) {
    const engine::Node* c = node->Child(i);
    if (c->ActiveSelf() && !c->IsDestroyed()) ++busy;
  }
  return busy;
}

bool GetItemPopup::IsClosing() const {
  const engine::Animator* a = animator.Get();
  if (!a) return false;
  const std::string& s = a->CurrentState();
  return s == "UIGetItemClose" || s == "UIGetItemCloseInventory";
}

void GetItemPopup::Update() {
  if (!isStart) return;
  const float dt = static_cast<float>(GetWorld()->Time().unscaledDeltaTime);
  delayCurrent = std::min(FIRST_DELAY, delayCurrent + dt);
  const int busy = BusyGroups();
  if (busy == 0) {
    // Whatever rounding left over is dropped: the counters show the stored amounts.
    profile::GameData::Instance().ClearLastEarned();
    // Keeps the closing state from being started again on each update while it plays.
    if (IsClosing()) return;
    endTimer -= dt;
    if (endTimer > 0) return;
    // "UIGetItemClose" needs at least one borrowed bar and one former parent that still exists;
    // otherwise the other closing state plays.
    bool parentLeft = false;
    for (auto& p : orgParents) parentLeft = parentLeft || static_cast<bool>(p);
    if (auto* a = animator.Get())
      a->Play(!borrowed.empty() && parentLeft ? "UIGetItemClose" : "UIGetItemCloseInventory");
    return;
  }
  if (IsClosing()) {
    // A reward came in while closing: open again and wait for it.
    if (auto* a = animator.Get()) a->Play("UIGetItemOpen");
    // The timer had run out before closing began; without this reset the display would close again
    // as soon as the new group landed.
    endTimer = END_DELAY;
  }
}

// Puts each bar back under its former parent, or destroys it if that parent is gone. Emptying both
// lists makes a second call find no bars to move.
void GetItemPopup::Restore() {
  for (size_t i = 0; i < borrowed.size(); ++i) {
    engine::Node* bar = borrowed[i].Get();
    if (!bar) continue;
    engine::Node* parent = i < orgParents.size() ? orgParents[i].Get() : nullptr;
    if (parent && !parent->IsDestroyed())
      bar->SetParent(parent, true);
    else
      bar->Destroy();
  }
  borrowed.clear();
  orgParents.clear();
  engine::WorldLocal<GetItemPopup>::Clear(this);
}

void GetItemPopup::OnDestroy() {
  app::KestoPopup::OnDestroy();
  // Restore clears this too; doing it here covers a popup destroyed without having been closed.
  engine::WorldLocal<GetItemPopup>::Clear(this);
}

}  // namespace ui
