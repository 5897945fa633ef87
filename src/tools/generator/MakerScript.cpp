/*
 * Fills the field with blocks and items at random, cell by cell, and can then list the result as
 * stage records. Each cell starts from the default chance tables; rules about its neighbours, its
 * position and the level multiply weights or take kinds out, and a weighted draw picks from what
 * is left. Right of the centre a cell may copy its twin on the left instead. The rules read blocks
 * and items already placed, so the bottom-up, left-to-right order of the cells is part of the
 * algorithm, as is the state shared between steps: the current cell, tables, row life and
 * collected neighbours.
 */
#include "tools/generator/MakerScript.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/math/Rounding.h"
#include "game/field/BlockManager.h"
#include "game/field/BlockScript.h"
#include "game/items/ItemManager.h"
#include "game/items/ItemScript.h"

namespace generator {

using game::BlockType;
using game::ItemType;

namespace {

constexpr int kFirstRow = -4;
constexpr int kLastRow = 18;
constexpr int kSkippedRow = 6;  // the buffer row between the field and the waiting area
// The columns must stay symmetric around 0, because CheckMirror finds the twin of a cell at -curX.
constexpr int kMinColumn = -5;
constexpr int kMaxColumn = 5;

// Square-shaped kinds that NoSquare takes out, and that a spring to the left forbids.
const std::vector<BlockType> kNoSquare = {
    BlockType::Square,   BlockType::Bomb,    BlockType::Fixed,  BlockType::LaserH,
    BlockType::LaserV,   BlockType::LaserVH, BlockType::LaserX, BlockType::ToggleOff,
    BlockType::ToggleOn, BlockType::BindH,   BlockType::BindV,
};

// A factor of 0 removes the entry instead of leaving a weight of 0. A kind once removed stays out
// for the cell, since later factors do not find it, and an emptied table tells GetBlockType that
// nothing may be placed. Other factors add up with rounding at each step: 100 times 1.5 is 150,
// and times 1.2 then 180.
template <class Kind>
void Multiply(ChanceTable<Kind>& table, Kind kind, double v) {
  auto it = std::find_if(table.begin(), table.end(), [&](auto& e) { return e.first == kind; });
  if (it == table.end()) return;
  if (v == 0) {
    table.erase(it);
    return;
  }
  it->second.Weight = engine::RoundToInt(static_cast<double>(it->second.Weight) * v);
}

template <class Kind>
int WeightOf(const ChanceTable<Kind>& table, Kind kind) {
  for (const auto& e : table)
    if (e.first == kind) return e.second.Weight;
  // -1 tells a kind that was taken out from one that is listed with weight 0.
  return -1;
}

// The stage rule: kinds below their level go, kinds on their way in ramp up.
template <class Kind>
void GateByLevel(ChanceTable<Kind>& table, int level) {
  for (size_t i = 0; i < table.size();) {
    // With minStage 20, maxStage 100 and Weight 25, level 52 gives 25 * 32 / 80 = 10. At level 20
    // the weight is 0: the kind stays in the table but cannot be drawn. The divisor is never 0,
    // because this point is reached only with minStage <= level < maxStage.
    ChanceMinMax& c = table[i].second;
    if (level < c.minStage) {
      table.erase(table.begin() + static_cast<std::ptrdiff_t>(i));
      // The next entry has moved into this index, so it is not advanced.
      continue;
    }
    if (level < c.maxStage)
      c.Weight = engine::RoundToInt(
          static_cast<double>(c.Weight) *
          (static_cast<double>(level - c.minStage) / static_cast<double>(c.maxStage - c.minStage)));
    ++i;
  }
}

// The weighted draw: the first kind whose running sum passes the drawn point.
template <class Kind>
bool Draw(const ChanceTable<Kind>& table, engine::Random& rng, Kind& out) {
  // With weights 100, 5 and 3 the total is 108: points 0 to 99 give the first kind, 100 to 104 the
  // second and 105 to 107 the third. Negative weights count as 0 in both loops, which must agree.
  // When nothing has weight, `out` is left alone and no random number is used up.
  int total = 0;
  for (const auto& e : table) total += std::max(0, e.second.Weight);
  if (total <= 0) return false;
  const int p = rng.Range(0, total);
  int sum = 0;
  for (const auto& e : table) {
    sum += std::max(0, e.second.Weight);
    if (p < sum) {
      out = e.first;
      return true;
    }
  }
  return false;
}

// Swaps left and right and keeps up and down; kinds other than triangles come back unchanged.
BlockType MirrorOf(BlockType t) {
  switch (t) {
    case BlockType::TriangleUL:
      return BlockType::TriangleUR;
    case BlockType::TriangleUR:
      return BlockType::TriangleUL;
    case BlockType::TriangleDL:
      return BlockType::TriangleDR;
    case BlockType::TriangleDR:
      return BlockType::TriangleDL;
    default:
      return t;
  }
}

bool IsTriangle(BlockType t) {
  return t == BlockType::TriangleUL || t == BlockType::TriangleUR || t == BlockType::TriangleDL ||
         t == BlockType::TriangleDR;
}

}  // namespace

// The order of the entries matters: Draw walks a table from the front, so moving an entry changes
// which kind a given random point picks.
const ChanceTable<BlockType>& MakerScript::DefaultChanceOfBlocks() {
  static const ChanceTable<BlockType> table = {
      {BlockType::Square, {1, 1, 100}},    {BlockType::Circle, {50, 100, 5}},
      {BlockType::Fixed, {30, 60, 5}},     {BlockType::ToggleOn, {30, 60, 5}},
      {BlockType::ToggleOff, {30, 60, 3}}, {BlockType::TriangleUL, {7, 15, 3}},
      {BlockType::TriangleUR, {7, 15, 3}}, {BlockType::TriangleDL, {7, 15, 3}},
      {BlockType::TriangleDR, {7, 15, 3}}, {BlockType::BindH, {20, 100, 25}},
      {BlockType::BindV, {20, 100, 25}},   {BlockType::LaserH, {10, 20, 2}},
      {BlockType::LaserV, {10, 20, 2}},    {BlockType::LaserVH, {50, 100, 1}},
      {BlockType::LaserX, {50, 100, 1}},   {BlockType::Bomb, {50, 100, 1}},
  };
  return table;
}

const ChanceTable<ItemType>& MakerScript::DefaultChanceOfItems() {
  static const ChanceTable<ItemType> table = {
      {ItemType::Ball1, {7, 15, 200}},   {ItemType::Ball2, {15, 30, 50}},
      {ItemType::Ball3, {30, 60, 30}},   {ItemType::Bomb, {50, 100, 4}},
      {ItemType::LaserH, {10, 20, 10}},  {ItemType::LaserV, {10, 20, 10}},
      {ItemType::LaserVH, {50, 100, 2}}, {ItemType::LaserX, {50, 100, 3}},
      {ItemType::SpringU, {15, 30, 3}},  {ItemType::SpringR, {15, 30, 0}},
      {ItemType::SpringL, {15, 30, 0}},  {ItemType::WormholeIn, {200, 500, 1}},
  };
  return table;
}

// A manager set on this script goes before the global one. Both may be absent, so callers test the
// result for null.
game::BlockManager* MakerScript::Blocks() const {
  if (game::BlockManager* b = blockManager.Get()) return b;
  return game::BlockManager::instance();
}

game::ItemManager* MakerScript::Items() const {
  if (game::ItemManager* i = itemManager.Get()) return i;
  return game::ItemManager::instance();
}

// --- table operations -------------------------------------------------------------------

void MakerScript::MultipleChanceToBlocks(BlockType type, double v) {
  Multiply(currentChanceOfBlocks, type, v);
}

void MakerScript::MultipleChanceToBlocks(const std::vector<BlockType>& types, double v) {
  for (BlockType t : types) Multiply(currentChanceOfBlocks, t, v);
}

void MakerScript::MultipleChanceToItems(ItemType type, double v) {
  Multiply(currentChanceOfItems, type, v);
}

void MakerScript::MultipleChanceToItems(const std::vector<ItemType>& types, double v) {
  for (ItemType t : types) Multiply(currentChanceOfItems, t, v);
}

// The chance is compared with a draw from 0 to 100 in CreateBlock. It is not capped here, and once
// it is 0 no later factor raises it again.
void MakerScript::MultipleChanceToCreateBlock(double v) {
  currentChanceOfCreateBlock =
      engine::RoundToInt(static_cast<double>(currentChanceOfCreateBlock) * v);
}

void MakerScript::MultipleChanceToCreateItem(double v) {
  currentChanceOfCreateItem =
      engine::RoundToInt(static_cast<double>(currentChanceOfCreateItem) * v);
}

// The empty table matters more than the zero chance: GetBlockType then returns false and
// GenerateCell leaves the cell without an item as well.
void MakerScript::NoBlock() {
  currentChanceOfCreateBlock = 0;
  currentChanceOfBlocks.clear();
}

void MakerScript::NoSquare() {
  MultipleChanceToBlocks(kNoSquare, 0);
}

// Names the same kinds as kNoSquare; a new square-shaped kind has to be added to both.
bool MakerScript::GetIsSquare(BlockType t) {
  switch (t) {
    case BlockType::Square:
    case BlockType::LaserV:
    case BlockType::LaserH:
    case BlockType::LaserVH:
    case BlockType::LaserX:
    case BlockType::ToggleOn:
    case BlockType::ToggleOff:
    case BlockType::Bomb:
    case BlockType::Fixed:
    case BlockType::BindH:
    case BlockType::BindV:
      return true;
    default:
      return false;
  }
}

int MakerScript::BlockWeight(BlockType type) const {
  return WeightOf(currentChanceOfBlocks, type);
}

int MakerScript::ItemWeight(ItemType type) const {
  return WeightOf(currentChanceOfItems, type);
}

// --- the whole layout -------------------------------------------------------------------

void MakerScript::StartGenerate() {
  engine::World* world = GetWorld();
  if (!world) return;
  engine::World::Scope scope(*world);
  engine::Random& rng = world->Rng();
  // The density factor of the level. Every cell resets its chances to the defaults before
  // it rolls, so the factor never reaches a cell; it is kept as the generator has it.
  currentChanceOfCreateBlock = defaultChanceOfCreateBlock;
  MultipleChanceToCreateBlock(std::min(stageLevel * 0.025, 0.5) + 0.5);
  wormholeCreated = false;
  for (engine::Component* c : std::initializer_list<engine::Component*>{Blocks(), Items()}) {
    if (!c) continue;
    // Old children are destroyed at once, last one first, because the new layout is steered by
    // lookups of what already stands in the managers.
    engine::Node* n = c->GetNode();
    while (n->ChildCount() > 0) n->Child(n->ChildCount() - 1)->DestroyImmediate();
  }
  // Rows go upward and columns rightward, so the left neighbour, the row below and the mirror twin
  // are settled before a cell asks about them.
  for (curY = kFirstRow; curY <= kLastRow; ++curY) {
    if (curY == kSkippedRow) continue;
    const double a = stageLevel;
    // One life is drawn for the whole row. At stageLevel 100 this part lies between 27 and 34;
    // with lifeAmplify 40 the second part lies between 6 and 16, so the row's blocks start with 33
    // to 50.
    const int l1 = std::max(
        10, engine::RoundToInt(static_cast<double>(rng.Range(static_cast<float>(a * 0.07),
                                                             static_cast<float>(a * 0.14))) +
                               20.0));
    const double b = lifeAmplify * 0.15;
    const int l2 =
        static_cast<int>(std::trunc(rng.Range(static_cast<float>(b), static_cast<float>(b + 10))));
    currentLife = l1 + l2;
    for (curX = kMinColumn; curX <= kMaxColumn; ++curX) GenerateCell();
  }
}

// The rules change the current tables in place, so without this reset the factors and removals of
// one cell would carry over to the next.
void MakerScript::ResetCell() {
  currentChanceOfBlocks = defaultChanceOfBlocks;
  currentChanceOfItems = defaultChanceOfItems;
  currentChanceOfCreateBlock = defaultChanceOfCreateBlock;
  currentChanceOfCreateItem = defaultChanceOfCreateItem;
}

void MakerScript::GenerateCell() {
  ResetCell();
  // 0 means the cell follows the normal rules, 1 that a copy of the twin was placed, and 2 that
  // the twin's cell holds no block, so this one gets none either and only an item is tried.
  const int m = CheckMirror();
  if (m == 1) return;
  CollectAround();
  // The collected cells include this one; an entry at offset 0, 0 means it is already occupied.
  if (around.count({0, 0})) return;
  if (m == 0) {
    if (!GetBlockType()) return;
    // True means the cell is taken. After a failed block roll it is false, and the free cell gets
    // its chance at an item.
    if (CreateBlock()) return;
  }
  if (GetItemType()) CreateItem();
}

int MakerScript::CheckMirror() {
  if (stageLevel >= 200 || curX <= 0) return 0;
  const int r = GetWorld()->Rng().Range(0, 100);
  // At level 120 the limit is 90: a draw of 30 goes on to the twin, a draw of 95 does not. Below
  // level 100 the limit is above 100, so no draw reaches it and every cell right of the centre
  // looks to its twin.
  if (150 - stageLevel * 0.5 <= r) return 0;
  game::BlockManager* blocks = Blocks();
  game::BlockScript* twin = blocks ? blocks->GetBlockByPos(-curX, curY) : nullptr;
  if (!twin) return 2;
  // An item already standing here goes before the copy; the result 0 leads GenerateCell to
  // CollectAround, where the occupied cell ends the work.
  if (game::ItemManager* items = Items(); items && items->GetItemByPos(curX, curY)) return 0;
  const BlockType type = twin->blockType;
  const int life = twin->GetCurLife();
  if (IsTriangle(type)) {
    blocks->CreateBlock(life, curX, curY, MirrorOf(type), -1);
    return 1;
  }
  // A copied bound block joins the copied group beside it (a BindH the one to its left, a
  // BindV the one below) with the twin's life: its twin's group shares one life.
  if (type == BlockType::BindH || type == BlockType::BindV) SetGroupLife(type, life);
  blocks->CreateBlock(life, curX, curY, type, twin->GetBindCode());
  return 1;
}

void MakerScript::CollectAround() {
  around.clear();
  game::BlockManager* blocks = Blocks();
  game::ItemManager* items = Items();
  // Only this row and the one below are looked at, since the rows above are filled later.
  for (int dy = -1; dy <= 0; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      Neighbour n;
      if (blocks) n.block = blocks->GetBlockByPos(curX + dx, curY + dy);
      if (items) n.item = items->GetItemByPos(curX + dx, curY + dy);
      // Empty cells get no entry, so a stored neighbour has a block or an item. The rules rely on
      // this: once they see no block, they read the item without testing it.
      if (n.block || n.item) around[{dx, dy}] = n;
    }
}

// Null means the cell is empty. The pointer is good only until the next CollectAround, which
// clears the map.
const MakerScript::Neighbour* MakerScript::At(int dx, int dy) const {
  auto it = around.find({dx, dy});
  return it == around.end() ? nullptr : &it->second;
}

// --- block rules ------------------------------------------------------------------------

bool MakerScript::GetBlockType() {
  if (game::BlockManager* blocks = Blocks(); blocks && blocks->GetBlockByPos(curX, curY))
    return false;
  CheckLeft();
  CheckLeftDown();
  CheckDown();
  CheckRightDown();
  CheckX();
  CheckY();
  CheckStage();
  return !currentChanceOfBlocks.empty();
}

void MakerScript::CheckLeft() {
  const Neighbour* n = At(-1, 0);
  if (!n) {
    // Nothing can stand left of the first column, so this favours squares along the wall: a weight
    // of 100 becomes 500.
    if (curX == kMinColumn) MultipleChanceToBlocks(BlockType::Square, 5);
    MultipleChanceToBlocks(BlockType::TriangleUR, 1.5);
    MultipleChanceToBlocks(BlockType::TriangleDR, 1.5);
    MultipleChanceToBlocks(BlockType::Circle, 1.2);
    return;
  }
  if (n->block) {
    const BlockType t = n->block->blockType;
    MultipleChanceToCreateBlock(1.2);
    // Triangles are matched by side: UL and DL count as flat on the left like the square kinds, UR
    // and DR as sloped there. A flat side is put only against a flat one, so a square on the left
    // rules out UR and DR, while a UL or DL on the left rules out squares, UL and DL.
    if (GetIsSquare(t)) {
      MultipleChanceToBlocks({BlockType::TriangleUR, BlockType::TriangleDR}, 0);
      MultipleChanceToItems(ItemType::SpringL, 0);
    }
    switch (t) {
      case BlockType::Square:
      case BlockType::ToggleOn:
      case BlockType::ToggleOff:
        MultipleChanceToBlocks(BlockType::Square, 1.5);
        break;
      case BlockType::LaserH:
      case BlockType::LaserVH:
      case BlockType::Bomb:
        MultipleChanceToBlocks(BlockType::Square, 1.2);
        break;
      case BlockType::TriangleUL:
      case BlockType::TriangleDL:
        NoSquare();
        MultipleChanceToBlocks({BlockType::TriangleUL, BlockType::TriangleDL}, 0);
        break;
      case BlockType::TriangleUR:
      case BlockType::TriangleDR:
        MultipleChanceToBlocks({BlockType::TriangleUR, BlockType::TriangleDR}, 0);
        break;
      case BlockType::BindH:
        // A weight of 25 becomes 625 before the level ramp, so a horizontal group that has begun
        // tends to go on.
        MultipleChanceToBlocks(BlockType::BindH, 25);
        break;
      case BlockType::Circle:
        NoBlock();
        return;
      default:
        break;
    }
    // Reached for every block on the left other than a circle, which has already returned: a
    // circle is not rolled directly beside a block.
    MultipleChanceToBlocks(BlockType::Circle, 0);
    return;
  }
  switch (n->item->itemType) {
    case ItemType::LaserH:
    case ItemType::LaserVH:
    case ItemType::Bomb:
      MultipleChanceToBlocks(BlockType::Square, 1.2);
      break;
    case ItemType::SpringR:
      MultipleChanceToBlocks(
          {BlockType::Square, BlockType::Bomb, BlockType::Fixed, BlockType::LaserH,
           BlockType::LaserV, BlockType::LaserVH, BlockType::LaserX, BlockType::ToggleOff,
           BlockType::ToggleOn, BlockType::TriangleDL, BlockType::TriangleUL},
          0);
      break;
    default:
      break;
  }
}

void MakerScript::CheckLeftDown() {
  const Neighbour* n = At(-1, -1);
  if (!n) {
    MultipleChanceToBlocks(BlockType::Circle, 1.2);
    return;
  }
  // On a diagonal only Bomb and LaserX count. An item is considered only where no block stands.
  const bool blast =
      (n->block &&
       (n->block->blockType == BlockType::Bomb || n->block->blockType == BlockType::LaserX)) ||
      (!n->block && n->item &&
       (n->item->itemType == ItemType::Bomb || n->item->itemType == ItemType::LaserX));
  if (blast) MultipleChanceToBlocks(BlockType::Square, 1.2);
}

void MakerScript::CheckDown() {
  const Neighbour* n = At(0, -1);
  if (!n) {
    // A cell above a gap is less likely to get a block, which keeps openings going upward.
    MultipleChanceToCreateBlock(0.8);
    MultipleChanceToBlocks(BlockType::TriangleUL, 1.5);
    MultipleChanceToBlocks(BlockType::TriangleUR, 1.5);
    MultipleChanceToBlocks(BlockType::Circle, 1.2);
    return;
  }
  if (n->block) {
    const BlockType t = n->block->blockType;
    // This step and the switch below both apply. With a Fixed underneath, a square weight of 100
    // goes to 120 here and to 180 there; with a Bomb it ends at 144.
    if (GetIsSquare(t)) {
      MultipleChanceToCreateBlock(1.2);
      MultipleChanceToBlocks(BlockType::Square, 1.2);
      MultipleChanceToBlocks({BlockType::TriangleUL, BlockType::TriangleUR}, 0);
    }
    switch (t) {
      case BlockType::LaserV:
      case BlockType::LaserVH:
      case BlockType::Bomb:
        MultipleChanceToBlocks(BlockType::Square, 1.2);
        break;
      case BlockType::TriangleUL:
      case BlockType::TriangleUR:
        MultipleChanceToBlocks({BlockType::TriangleUL, BlockType::TriangleUR}, 0);
        break;
      // The same matching as in CheckLeft, turned upright: DL and DR are sloped on top, so nothing
      // with a flat underside goes on them.
      case BlockType::TriangleDL:
      case BlockType::TriangleDR:
        NoSquare();
        MultipleChanceToBlocks({BlockType::TriangleDL, BlockType::TriangleDR}, 0);
        break;
      case BlockType::Fixed:
        MultipleChanceToBlocks(BlockType::Square, 1.5);
        break;
      case BlockType::BindV:
        MultipleChanceToBlocks(BlockType::BindV, 25);
        break;
      case BlockType::Circle:
        NoBlock();
        return;
      default:
        break;
    }
    MultipleChanceToBlocks(BlockType::Circle, 0);
    return;
  }
  switch (n->item->itemType) {
    case ItemType::LaserH:
    case ItemType::LaserVH:
    case ItemType::Bomb:
      MultipleChanceToBlocks(BlockType::Square, 1.2);
      break;
    default:
      break;
  }
}

void MakerScript::CheckRightDown() {
  const Neighbour* n = At(1, -1);
  if (!n) {
    MultipleChanceToBlocks(BlockType::Circle, 1.2);
    return;
  }
  const bool blast =
      (n->block &&
       (n->block->blockType == BlockType::Bomb || n->block->blockType == BlockType::LaserX)) ||
      (!n->block && n->item &&
       (n->item->itemType == ItemType::Bomb || n->item->itemType == ItemType::LaserX));
  if (blast) MultipleChanceToBlocks(BlockType::Square, 1.2);
}

void MakerScript::CheckX() {
  // The centre column is its own mirror image, and a single triangle there would make the row
  // lopsided.
  if (curX == 0)
    MultipleChanceToBlocks({BlockType::TriangleUL, BlockType::TriangleUR, BlockType::TriangleDL,
                            BlockType::TriangleDR},
                           0);
  // At either wall the triangles whose slope would face the wall are taken out, and circles with
  // them.
  if (curX == kMinColumn)
    MultipleChanceToBlocks({BlockType::Circle, BlockType::TriangleUR, BlockType::TriangleDR}, 0);
  if (curX == kMaxColumn)
    MultipleChanceToBlocks({BlockType::Circle, BlockType::TriangleUL, BlockType::TriangleDL}, 0);
}

void MakerScript::CheckY() {
  if (curY < 7) return;
  // The waiting area stays empty below level 200 and fills from row 7 upward by level 500.
  if (stageLevel < 200 || (stageLevel < 500 && static_cast<double>(curY - 7) / 11.0 >
                                                   static_cast<double>(stageLevel - 200) / 300.0)) {
    SetChanceToCreateBlock(0);
    SetChanceToCreateItem(0);
  }
  MultipleChanceToBlocks(BlockType::Fixed, 0);
  MultipleChanceToItems(ItemType::WormholeIn, 0);
}

// Must run just once per cell: the ramp multiplies the weights it finds, so a second pass would
// apply it twice.
void MakerScript::CheckStage() {
  GateByLevel(currentChanceOfBlocks, stageLevel);
  GateByLevel(currentChanceOfItems, stageLevel);
}

void MakerScript::SetGroupLife(BlockType type, int life) {
  // The group made so far: the same kind from the cell leftward (BindH) or downward (BindV).
  // Each member is set, not only the next one: a group left with two lives would break
  // member by member.
  game::BlockManager* blocks = Blocks();
  if (!blocks) return;
  // Only BindH and BindV may be passed. For another kind both steps would be 0 and the walk below
  // would stay on the same cell.
  const int dx = type == BlockType::BindH ? -1 : 0, dy = type == BlockType::BindV ? -1 : 0;
  // Starts at the neighbour, as the block for this cell is created only after the call, and ends
  // at the first gap or other kind.
  for (int x = curX + dx, y = curY + dy;; x += dx, y += dy) {
    game::BlockScript* b = blocks->GetBlockByPos(x, y);
    if (!b || b->blockType != type) return;
    b->SetCurLife(life, true);
  }
}

// Returns whether the cell is taken, not whether a block was made: an occupied cell also gives
// true, while a failed roll or an empty draw gives false.
bool MakerScript::CreateBlock() {
  game::BlockManager* blocks = Blocks();
  if (!blocks) return false;
  if (blocks->GetBlockByPos(curX, curY)) return true;
  if (game::ItemManager* items = Items(); items && items->GetItemByPos(curX, curY)) return true;
  engine::Random& rng = GetWorld()->Rng();
  if (rng.Range(0, 100) >= currentChanceOfCreateBlock) return false;
  BlockType type = BlockType::Square;
  if (!Draw(currentChanceOfBlocks, rng, type)) return false;
  int life = 0;
  // A bound block joining a group shares its life: 80 % of the group's and of the row's,
  // which the group then takes too.
  if (type == BlockType::BindH || type == BlockType::BindV) {
    const bool h = type == BlockType::BindH;
    const Neighbour* n = At(h ? -1 : 0, h ? 0 : -1);
    if (n && n->block && n->block->blockType == type) {
      // With a group life of 30 and a row life of 40 this is 24 + 32 = 56, and the earlier members
      // are set to 56 as well.
      life = engine::RoundToInt(n->block->GetCurLife() * 0.8 + currentLife * 0.8);
      SetGroupLife(type, life);
    }
  }
  // `life` is still 0 unless the block joined a group, and then the row's life is used.
  blocks->CreateBlock(life > 0 ? life : currentLife, curX, curY, type, 1);
  return true;
}

// --- item rules -------------------------------------------------------------------------

bool MakerScript::GetItemType() {
  // Needed again for cells that CheckMirror answered with 2, which never went through
  // GetBlockType. For the others the repeat changes nothing, as the rule only sets chances to 0
  // and removes kinds.
  CheckY();
  if (wormholeCreated) MultipleChanceToItems(ItemType::WormholeIn, 0);
  for (const auto& [offset, n] : around) {
    if (!n.item) continue;
    if (n.item->itemType != ItemType::Ball1) return false;  // no item beside another
    // Next to a Ball1 only the three ball kinds remain possible.
    MultipleChanceToItems(
        {ItemType::Bomb, ItemType::LaserH, ItemType::LaserV, ItemType::LaserVH, ItemType::LaserX,
         ItemType::SpringU, ItemType::SpringR, ItemType::SpringL, ItemType::WormholeIn},
        0);
  }
  // lifeAmplify also raises the life of the rows, so tougher layouts get items more often and lean
  // toward the later ball kinds. At 50, Ball2 and Ball3 weights of 50 and 30 become 75 and 15;
  // above 65, Ball2 keeps its weight.
  if (lifeAmplify <= 32) {
    MultipleChanceToItems({ItemType::Ball2, ItemType::Ball3}, 0);
  } else if (lifeAmplify <= 65) {
    MultipleChanceToCreateItem(1.5);
    MultipleChanceToItems(ItemType::Ball2, 1.5);
    MultipleChanceToItems(ItemType::Ball3, 0.5);
  } else {
    MultipleChanceToCreateItem(2);
    MultipleChanceToItems(ItemType::Ball1, 0.5);
    MultipleChanceToItems(ItemType::Ball3, 1.5);
  }
  return true;
}

void MakerScript::CreateItem() {
  game::ItemManager* items = Items();
  if (!items) return;
  engine::Random& rng = GetWorld()->Rng();
  if (rng.Range(0, 100) >= currentChanceOfCreateItem) return;
  ItemType type = ItemType::Ball1;
  if (!Draw(currentChanceOfItems, rng, type)) return;
  game::ItemScript* item = items->CreateItem(curX, curY, type, -1);
  if (type == ItemType::WormholeIn) {
    // GetItemType reads this and takes WormholeIn out for the remaining cells, so one run draws it
    // at most once.
    wormholeCreated = true;
    if (item) item->MakeWormholeOut();
  }
}

// --- the layout as a stage file ----------------------------------------------------------

std::vector<game::ObjectData> MakerScript::Records(int maxBall, int maxPoint) const {
  // The two limits come first, then blocks, then items. The managers' current children are read,
  // so changes made after generation are included.
  std::vector<game::ObjectData> out;
  game::ObjectData balls;
  balls.objectType = "MaxBall";
  balls.maxBall = maxBall;
  out.push_back(balls);
  game::ObjectData points;
  points.objectType = "MaxPoint";
  points.maxPoint = maxPoint;
  out.push_back(points);
  if (game::BlockManager* blocks = Blocks())
    for (int i = 0; i < blocks->ChildCount(); ++i) {
      const game::BlockScript* b = blocks->GetChildScript(i);
      // Destroyed nodes and dead blocks can still be among the children and must not reach the
      // stage.
      if (!b || b->GetNode()->IsDestroyed() || !b->GetIsAlive()) continue;
      game::ObjectData d;
      d.objectType = "Block";
      // Kinds are stored as their enum numbers, so renumbering BlockType or ItemType would change
      // the meaning of records already saved.
      d.blockType = static_cast<int>(b->blockType);
      d.life = b->GetCurLife();
      d.xPos = b->xPos;
      d.yPos = b->yPos;
      d.bindCode = b->GetBindCode();
      out.push_back(d);
    }
  if (game::ItemManager* items = Items())
    for (int i = 0; i < items->ChildCount(); ++i) {
      const game::ItemScript* it = items->GetChildScript(i);
      if (!it || it->GetNode()->IsDestroyed()) continue;
      game::ObjectData d;
      d.objectType = "Item";
      d.itemType = static_cast<int>(it->itemType);
      d.xPos = it->xPos;
      d.yPos = it->yPos;
      d.bindCode = it->bindCode;
      out.push_back(d);
    }
  return out;
}

}  // namespace generator
