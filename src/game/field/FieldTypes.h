// The enumerations of the play field, stored by value in stage files and rewind snapshots.
#pragma once

namespace game {

/// Kinds of blocks.
enum class BlockType : int {
  Square = 0,
  Circle = 1,
  LaserV = 2,
  LaserH = 3,
  LaserVH = 4,
  LaserX = 5,
  TriangleUL = 6,
  TriangleUR = 7,
  TriangleDL = 8,
  TriangleDR = 9,
  ToggleOn = 10,
  ToggleOff = 11,
  Bomb = 12,
  ItemCoin = 13,
  ItemShock = 14,
  Iron = 15,
  Fixed = 16,
  Skill = 17,
  BindH = 18,
  BindV = 19,
  Dynamite = 20,
  EyeOn = 21,
  EyeOff = 22,
  LightBlock = 23,
};
constexpr int kBlockTypeCount = 24;

/// Kinds of items.
enum class ItemType : int {
  LaserH = 0,
  LaserV = 1,
  LaserVH = 2,
  LaserX = 3,
  WormholeIn = 4,
  WormholeOut = 5,
  SpringU = 6,
  SpringL = 7,
  SpringR = 8,
  Bomb = 9,
  Ball1 = 10,
  Ball2 = 11,
  Ball3 = 12,
  Coin = 13,
  Shock = 14,
};
constexpr int kItemTypeCount = 15;

/// Phases of the turn controller.
enum class Phase : int {
  PrepareGame = 0,
  WaitForShoot = 1,
  PrepareShoot = 2,
  WaitForMove = 3,
  WaitForGroup = 4,
  WaitForBlock = 5,
  Win = 6,
  Revive = 7,
  Lose = 8,
};

/// Kinds of balls.
enum class BallType : int { Normal = 0, Shock = 1 };

/// The four field walls.
enum class WallType : int { LeftWall = 0, RightWall = 1, Ceil = 2, Floor = 3 };

/// Life colours of blocks.
enum class BlockColorIndex : int { VeryHigh = 0, High = 1, Average = 2, Low = 3, VeryLow = 4 };

const char* PhaseName(Phase p);
const char* BlockTypeName(BlockType t);
const char* ItemTypeName(ItemType t);

}  // namespace game
