// One record of a stage file (and of a rewind snapshot's block and item list).
#pragma once

#include <string>

#include "util/JsonHelper.h"

namespace game {

/// A stage-file record: a block, an item, or one of the stage's counts.
struct ObjectData {
  std::string objectType;  ///< "Block", "Item", "MaxBall" or "MaxPoint"; others are ignored
  int maxBall = 0;
  int maxPoint = 0;
  int blockType = 0;
  int bindCode = 0;
  int life = 0;
  int itemType = 0;
  int xPos = 0;
  int yPos = 0;
};

/// Reads one record: its kind and the keys of that kind; false when one of those is not a
/// whole number (or the kind not a text), and the record is skipped.
bool ReadJson(const util::json& j, ObjectData& out);
void WriteJson(util::json& j, const ObjectData& d);

}  // namespace game
