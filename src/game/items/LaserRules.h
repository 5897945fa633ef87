// Which blocks a beam or a blast reaches, and how it damages them. Item lasers take one life
// from every block on their lines; the beams of laser and bomb blocks destroy what they cross
// and only chip the 3 x 3 big blocks they pass next to. Pure rules over cell offsets
// (block cell minus beam cell), shared by the items, the effect nodes and the tests.
#pragma once

#include "game/field/FieldTypes.h"

namespace game {

class BlockScript;
enum class LaserType : int;

/// What a beam does to one block.
enum class BeamHit { None, Chip, Destroy };

/// Whether an item laser or bomb of `type` hits a block at offset (dx, dy); `dynamite` for a
/// Dynamite block, which is reached from one cell further (its 3 x 3 footprint).
bool ItemLaserHits(ItemType type, int dx, int dy, bool dynamite);

/// What a block beam of `type` does to a block at offset (dx, dy); `big` for the 3 x 3
/// blocks (Dynamite, LightBlock).
BeamHit LaserBeamHit(LaserType type, int dx, int dy, bool big);

/// What a bomb blast does to a block at offset (dx, dy).
BeamHit BombBlastHit(int dx, int dy, bool big);

/// Applies a hit: a chip takes one life (laser flag clear), a destroy takes 999 (laser flag
/// set, so toggles and eyes that are shut still break).
void ApplyBeamHit(BlockScript& block, BeamHit hit);

/// After a damage pass: the blocks destroyed since `destroyedBefore` count towards the
/// laser achievement outside the tutorial stages.
void ReportLaserKills(int destroyedBefore);

}  // namespace game
