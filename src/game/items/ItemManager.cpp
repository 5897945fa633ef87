// The item container: creation from the item template, cell lookup, the step-down of every
// item and the removals after a volley or at the end of the stage.
#include "game/items/ItemManager.h"

#include <algorithm>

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
    // A node without the script is removed at once, so a failed creation leaves no stray child.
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
  // Numbers the items afresh in child order and files them where they stand before the first one
  // moves.
  RebuildCellIndex();
  BlockManager* blocks = BlockManager::instance();
  const bool wasSteppingDown = blocks && blocks->IsSteppingDown();
  // The flag belongs to the block manager and is set only for this loop; the earlier value is put
  // back afterwards, so a step-down already under way is not ended here.
  if (blocks) blocks->SetSteppingDown(!force);
  for (int i = 0; i < ChildCount(); ++i)
    if (ItemScript* it = GetChildScript(i)) it->SetPos(it->xPos + x, it->yPos + y, force);
  if (blocks) blocks->SetSteppingDown(wasSteppingDown);
}

// x fills the upper 32 bits and y the lower. y is narrowed to 32 bits first, or a negative row
// would spread its sign over x: (1, -1) gives 0x1FFFFFFFF.
uint64_t ItemManager::CellKey(int64_t x, int64_t y) {
  return (static_cast<uint64_t>(x) << 32) ^ static_cast<uint32_t>(y);
}

// Brings the index in line with the item's current cell; calling it again without a move changes
// nothing. A moved item keeps its order number, so lists stay in container order: refiling order 5
// into a cell holding 2 and 7 puts it between them.
void ItemManager::FileItem(ItemScript& it) {
  if (it.filed_) {
    if (it.filedX_ == it.xPos && it.filedY_ == it.yPos) return;
    UnfileItem(it);  // and filed again below, in the same place of the order
  } else {
    it.fileOrder_ = nextOrder_++;  // a new child comes last
  }
  it.filed_ = true;
  it.filedIn_.Reset(this);
  it.filedX_ = it.xPos;
  it.filedY_ = it.yPos;
  std::vector<CellEntry>& list = cells_[CellKey(it.xPos, it.yPos)];
  auto at = std::upper_bound(list.begin(), list.end(), it.fileOrder_,
                             [](uint64_t order, const CellEntry& e) { return order < e.order; });
  list.insert(at, {&it, it.fileOrder_});
}

void ItemManager::UnfileItem(ItemScript& it) {
  // An item filed in another container is left alone.
  if (!it.filed_ || it.filedIn_.Get() != this) return;
  it.filed_ = false;
  it.filedIn_.Reset();
  // Looks under the cell it was filed in, since xPos and yPos may already hold the new one.
  auto cell = cells_.find(CellKey(it.filedX_, it.filedY_));
  if (cell == cells_.end()) return;
  std::erase_if(cell->second, [&](const CellEntry& e) { return e.item == &it; });
  // Empty lists are dropped; Validate treats one as an error.
  if (cell->second.empty()) cells_.erase(cell);
}

void ItemManager::RebuildCellIndex() {
  cells_.clear();
  nextOrder_ = 0;
  for (int i = 0; i < ChildCount(); ++i) {
    if (ItemScript* it = GetChildScript(i)) {
      // With the flag still set, FileItem would take an unmoved item as done and leave it out of
      // the cleared index.
      it->filed_ = false;
      FileItem(*it);
    }
  }
}

// Where several items share a cell, the front one is the earliest in the container's order.
ItemScript* ItemManager::GetItemByPos(int x, int y) const {
  auto cell = cells_.find(CellKey(x, y));
  return cell == cells_.end() || cell->second.empty() ? nullptr : cell->second.front().item;
}

bool ItemManager::OtherItemAt(const ItemScript* self, int x, int y) const {
  auto cell = cells_.find(CellKey(x, y));
  if (cell == cells_.end()) return false;
  for (const CellEntry& e : cell->second)
    if (e.item != self) return true;
  return false;
}

// Checks both ways: each item must have exactly one entry under its cell, and the index must hold
// nothing more. The first failure is described in problem, which may be null and is untouched on
// success.
bool ItemManager::Validate(std::string* problem) const {
  auto fail = [&](std::string why) {
    if (problem) *problem = std::move(why);
    return false;
  };
  size_t filed = 0;
  uint64_t lastOrder = 0;
  for (int i = 0; i < ChildCount(); ++i) {
    const ItemScript* it = GetChildScript(i);
    if (!it) continue;
    const std::string which =
        "item at (" + std::to_string(it->xPos) + ", " + std::to_string(it->yPos) + ")";
    if (!it->filed_ || it->filedX_ != it->xPos || it->filedY_ != it->yPos)
      return fail(which + " is not filed under its cell");
    // The first item is exempt because order numbers start at 0, the same as lastOrder's initial
    // value.
    if (filed > 0 && it->fileOrder_ <= lastOrder)
      return fail(which + " is filed out of the container's order");
    lastOrder = it->fileOrder_;
    auto cell = cells_.find(CellKey(it->xPos, it->yPos));
    if (cell == cells_.end() ||
        std::count_if(cell->second.begin(), cell->second.end(), [&](const CellEntry& e) {
          return e.item == it && e.order == it->fileOrder_;
        }) != 1)
      return fail(which + " is missing from the cell index");
    ++filed;
  }
  size_t entries = 0;
  for (const auto& [key, list] : cells_) {
    entries += list.size();
    if (list.empty() || !std::is_sorted(list.begin(), list.end(),
                                        [](auto& a, auto& b) { return a.order < b.order; }))
      return fail("the cell index has a list out of order");
  }
  // Every child has been found in the index by now, so a surplus can only be entries without a
  // child.
  if (entries != filed) return fail("the cell index holds items that are not in the container");
  return true;
}

// Walks the children rather than the index and removes every item in the cell, not just the front
// one.
void ItemManager::DeleteItemByPos(int x, int y) {
  for (int i = 0; i < ChildCount(); ++i)
    if (ItemScript* it = GetChildScript(i); it && it->xPos == x && it->yPos == y)
      it->GetNode()->Destroy();
}

void ItemManager::DeleteAllItem() {
  // Destroy, not DestroyImmediate: removing children during a walk by rising index would shift the
  // rest down and skip every second one.
  for (int i = 0; i < ChildCount(); ++i) GetNode()->Child(static_cast<size_t>(i))->Destroy();
}

void ItemManager::DeleteUsedItem() {
  for (int i = 0; i < ChildCount(); ++i) {
    ItemScript* it = GetChildScript(i);
    // A used item already marked destroyed can still be listed, and must not have its wormhole
    // exit deleted again.
    if (!it || !it->GetIsUsed() || it->GetNode()->IsDestroyed()) continue;
    // Coins and shock charges see themselves out.
    if (it->itemType == ItemType::Coin || it->itemType == ItemType::Shock) continue;
    it->DeleteWormholeOut();
    it->GetNode()->Destroy();
  }
}

// Null for a child without an ItemScript, which is why the loops calling it test the result.
ItemScript* ItemManager::GetChildScript(int i) const {
  engine::Node* c = GetNode()->Child(static_cast<size_t>(i));
  return c ? c->GetComponent<ItemScript>() : nullptr;
}

int ItemManager::ChildCount() const {
  return static_cast<int>(GetNode()->ChildCount());
}

}  // namespace game
