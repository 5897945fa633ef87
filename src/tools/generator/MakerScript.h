// The stage generator of the Maker scene: fills the scene's block and item containers with a
// layout made cell by cell, row by row, from the bottom of the starting field upward. Every
// cell starts from the default weight tables of block and item kinds, adjusts them by its
// neighbours, its position and the difficulty level, then rolls whether to place a block,
// which kind, and failing that whether to place an item. stageLevel gates which kinds exist
// and how densely; lifeAmplify adds block life and decides which ball items appear. The
// draws come from the world's random generator, so a seed gives the same layout.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/field/FieldTypes.h"
#include "game/field/ObjectData.h"

namespace game {
class BlockManager;
class BlockScript;
class ItemManager;
class ItemScript;
}  // namespace game

namespace generator {

/// How one kind comes in with the level: absent below minStage, ramping in between, its full
/// Weight from maxStage on.
struct ChanceMinMax {
  int minStage = 1;
  int maxStage = 1;
  int Weight = 0;
};

/// A weight table in the order the weighted draw walks it.
template <class Kind>
using ChanceTable = std::vector<std::pair<Kind, ChanceMinMax>>;

/// The generator.
class MakerScript : public engine::Cloneable<MakerScript, engine::Behaviour> {
 public:
  using BlockType = game::BlockType;
  using ItemType = game::ItemType;

  /// The default tables, in their drawing order.
  static const ChanceTable<BlockType>& DefaultChanceOfBlocks();
  static const ChanceTable<ItemType>& DefaultChanceOfItems();

  // --- settings -------------------------------------------------------------------------
  int stageLevel = 1;
  int lifeAmplify = 1;
  int defaultChanceOfCreateBlock = 35;  ///< per cent
  int defaultChanceOfCreateItem = 5;    ///< per cent
  ChanceTable<BlockType> defaultChanceOfBlocks = DefaultChanceOfBlocks();
  ChanceTable<ItemType> defaultChanceOfItems = DefaultChanceOfItems();
  /// The containers it fills (the world's own when not set).
  engine::Handle<game::BlockManager> blockManager;
  engine::Handle<game::ItemManager> itemManager;

  // --- working state --------------------------------------------------------------------
  ChanceTable<BlockType> currentChanceOfBlocks;
  ChanceTable<ItemType> currentChanceOfItems;
  int currentChanceOfCreateBlock = 35;
  int currentChanceOfCreateItem = 5;
  int curX = 0, curY = 0;
  /// What stands around the cell: by offset (dx, dy), the block and the item found there.
  struct Neighbour {
    game::BlockScript* block = nullptr;
    game::ItemScript* item = nullptr;
  };
  std::map<std::pair<int, int>, Neighbour> around;
  bool wormholeCreated = false;
  int currentLife = 0;  ///< life of the blocks of the current row

  const char* TypeName() const override { return "MakerScript"; }

  /// Clears the field and generates a whole layout.
  void StartGenerate();

  // --- table operations (every result rounded half to even) ------------------------------
  void MultipleChanceToBlocks(BlockType type, double v);
  void MultipleChanceToBlocks(const std::vector<BlockType>& types, double v);
  void MultipleChanceToItems(ItemType type, double v);
  void MultipleChanceToItems(const std::vector<ItemType>& types, double v);
  void MultipleChanceToCreateBlock(double v);
  void MultipleChanceToCreateItem(double v);
  void SetChanceToCreateBlock(int v) { currentChanceOfCreateBlock = v; }
  void SetChanceToCreateItem(int v) { currentChanceOfCreateItem = v; }
  /// No block on this cell: create chance 0 and the block table emptied.
  void NoBlock();
  /// Square-shaped kinds out of the table.
  void NoSquare();
  /// Kinds drawn as a full square cell.
  static bool GetIsSquare(BlockType type);
  /// Sets the life of the bound group the cell joins: the blocks of `type` (BindH or BindV)
  /// next to each other from the cell's left (BindH) or lower (BindV) neighbour on.
  void SetGroupLife(BlockType type, int life);

  /// The weight of a kind in the current table, or -1 when it is not there.
  int BlockWeight(BlockType type) const;
  int ItemWeight(ItemType type) const;

  /// The field as stage-file records: the counts first, then every block and item in the
  /// containers' order (what a stage file of this layout holds).
  std::vector<game::ObjectData> Records(int maxBall, int maxPoint) const;

  // --- the steps of one cell (public for the tests) -------------------------------------
  /// Generates the cell (curX, curY).
  void GenerateCell();
  /// 0: generate the cell; 1: it was filled as the mirror of its left-half twin; 2: its twin
  /// is empty, so only an item may go here.
  int CheckMirror();
  /// Fills `around` from the rows curY - 1 and curY, the columns curX - 1 .. curX + 1.
  void CollectAround();
  /// The block rules; false when no block may go on the cell.
  bool GetBlockType();
  /// Rolls and places a block; true when the cell is taken (or was).
  bool CreateBlock();
  /// The item rules; false when no item may go on the cell.
  bool GetItemType();
  /// Rolls and places an item.
  void CreateItem();
  /// Resets the working tables and chances to the defaults.
  void ResetCell();
  /// The block rules one by one, in the order GetBlockType applies them: the neighbours to
  /// the left, left-down, down and right-down, the column, the upper rows, the level.
  void CheckLeft();
  void CheckLeftDown();
  void CheckDown();
  void CheckRightDown();
  void CheckX();
  void CheckY();
  void CheckStage();

 private:
  game::BlockManager* Blocks() const;
  game::ItemManager* Items() const;
  const Neighbour* At(int dx, int dy) const;
};

}  // namespace generator
