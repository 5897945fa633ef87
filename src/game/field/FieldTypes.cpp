#include "game/field/FieldTypes.h"

namespace game {

const char* PhaseName(Phase p) {
  static const char* names[] = {"PrepareGame", "WaitForShoot", "PrepareShoot",
                                "WaitForMove", "WaitForGroup", "WaitForBlock",
                                "Win",         "Revive",       "Lose"};
  int i = static_cast<int>(p);
  return i >= 0 && i < 9 ? names[i] : "?";
}

const char* BlockTypeName(BlockType t) {
  static const char* names[] = {"Square",   "Circle",     "LaserV",     "LaserH",     "LaserVH",
                                "LaserX",   "TriangleUL", "TriangleUR", "TriangleDL", "TriangleDR",
                                "ToggleOn", "ToggleOff",  "Bomb",       "ItemCoin",   "ItemShock",
                                "Iron",     "Fixed",      "Skill",      "BindH",      "BindV",
                                "Dynamite", "EyeOn",      "EyeOff",     "LightBlock"};
  int i = static_cast<int>(t);
  return i >= 0 && i < kBlockTypeCount ? names[i] : "?";
}

const char* ItemTypeName(ItemType t) {
  static const char* names[] = {"LaserH",      "LaserV",  "LaserVH", "LaserX",  "WormholeIn",
                                "WormholeOut", "SpringU", "SpringL", "SpringR", "Bomb",
                                "Ball1",       "Ball2",   "Ball3",   "Coin",    "Shock"};
  int i = static_cast<int>(t);
  return i >= 0 && i < kItemTypeCount ? names[i] : "?";
}

}  // namespace game
