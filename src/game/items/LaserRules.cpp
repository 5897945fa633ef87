// Beam reach: item lasers and bombs, block beams and blasts, and the damage they apply.
#include "game/items/LaserRules.h"

#include <cstdlib>

#include "game/field/BlockScript.h"
#include "game/items/LaserScript.h"
#include "profile/GameData.h"

namespace game {

bool ItemLaserHits(ItemType type, int dx, int dy, bool dynamite) {
  const int ax = std::abs(dx), ay = std::abs(dy);
  // A dynamite block reaches one cell further than its own cell in every direction.
  const int reach = dynamite ? 2 : 1;
  switch (type) {
    case ItemType::LaserH:
      return ay < reach;
    case ItemType::LaserV:
      return ax < reach;
    case ItemType::LaserVH:
      return ax < reach || ay < reach;
    case ItemType::LaserX:
      return std::abs(ay - ax) < reach;
    case ItemType::Bomb:
      return ax < reach + 1 && ay < reach + 1;
    default:
      return false;
  }
}

BeamHit LaserBeamHit(LaserType type, int dx, int dy, bool big) {
  const int ax = std::abs(dx), ay = std::abs(dy);
  switch (type) {
    case LaserType::V:
      // The vertical beam alone destroys big blocks one column away.
      if (dx == 0 || (big && ax < 2)) return BeamHit::Destroy;
      return BeamHit::None;
    case LaserType::H:
      if (dy == 0) return BeamHit::Destroy;
      return big && ay < 2 ? BeamHit::Chip : BeamHit::None;
    case LaserType::X:
      if (ax == ay) return BeamHit::Destroy;
      return big && std::abs(ay - ax) < 2 ? BeamHit::Chip : BeamHit::None;
    default:
      return BeamHit::None;  // the second diagonal and the blast type only draw
  }
}

BeamHit BombBlastHit(int dx, int dy, bool big) {
  const int ax = std::abs(dx), ay = std::abs(dy);
  if (ax < 2 && ay < 2) return BeamHit::Destroy;
  return big && ax < 3 && ay < 3 ? BeamHit::Chip : BeamHit::None;
}

void ApplyBeamHit(BlockScript& block, BeamHit hit) {
  if (hit == BeamHit::Chip) block.AddCurLife(-1, false, false);
  if (hit == BeamHit::Destroy) block.AddCurLife(-999, true, false);
}

void ReportLaserKills(int destroyedBefore) {
  profile::GameData& gd = profile::GameData::Instance();
  if (gd.DestroyedBlock > destroyedBefore && gd.NowStage >= 8)
    gd.ApplyAchievement(profile::Achievement_Mission::LaserMaster,
                        gd.DestroyedBlock - destroyedBefore);
}

}  // namespace game
