// The painted sprites of the blocks: the kind symbols drawn on "Image_Type" (laser arrows,
// bomb, coin, shock bolt, iron rivets, fixed bolts, skill star, bind links, dynamite, the
// toggle and eye states, the red and green light) and the debris of broken blocks.
#pragma once

namespace content {

/// Sprite names of the block symbols that are not named by the game's sprite pool.
struct BlockSymbols {
  static constexpr const char* LASER_V = "BLOCK_SYMBOL_LASER_V";
  static constexpr const char* LASER_H = "BLOCK_SYMBOL_LASER_H";
  static constexpr const char* LASER_VH = "BLOCK_SYMBOL_LASER_VH";
  static constexpr const char* LASER_X = "BLOCK_SYMBOL_LASER_X";
  static constexpr const char* BOMB = "BLOCK_SYMBOL_BOMB";
  static constexpr const char* COIN = "BLOCK_SYMBOL_COIN";
  static constexpr const char* SHOCK = "BLOCK_SYMBOL_SHOCK";
  static constexpr const char* IRON = "BLOCK_SYMBOL_IRON";
  static constexpr const char* FIXED = "BLOCK_SYMBOL_FIXED";
  static constexpr const char* SKILL = "BLOCK_SYMBOL_SKILL";
  static constexpr const char* DYNAMITE = "BLOCK_SYMBOL_DYNAMITE";
};

/// Registers the painters of every block sprite with the sprite library (idempotent).
void RegisterBlockSprites();

}  // namespace content
