// The block container of the Game scene: creates blocks from their templates, finds them by
// cell, counts them for the win test, steps them down after each volley, colours them by
// life, drives the red/green light and sends them flying at the end of the stage.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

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
  /// The colour-blind-safe palette: one hue ramp (dark violet to yellow, as viridis) whose
  /// steps differ in lightness, so that no kind of colour blindness merges two of them.
  static const std::map<BlockColorIndex, engine::Color>& ColourBlindColors();
  /// The palette in force: the colour-blind one while `colourBlind`.
  const std::map<BlockColorIndex, engine::Color>& Palette() const;
  /// Blocks show the colour-blind palette and their life step as pips (read from the profile
  /// when the field is made; SetColourBlind repaints the blocks at once).
  bool colourBlind = false;
  void SetColourBlind(bool on);

  const char* TypeName() const override { return "BlockManager"; }

  BlockScript* CreateBlock(int life, int x, int y, BlockType type, int bindCode);
  void SetLightBlock(BlockScript* block);
  /// The block of the i-th child (nullptr if it has none).
  BlockScript* GetChildScript(int i) const;
  int ChildCount() const;
  /// The first block on (x, y), or a big block whose 3 × 3 footprint covers it, in the
  /// container's order (blocks destroyed this frame included until they are gone).
  BlockScript* GetBlockByPos(int x, int y) const;
  /// The blocks whose own cell is (x, y) (a big block by its centre only), in the
  /// container's order.
  std::vector<BlockScript*> BlocksOnCell(int x, int y) const;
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

  /// Checks the container's invariants: no two live blocks on one cell, each block drawn on
  /// its cell, and the cell index holding exactly the container's blocks (tests).
  bool Validate(std::string* problem = nullptr) const;

  /// The cell index, kept in step by the blocks: a block joined the container or changed
  /// its cell (BlockScript calls these; nothing else needs to).
  void FileBlock(BlockScript& block);
  /// A block left the container.
  void UnfileBlock(BlockScript& block);

  void OnCreate() override;
  void Update() override;

 private:
  /// Looks up the scene's "WarningLine" node if it is not known yet.
  void FindWarningLine();
  /// The second warning sound, a moment after the first.
  engine::Sequence DangerEcho();
  bool warningOn_ = false;
  bool steppingDown_ = false;

  // The cell index: the blocks by their own cell, and the big blocks again by their centre,
  // so that a cell lookup reads a few entries instead of every block. Each list is in the
  // container's order (the order in which the blocks joined it, which is their child order:
  // blocks are only ever appended and removed). Rebuilt from the children at every
  // step-down and kept in step by every block move in between.
  struct CellEntry {
    BlockScript* block;
    uint64_t order;
  };
  using CellIndex = std::unordered_map<uint64_t, std::vector<CellEntry>>;
  static uint64_t CellKey(int64_t x, int64_t y);
  static void Insert(CellIndex& index, uint64_t key, CellEntry entry);
  static void Erase(CellIndex& index, uint64_t key, const BlockScript* block);
  void RebuildCellIndex();
  CellIndex cells_;
  CellIndex bigCentres_;
  uint64_t nextOrder_ = 0;
};

/// Template name of a block type ("BLOCK_SQUARE" for values outside the enumeration).
const char* BlockTemplateName(BlockType type);

}  // namespace game
