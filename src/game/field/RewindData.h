// One record of the field snapshot the turn controller takes when a volley is fired, so that
// a rewind can put the field back as it was: the launch point, the counts, the score, the
// gauge, the ball type, and every block and item.
#pragma once

#include <string>

#include "game/field/FieldTypes.h"

namespace game {

/// One record of the field snapshot taken when a volley is fired.
struct RewindData {
  std::string objectType;  ///< "SpawnPos", "MaxBall", "CurPoint", "ShockGauge", "BallType",
                           ///< "Block", "Item"
  int maxBall = 0;
  int nowPoint = 0;
  float spawnPos = 0;
  int shockGauge = 0;
  BallType ballType = BallType::Normal;
  BlockType blockType = BlockType::Square;
  int bindCode = 0;
  bool toggleBreakable = true;
  int life = 0;
  ItemType itemType = ItemType::LaserH;
  int xPos = 0, yPos = 0;

  static RewindData Block(BlockType t, int life, int x, int y, int bindCode, bool toggleBreakable);
  static RewindData Item(ItemType t, int x, int y, int bindCode);
  static RewindData Number(const std::string& objectType, float number);
  static RewindData Ball(BallType t);
};

}  // namespace game
