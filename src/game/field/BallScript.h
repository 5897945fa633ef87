// One ball: flies at a fixed speed, finds what it will touch in the coming frame with a
// swept circle, stops on the contact point and turns on the next frame, triggers the items
// it passes, lands on the launch line and slides home.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "game/field/FieldTypes.h"

namespace engine {
class Collider;
class Image;
}  // namespace engine

namespace game {

class ItemScript;

/// The behaviour of a ball.
class BallScript : public engine::Cloneable<BallScript, engine::Behaviour> {
 public:
  BallType ballType = BallType::Normal;
  engine::Vec2 curSpd{1, 1};
  engine::Vec2 nxtSpd{1, 1};
  float endX = 0, endY = 0;
  bool isMove = true;
  float forceReturn = 1.5f;
  std::vector<engine::Handle<engine::Collider>> colList;
  std::vector<engine::Handle<engine::Collider>> lastCol;
  std::vector<engine::Handle<ItemScript>> itemList;
  std::vector<engine::Handle<ItemScript>> lastItem;
  engine::Handle<ItemScript> lastWormhole;
  engine::Vec2 lastPos1{0, 1}, lastPos2{0, -1};
  engine::Handle<engine::Node> particle;
  float SCALE_DIFF = 1;

  const char* TypeName() const override { return "BallScript"; }

  /// Launches the ball with direction (x, y) and type t; activates its node.
  void Init(float x, float y, BallType t);
  /// Stops flying and heads home; immediate puts it home at once.
  void EndMove(bool immediate);
  void SetSpd(float x, float y);
  void SetSpdX(float x);
  void SetSpdY(float y);
  engine::Vec2 GetSpd() const { return nxtSpd; }
  /// Local position in field units.
  engine::Vec2 GetPos() const;
  /// A null collider clears the list of colliders handled at the last contact.
  void SetLastCol(engine::Collider* col);
  ItemScript* GetLastWormhole() const { return lastWormhole.Get(); }
  void SetLastWormhole(ItemScript* item);
  bool IsFlying() const { return isMove; }

  void OnCreate() override;
  void Update() override;

 private:
  void Sweep(engine::Vec2 p, float dt);
  void Arrive();
  void BlockContact(engine::Collider& c);
  void WallContact(engine::Collider& c);
  void ApplyColor();
  engine::Vec2 contactCentroid_{};
};

}  // namespace game
