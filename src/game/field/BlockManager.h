// The block container of the Game scene: creates blocks from their templates, finds them by
// cell, counts them for the win test, steps them down after each volley, colours them by
// life, drives the red/green light and sends them flying at the end of the stage.
#pragma once

#include <map>

#include "engine/core/Component.h"
#include "engine/core/WorldLocal.h"
#include "engine/math/Vec.h"
#include "game/field/BlockScript.h"
#include "game/field/FieldGrid.h"

namespace engine {
class Image;
}

namespace game {

/// The container of blocks.
class BlockManager : public engine::SceneInstance<BlockManager> {
 public:
  static constexpr int BLOCK_PROTECT_ZONE = FieldGrid::BLOCK_PROTECT_ZONE;
  static constexpr int BLOCK_MOVE_BOOST = FieldGrid::BLOCK_MOVE_BOOST;
  static constexpr int BLOCK_BORDER_LINE = FieldGrid::BLOCK_BORDER_LINE;
  static constexpr int BLOCK_SIZE = FieldGrid::BLOCK_SIZE;
  int maxBlockLife = 0;
  engine::Handle<engine::Node> warningLine;
  bool useRedLight = false;
  bool isGreenLight = true;
  float lightToggleTime = 0;
  engine::Handle<BlockScript> lightBlock;
  engine::Handle<engine::Image> lightBlockSprite;
  static constexpr float GREEN_LIGHT_DELAY = 5;
  static constexpr float RED_LIGHT_DELAY = 2;
  static const std::map<BlockColorIndex, engine::Color>& BlockColors();

  const char* TypeName() const override { return "BlockManager"; }

  BlockScript* CreateBlock(int life, int x, int y, BlockType type, int bindCode);
  void SetLightBlock(BlockScript* block);
  /// The block of the i-th child (nullptr if it has none).
  BlockScript* GetChildScript(int i) const;
  int ChildCount() const;
  /// The first block on (x, y), or a big block whose 3 × 3 footprint covers it.
  BlockScript* GetBlockByPos(int x, int y) const;
  /// Live blocks that can be broken.
  int CountBlock() const;
  /// Ends the stage as won once no breakable block is left.
  void CheckEnd();
  /// Steps every block by (x, y) rows; force settles a freshly built field.
  void MoveBlocks(int x, int y, bool force);
  /// A step-down of the blocks or items is under way: a move of several rows is held by what
  /// cannot move on the cells it passes over. (Other moves, such as a shock charge sliding
  /// out to its cell, only need their target.)
  bool IsSteppingDown() const { return steppingDown_; }
  void SetSteppingDown(bool on) { steppingDown_ = on; }
  void SetWarning(bool warning);
  /// The bottom-line warning markers are on.
  bool IsWarning() const { return warningOn_; }
  void BlocksColorChange();
  static bool IsBigBlock(const BlockScript* block);
  /// Every block flies off (end of the stage).
  void EndMove();
  void DeleteAllBlock();
  void DeleteBlockByPos(int x, int y);
  /// The light is red: firing pauses and flying balls vanish.
  bool IsRedLight() const { return useRedLight && !isGreenLight; }

  /// Checks the container's invariants: no two live blocks on one cell (tests).
  bool Validate(std::string* problem = nullptr) const;

  void OnCreate() override;
  void Update() override;

 private:
  /// Looks up the scene's "WarningLine" node if it is not known yet.
  void FindWarningLine();
  /// The second warning sound, a moment after the first.
  engine::Sequence DangerEcho();
  bool warningOn_ = false;
  bool steppingDown_ = false;
};

/// Template name of a block type ("BLOCK_SQUARE" for values outside the enumeration).
const char* BlockTemplateName(BlockType type);

}  // namespace game
