#include "game/items/LaserScript.h"

#include "game/field/BlockScript.h"

namespace game {

// The beams are not drawn or dealt yet: the calls are in place for the blocks that fire them.
LaserScript* LaserScript::CreateLaser(float, float, LaserType) {
  return nullptr;
}
LaserScript* LaserScript::CreateBomb(float, float) {
  return nullptr;
}
void LaserScript::InitLaser(float, float, LaserType type) {
  laserType = type;
}
void LaserScript::InitBomb(float, float) {
  laserType = LaserType::B;
}

bool LaserScript::IsBigBlock(const BlockScript* block) {
  return block &&
         (block->blockType == BlockType::Dynamite || block->blockType == BlockType::LightBlock);
}

}  // namespace game
