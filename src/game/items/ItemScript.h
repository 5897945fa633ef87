// One item of the field: placed on a cell, stepped down with the blocks (pushed by them and
// pushing nothing), triggered by a ball passing over it. Lasers and the bomb take one life
// along their lines and flash their beams, wormholes move the ball to their exit, springs
// throw it, ball items add balls, coins fly to the coin counter, shock items release a
// charge for the special gauge.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "game/field/FieldTypes.h"

namespace engine {
class Image;
class Node;
class Random;
}  // namespace engine

namespace game {

class BallScript;
class ItemManager;

/// The behaviour of an item.
class ItemScript : public engine::Cloneable<ItemScript, engine::Behaviour> {
 public:
  /// A beam's thickness when it is switched on (field units).
  static constexpr float LASER_MAX_SIZE = 15;
  /// The bomb square's side when it is switched on: three cells.
  static constexpr float BOMB_MAX_SIZE = 195;
  /// How fast a beam thins, and the bomb square shrinks (field units per second).
  static constexpr float LASER_FADE = 100, BOMB_FADE = 1020;
  /// Where a collected coin flies, in cells of the overlay layer: the coin counter.
  static constexpr float COIN_END_X = -4.230769f, COIN_END_Y = 7.5384617f;

  ItemType itemType = ItemType::LaserH;
  int xPos = -99, yPos = -99;
  int bindCode = -1;
  float endX = 0, endY = 0;
  bool movePos = false;
  bool movableCheck = false;
  bool isUsed = false;
  engine::Handle<ItemScript> wormholeOut;
  /// Beam nodes; a beam's rectangle is its image's size (length, thickness).
  engine::Handle<engine::Node> laserH, laserV, laserX, laserXC, laserB;
  engine::Handle<engine::Image> laserHImg, laserVImg, laserXImg, laserXCImg, laserBImg;
  engine::Handle<engine::Node> useParticle;
  engine::Handle<engine::Image> typeImage;

  const char* TypeName() const override { return "ItemScript"; }

  /// Places the item on a cell with its kind; rows above 6 stay hidden.
  void Init(int x, int y, ItemType type, int b);
  /// Triggers the item; ball is null when it is collected without a ball.
  void UseItem(BallScript* ball);
  /// One step-down move.
  void SetPos(int tx, int ty, bool forceMove);
  /// One row up (the move-up skill); an item on row 5 is collected or removed.
  void Skill_MoveUp();
  /// Starts a collected item's flight to cell (tx, ty), on the overlay layer if isParticle
  /// (it moves there on its next update).
  void ConsumableItemMove(float tx, float ty, bool isParticle);
  /// Plays the trigger particle in a colour; a one-shot particle outlives the item.
  void UseItemParticle(engine::Color col, bool isOneShot);
  /// Removes the cached exit if it still exists.
  void DeleteWormholeOut();
  /// Creates an exit for this wormhole on a free cell at least 3 steps away (generator).
  void MakeWormholeOut();
  /// Caches item as this wormhole's exit, only if it is an exit.
  void SetWormholeOut(ItemScript* item);
  /// The exit with this wormhole's bind code, else the last exit in child order, or null.
  ItemScript* FindWormholeOut() const;

  engine::Vec2 GetPos() const { return {static_cast<float>(xPos), static_cast<float>(yPos)}; }
  bool MovableChecked() const { return movableCheck; }
  bool GetIsMove() const { return movePos; }
  bool GetIsUsed() const { return isUsed; }
  int GetBindCode() const { return bindCode; }
  ItemType GetItemType() const { return itemType; }
  /// Ball, coin and shock items are collected when they reach the bottom line.
  bool IsCollectible() const;

  void OnCreate() override;
  void OnDestroy() override;
  void Update() override;

 private:
  friend class ItemManager;  // keeps the cell it has this item filed under

  /// The item container this item is a child of, if any.
  ItemManager* Container() const;
  /// Sets the item's cell (xPos, yPos) and tells the container's cell index.
  void PlaceAt(int x, int y);
  void SetVisible(bool visible);
  void FindParts();
  /// One life from every block on the item's lines.
  void LaserDamage();
  /// Switches on the beams of the item's kind at full size.
  void SwitchBeams();
  void FadeBeams(float dt);
  void UseWormhole(BallScript& ball);
  void UseSpring(BallScript& ball);
  void ReleaseShockCharge();
  bool toOverlay_ = false;  ///< a collected item still to be handed to the overlay layer

  // Where a container's cell index has this item (ItemManager keeps these). The container is
  // held weakly: the item is taken out of its index when destroyed, wherever it is then.
  engine::Handle<ItemManager> filedIn_;
  bool filed_ = false;
  int filedX_ = 0, filedY_ = 0;
  uint64_t fileOrder_ = 0;
};

/// The angle (degrees) a spring of `type` throws a ball at, drawn from `random` (its world's
/// generator); `blocked` when the spring's neighbour cell (above, left or right) holds a block.
float SpringAngle(ItemType type, bool blocked, engine::Random& random);

}  // namespace game
