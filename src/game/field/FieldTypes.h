// The enumerations of the play field, stored by value in stage files and rewind snapshots.
#pragma once

namespace game {

// Each enumeration with a name table is written once, as a list, so that the enumeration and
// its names cannot drift apart: X(name, value).
// clang-format off
#define VOLLEY_BLOCK_TYPES(X) \
  X(Square, 0) \
  X(Circle, 1) \
  X(LaserV, 2) \
  X(LaserH, 3) \
  X(LaserVH, 4) \
  X(LaserX, 5) \
  X(TriangleUL, 6) \
  X(TriangleUR, 7) \
  X(TriangleDL, 8) \
  X(TriangleDR, 9) \
  X(ToggleOn, 10) \
  X(ToggleOff, 11) \
  X(Bomb, 12) \
  X(ItemCoin, 13) \
  X(ItemShock, 14) \
  X(Iron, 15) \
  X(Fixed, 16) \
  X(Skill, 17) \
  X(BindH, 18) \
  X(BindV, 19) \
  X(Dynamite, 20) \
  X(EyeOn, 21) \
  X(EyeOff, 22) \
  X(LightBlock, 23)
#define VOLLEY_ITEM_TYPES(X) \
  X(LaserH, 0) \
  X(LaserV, 1) \
  X(LaserVH, 2) \
  X(LaserX, 3) \
  X(WormholeIn, 4) \
  X(WormholeOut, 5) \
  X(SpringU, 6) \
  X(SpringL, 7) \
  X(SpringR, 8) \
  X(Bomb, 9) \
  X(Ball1, 10) \
  X(Ball2, 11) \
  X(Ball3, 12) \
  X(Coin, 13) \
  X(Shock, 14)
#define VOLLEY_PHASES(X) \
  X(PrepareGame, 0) \
  X(WaitForShoot, 1) \
  X(PrepareShoot, 2) \
  X(WaitForMove, 3) \
  X(WaitForGroup, 4) \
  X(WaitForBlock, 5) \
  X(Win, 6) \
  X(Revive, 7) \
  X(Lose, 8)
// clang-format on

#define VOLLEY_ENUM_VALUE(name, value) name = value,
#define VOLLEY_ENUM_COUNT(name, value) +1

/// Kinds of blocks.
enum class BlockType : int { VOLLEY_BLOCK_TYPES(VOLLEY_ENUM_VALUE) };
constexpr int kBlockTypeCount = 0 VOLLEY_BLOCK_TYPES(VOLLEY_ENUM_COUNT);

/// Kinds of items.
enum class ItemType : int { VOLLEY_ITEM_TYPES(VOLLEY_ENUM_VALUE) };
constexpr int kItemTypeCount = 0 VOLLEY_ITEM_TYPES(VOLLEY_ENUM_COUNT);

/// Phases of the turn controller.
enum class Phase : int { VOLLEY_PHASES(VOLLEY_ENUM_VALUE) };
constexpr int kPhaseCount = 0 VOLLEY_PHASES(VOLLEY_ENUM_COUNT);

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
