// The item container of the Game scene.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/WorldLocal.h"
#include "game/items/ItemScript.h"

namespace game {

/// The container of items.
class ItemManager : public engine::SceneInstance<ItemManager> {
 public:
  const char* TypeName() const override { return "ItemManager"; }

  ItemScript* CreateItem(int x, int y, ItemType type, int bindCode);
  void MoveItems(int x, int y, bool force);
  /// The first item on (x, y), used or not, in the container's order.
  ItemScript* GetItemByPos(int x, int y) const;
  /// An item other than `self` on (x, y).
  bool OtherItemAt(const ItemScript* self, int x, int y) const;
  void DeleteItemByPos(int x, int y);
  void DeleteAllItem();
  /// Removes the items spent in this volley (coins and shock charges see themselves out).
  void DeleteUsedItem();
  ItemScript* GetChildScript(int i) const;
  int ChildCount() const;

  /// Checks that the cell index holds exactly the container's items, each under its cell,
  /// in the container's order (tests).
  bool Validate(std::string* problem = nullptr) const;

  /// The cell index, kept in step by the items: an item joined the container or changed
  /// its cell (ItemScript calls these; nothing else needs to).
  void FileItem(ItemScript& item);
  /// An item left the container (destroyed, or handed to the overlay layer).
  void UnfileItem(ItemScript& item);

 private:
  // The items by cell, each list in the container's order (the order in which they joined
  // it: items are only ever appended and removed), so that a cell lookup reads a few entries
  // instead of every item. Filed anew from the children at every step-down and kept in step
  // by every item move in between.
  struct CellEntry {
    ItemScript* item;
    uint64_t order;
  };
  static uint64_t CellKey(int64_t x, int64_t y);
  void RebuildCellIndex();
  std::unordered_map<uint64_t, std::vector<CellEntry>> cells_;
  uint64_t nextOrder_ = 0;
};

}  // namespace game
