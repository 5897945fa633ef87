#include "game/skills/SkillManager.h"

#include <algorithm>

#include "engine/core/WorldLocal.h"
#include "game/field/BlockManager.h"
#include "game/field/BlockScript.h"
#include "game/field/Define.h"

namespace game {

void SkillManager::SetSpecialGauge(int value) {
  specialGauge = std::clamp(value, 0, Define::SHOCK_GAUGE_MAX);
}
void SkillManager::AddSpecialGauge(int add) {
  SetSpecialGauge(specialGauge + add);
}

namespace {
// Builds the zone from x = 2·side outwards; each block is the inner neighbour of the next.
void MakeSafetyZone(int side) {
  BlockManager* blocks = BlockManager::instance();
  if (!blocks) return;
  constexpr int kRow = FieldGrid::BLOCK_BORDER_LINE;
  BlockScript* previous = nullptr;
  for (int i = 2; i <= 5; ++i) {
    const int x = i * side;
    BlockScript* b = blocks->CreateBlock(1, x, kRow, BlockType::Skill, -1);
    if (!b) continue;
    if (previous) {
      if (side > 0) {
        b->blockL.Reset(previous);
        previous->blockR.Reset(b);
      } else {
        b->blockR.Reset(previous);
        previous->blockL.Reset(b);
      }
    }
    if (BlockScript* above = blocks->GetBlockByPos(x, kRow + 1)) {
      b->blockU.Reset(above);
      above->blockD.Reset(b);
    }
    previous = b;
  }
}
}  // namespace

void SkillManager::MakeSafetyZoneOnRight() {
  MakeSafetyZone(1);
}
void SkillManager::MakeSafetyZoneOnLeft() {
  MakeSafetyZone(-1);
}

}  // namespace game
