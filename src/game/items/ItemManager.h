// The item container of the Game scene.
#pragma once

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
  /// The first item on (x, y), used or not.
  ItemScript* GetItemByPos(int x, int y) const;
  void DeleteItemByPos(int x, int y);
  void DeleteAllItem();
  /// Removes the items spent in this volley (coins and shock charges see themselves out).
  void DeleteUsedItem();
  ItemScript* GetChildScript(int i) const;
  int ChildCount() const;
};

}  // namespace game
