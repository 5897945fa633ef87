// One block of the field: its kind, cell, life and links to its neighbours; how it moves to
// a cell (with the push rules of a step-down), slides there, shows itself, flies off at the
// end of a stage, turns a ball that hits it, takes damage (with what each kind does when it
// breaks) and shares life and moves with its bound group.
// Placement and moves: BlockScript.cpp; life and special kinds: BlockScriptLife.cpp; bound
// groups: BlockScriptBind.cpp.
#pragma once

#include <string>

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "game/field/BlockReflection.h"
#include "game/field/FieldTypes.h"

namespace engine {
class Image;
class Text;
class Collider;
}  // namespace engine

namespace game {

class BallScript;
class BlockManager;

/// The behaviour of a block.
class BlockScript : public engine::Cloneable<BlockScript, engine::Behaviour> {
 public:
  BlockType blockType = BlockType::Square;
  bool toggleBreakable = true;
  int bindCode = -1;
  float eyeToggleTime = 0;
  static constexpr float EYE_TOGGLE_DELAY = 2;
  float bindHPos = 0, bindVPos = 0;
  engine::Handle<BlockScript> bindL, bindR, bindU, bindD;
  engine::Handle<BlockScript> blockL, blockR, blockU, blockD;
  int curLife = 30;
  int lastLife = 30;
  engine::Color defaultColor{1, 1, 1, 1};
  engine::Color hitColor{1, 1, 1, 0.75f};
  int xPos = -99, yPos = -99;
  bool movePos = false;
  bool movableCheck = false;
  bool isImmovable = false;
  bool isAlive = true;
  bool isEnd = false;
  float endX = 0, endY = 0;
  engine::Handle<engine::Image> blockImage;
  engine::Handle<engine::Image> typeImage;
  engine::Handle<engine::Text> lifeText;
  engine::Handle<engine::Node> shockParticle;
  static constexpr float UR = 45, UL = 135, DR = -45, DL = -135;
  static constexpr float EDGE = 14.5f;
  bool isDebug = false;

  const char* TypeName() const override { return "BlockScript"; }

  /// Places a new block: life, cell and bind code; the life text shows the life.
  void Init(int life, int x, int y, int b);
  /// One step-down move to a cell (push rules, buffer-row crossing, toggles).
  void SetPos(int tx, int ty, bool forceMove);
  /// Clears the neighbour links both ways.
  void UncheckBind();
  /// Rebuilds the neighbour links (and bound groups) from the container.
  void BindCheck(std::vector<BlockScript*>& checkedList);
  /// Shows the body and kind images iff visible; the life text iff visible and breakable.
  void SetVisible(bool isVisible, bool breakable);
  /// Toggle blocks switch their state on a step-down (others ignore it).
  void SetBreakable(bool breakable, int ty);
  /// Recolours the block by its life against the field's highest life.
  void ChangeColor();
  /// Starts flying off the field (end of the stage).
  void EndMove();

  /// What the reflection rules know of this block for a contact at pos (field units) with
  /// direction spd: its kind, cell, neighbours and the cells around it.
  BlockContact Contact(engine::Vec2 pos, engine::Vec2 spd) const;
  /// A ball stopped against this block: turn it and take the hit.
  void CheckCollision(BallScript& ball, int damage);
  /// The one way damage is dealt: changes the life by `life` (negative = damage) and breaks
  /// the block at 0. isLaser gets through a toggle's or an eye's protection; isBind marks a
  /// call passed on by a bound partner (it is not passed on again).
  void AddCurLife(int life, bool isLaser = false, bool isBind = false);
  /// A shock ball's spark on the whole group; with damage also one point of damage.
  void ShockHit(bool damage);
  /// Sets the life of a whole bound group; only its first member takes the call.
  void SetCurLife(int life, bool isBind);
  /// The move-up skill for this block: up one row, or broken (or flown off) from row 5.
  void Skill_MoveUp();
  /// Scales the life text (and a big block's kind symbol).
  void ChangeBlockSize(float scale);

  /// Applies AddCurLife(life, isLaser, isBind = true) to curBlock and the partners after it
  /// in direction dir ("L", "R", "U", "D"; any other: curBlock only).
  static void BindAddCurLife(BlockScript* curBlock, std::string_view dir, int life, bool isLaser);
  /// count plus the members from block on along bindR.
  static int GetBindHCount(const BlockScript* block, int count);
  /// count plus the members from block on along bindU.
  static int GetBindVCount(const BlockScript* block, int count);
  /// Moves the chain from block on along bindL by (dx, dy): true if one member stays.
  static bool GetBindLIsImmovable(BlockScript* block, int dx, int dy, bool forceMove);
  /// Moves the chain from block on along bindR by (dx, dy): true if one member stays.
  static bool GetBindRIsImmovable(BlockScript* block, int dx, int dy, bool forceMove);

  bool IsUnbreakable() const;
  bool IsImmovable() const;
  bool IsBigBlock() const;
  engine::Vec2 GetPos() const { return {static_cast<float>(xPos), static_cast<float>(yPos)}; }
  bool GetIsMove() const { return movePos; }
  bool MovableChecked() const { return movableCheck; }
  int GetCurLife() const { return curLife; }
  bool GetIsAlive() const { return isAlive; }
  BlockType GetBlockType() const { return blockType; }
  int GetBindCode() const { return bindCode; }
  bool GetBreakable() const { return toggleBreakable; }
  /// A BindH or BindV block.
  bool IsBindBlock() const;
  /// Balls can hit the block: part of it lies below the ceiling (row 5 or lower). Blocks on
  /// the buffer row or in the waiting area have their colliders off.
  bool InBallReach() const;
  /// Has a live partner in its group.
  bool HasBindPartner() const { return bindL || bindR || bindU || bindD; }

  /// Whether the cell (x + dx, y + dy) is closed to a move (pushing what can be pushed), or
  /// something that cannot move stands on a cell the move passes over.
  static bool moveCheck(int x, int y, int dx, int dy, bool forceMove);

  void OnCreate() override;
  void OnDestroy() override;
  void Update() override;

 private:
  friend class BlockManager;  // keeps the cell it has this block filed under

  /// The block container this block is a child of, if any.
  BlockManager* Container() const;
  /// Sets the block's cell (xPos, yPos) and tells the container's cell index.
  void PlaceAt(int x, int y);
  void FindParts();
  void ShowLife();
  void SetColliderOn(bool on);
  /// The block sits in the block container (not in a tool's scene).
  bool InContainer() const;
  /// The field is being built (or restored): bound partners may not all exist yet.
  static bool InPrepareGame();
  /// Clears the four neighbour links here and the neighbours' links back to this block.
  void ClearNeighbourLinks();
  /// Whether what stands on cell (cx, cy) stops a move by (dx, dy), after pushing it along.
  /// On the target cell a block that is still there (moving sideways) stops it too.
  static bool CellHolds(int cx, int cy, int dx, int dy, bool forceMove, bool isTarget);
  /// Whether a move of several cells from (x, y) passes over something that cannot move.
  static bool PassedOverHolds(int x, int y, int dx, int dy, bool forceMove);
  /// A horizontal group's partner chains, moved along by (dx, dy): true if one stays put.
  bool BindChainsBlocked(int dx, int dy, bool forceMove);

  // Life and special kinds (BlockScriptLife.cpp).
  void Break(bool isBind);
  void SpawnDestroyEffect(int points);
  void BreakByType();
  void ScatterShockItems();
  void UpdateEye(float dt);
  void UpdateHitFlash();
  engine::Sequence HitFlashEnd();

  // Bound groups (BlockScriptBind.cpp).
  void LinkPartners(std::vector<BlockScript*>& checkedList);
  void AlignVerticalGroup();
  /// The first member's offsets, stretched body, shifted collider and sparkle.
  void LayOutBindGroup();
  void PlaceBindLifeText();
  void BecomeSquare();

  engine::Vec2 bodySize_{};  ///< the body's size as made, before a group stretches it

  // Where a container's cell index has this block (BlockManager keeps these). The container
  // is held weakly: the block is taken out of its index when destroyed, wherever it is then.
  engine::Handle<BlockManager> filedIn_;
  bool filed_ = false;
  bool filedBig_ = false;
  int filedX_ = 0, filedY_ = 0;
  uint64_t fileOrder_ = 0;
};

/// Types that never take damage: iron and skill blocks.
bool IsUnbreakableType(BlockType t);
/// Types of the 3 × 3 big blocks.
bool IsBigType(BlockType t);
/// The child of a life-coloured block that shows its life step as pips while the
/// colour-blind palette is on.
inline constexpr const char* kStepNode = "Image_Step";
/// The sprite of a row of n pips (1 to 5): "BLOCK_STEP_n".
std::string StepSprite(int pips);
/// Types graded by life that also set the field's highest life.
bool IsColourGradedType(BlockType t);
/// Types drawn in the colour of their life.
bool IsLifeColouredType(BlockType t);
/// Types that switch between breakable and not by themselves: toggles and eyes.
bool IsToggleType(BlockType t);
bool IsEyeType(BlockType t);

}  // namespace game
