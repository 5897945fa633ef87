// One item of the field: placed on a cell, stepped down with the blocks (pushed by them and
// pushing nothing), triggered by a ball passing over it.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "game/field/FieldTypes.h"

namespace engine {
class Image;
}

namespace game {

class BallScript;

/// The behaviour of an item.
class ItemScript : public engine::Cloneable<ItemScript, engine::Behaviour> {
 public:
  static constexpr float LASER_MAX_SIZE = 15;

  ItemType itemType = ItemType::LaserH;
  int xPos = -99, yPos = -99;
  int bindCode = -1;
  float endX = 0, endY = 0;
  bool movePos = false;
  bool movableCheck = false;
  bool isUsed = false;
  engine::Handle<ItemScript> wormholeOut;
  engine::Handle<engine::Image> typeImage;

  const char* TypeName() const override { return "ItemScript"; }

  void Init(int x, int y, ItemType type, int b);
  /// Triggers the item; ball is null when it is collected without a ball.
  void UseItem(BallScript* ball);
  /// One step-down move.
  void SetPos(int tx, int ty, bool forceMove);
  void DeleteWormholeOut();
  void SetWormholeOut(ItemScript* item);

  engine::Vec2 GetPos() const { return {static_cast<float>(xPos), static_cast<float>(yPos)}; }
  bool MovableChecked() const { return movableCheck; }
  bool GetIsMove() const { return movePos; }
  bool GetIsUsed() const { return isUsed; }
  int GetBindCode() const { return bindCode; }
  ItemType GetItemType() const { return itemType; }
  /// Ball, coin and shock items are collected when they reach the bottom line.
  bool IsCollectible() const;

  void OnCreate() override;
  void Update() override;

 private:
  void SetVisible(bool visible);
};

}  // namespace game
