// A field wall (left, right, ceiling, floor): flashes when a ball hits it.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/seq/SequenceRunner.h"
#include "game/field/FieldTypes.h"

namespace engine {
class Image;
}

namespace game {

/// The behaviour of a wall.
class WallScript : public engine::Cloneable<WallScript, engine::Behaviour> {
 public:
  WallType curWallType = WallType::LeftWall;
  engine::Color defaultColor{0.35f, 0.4f, 0.6f, 1};
  engine::Color hitColor{0.9f, 0.95f, 1, 1};
  engine::Handle<engine::Image> image;
  engine::SequenceId WallHitColor;

  const char* TypeName() const override { return "WallScript"; }

  void SetWallHit();
  WallType GetWallType() const { return curWallType; }
  void OnCreate() override;
};

}  // namespace game
