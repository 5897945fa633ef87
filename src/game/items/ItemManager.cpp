// The item container: creation from the item template, cell lookup, the step-down of every
// item and the removals after a volley or at the end of the stage.
#include "game/items/ItemManager.h"

#include "app/TemplatePool.h"
#include "engine/core/Node.h"
#include "engine/core/WorldLocal.h"
#include "game/field/BlockManager.h"

namespace game {

ItemScript* ItemManager::CreateItem(int x, int y, ItemType type, int bindCode) {
  const engine::Node* templ = app::TemplatePool::Instance().Get(app::TemplatePool::GAME_ITEM);
  if (!templ) return nullptr;
  engine::Node* node = engine::Instantiate(*templ, GetNode());
  ItemScript* item = node->GetComponent<ItemScript>();
  if (!item) {
    node->DestroyImmediate();
    return nullptr;
  }
  constexpr float kSize = BlockManager::BLOCK_SIZE;
  node->SetLocalPosition(
      engine::Vec3{static_cast<float>(x) * kSize, static_cast<float>(y) * kSize, 0});
  item->Init(x, y, type, bindCode);
  return item;
}

void ItemManager::MoveItems(int x, int y, bool force) {
  BlockManager* blocks = BlockManager::instance();
  const bool wasSteppingDown = blocks && blocks->IsSteppingDown();
  if (blocks) blocks->SetSteppingDown(!force);
  for (int i = 0; i < ChildCount(); ++i)
    if (ItemScript* it = GetChildScript(i)) it->SetPos(it->xPos + x, it->yPos + y, force);
  if (blocks) blocks->SetSteppingDown(wasSteppingDown);
}

ItemScript* ItemManager::GetItemByPos(int x, int y) const {
  for (int i = 0; i < ChildCount(); ++i)
    if (ItemScript* it = GetChildScript(i); it && it->xPos == x && it->yPos == y) return it;
  return nullptr;
}

void ItemManager::DeleteItemByPos(int x, int y) {
  for (int i = 0; i < ChildCount(); ++i)
    if (ItemScript* it = GetChildScript(i); it && it->xPos == x && it->yPos == y)
      it->GetNode()->Destroy();
}

void ItemManager::DeleteAllItem() {
  for (int i = 0; i < ChildCount(); ++i) GetNode()->Child(static_cast<size_t>(i))->Destroy();
}

void ItemManager::DeleteUsedItem() {
  for (int i = 0; i < ChildCount(); ++i) {
    ItemScript* it = GetChildScript(i);
    if (!it || !it->GetIsUsed() || it->GetNode()->IsDestroyed()) continue;
    // Coins and shock charges see themselves out.
    if (it->itemType == ItemType::Coin || it->itemType == ItemType::Shock) continue;
    it->DeleteWormholeOut();
    it->GetNode()->Destroy();
  }
}

ItemScript* ItemManager::GetChildScript(int i) const {
  engine::Node* c = GetNode()->Child(static_cast<size_t>(i));
  return c ? c->GetComponent<ItemScript>() : nullptr;
}

int ItemManager::ChildCount() const {
  return static_cast<int>(GetNode()->ChildCount());
}

}  // namespace game
