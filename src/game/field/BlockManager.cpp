// The block container: creation from templates, cell lookup, the win count, the step-down of
// every block with the bottom-line warning, life colours, the red/green light and the fly-off.
#include "game/field/BlockManager.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <utility>

#include "app/SpritePool.h"
#include "app/TemplatePool.h"
#include "audio/SFXManager.h"
#include "engine/colliders/Collider.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/core/WorldLocal.h"
#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "game/field/GameController.h"
#include "profile/GameData.h"

namespace game {
namespace {

constexpr float kDangerEcho = 0.9f;  // the warning sound plays again after this (real seconds)

// Indexed by the numeric value of BlockType in BlockTemplateName, so the names must stand in the
// order of the enumeration. The assertion below compares only the number of entries; two swapped
// names would still compile and create the wrong blocks.
const char* const kTemplateNames[] = {
    "BLOCK_SQUARE",      "BLOCK_CIRCLE",      "BLOCK_LASER_V",     "BLOCK_LASER_H",
    "BLOCK_LASER_VH",    "BLOCK_LASER_X",     "BLOCK_TRIANGLE_UL", "BLOCK_TRIANGLE_UR",
    "BLOCK_TRIANGLE_DL", "BLOCK_TRIANGLE_DR", "BLOCK_TOGGLE_ON",   "BLOCK_TOGGLE_OFF",
    "BLOCK_BOMB",        "BLOCK_ITEM_COIN",   "BLOCK_ITEM_SHOCK",  "BLOCK_IRON",
    "BLOCK_FIXED",       "BLOCK_SKILL",       "BLOCK_BINDH",       "BLOCK_BINDV",
    "BLOCK_DYNAMITE",    "BLOCK_EYE_ON",      "BLOCK_EYE_OFF",     "BLOCK_LIGHT",
};
static_assert(std::size(kTemplateNames) == kBlockTypeCount, "one template per block kind");

// Searches depth first, testing a node before its children. A destroyed node with the right name
// is passed over, but the search still goes through its children. The comparison is exact, and the
// first match wins.
engine::Node* FindByName(engine::Node& n, const std::string& name) {
  if (n.Name() == name && !n.IsDestroyed()) return &n;
  for (size_t i = 0; i < n.ChildCount(); ++i)
    if (engine::Node* f = FindByName(*n.Child(i), name)) return f;
  return nullptr;
}

constexpr engine::Color Rgb(int r, int g, int b) {
  return engine::Color{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

}  // namespace

const char* BlockTemplateName(BlockType type) {
  int v = static_cast<int>(type);
  return (v >= 0 && v < kBlockTypeCount) ? kTemplateNames[v] : kTemplateNames[0];
}

const std::map<BlockColorIndex, engine::Color>& BlockManager::ColourBlindColors() {
  static const std::map<BlockColorIndex, engine::Color> colors = {
      {BlockColorIndex::VeryHigh, Rgb(68, 1, 84)},   {BlockColorIndex::High, Rgb(59, 82, 139)},
      {BlockColorIndex::Average, Rgb(33, 145, 140)}, {BlockColorIndex::Low, Rgb(94, 201, 98)},
      {BlockColorIndex::VeryLow, Rgb(253, 231, 37)},
  };
  return colors;
}

// Both tables hold the same five indices, so code that looks up a step works with either. They are
// function-local statics, so the returned reference stays valid after a switch of palette.
const std::map<BlockColorIndex, engine::Color>& BlockManager::Palette() const {
  return colourBlind ? ColourBlindColors() : BlockColors();
}

void BlockManager::SetColourBlind(bool on) {
  colourBlind = on;
  BlocksColorChange();
}

const std::map<BlockColorIndex, engine::Color>& BlockManager::BlockColors() {
  static const std::map<BlockColorIndex, engine::Color> colors = {
      {BlockColorIndex::VeryHigh, Rgb(212, 34, 38)}, {BlockColorIndex::High, Rgb(255, 145, 48)},
      {BlockColorIndex::Average, Rgb(108, 207, 55)}, {BlockColorIndex::Low, Rgb(247, 226, 39)},
      {BlockColorIndex::VeryLow, Rgb(69, 171, 255)},
  };
  return colors;
}

void BlockManager::OnCreate() {
  SceneInstance::OnCreate();
  FindWarningLine();
  // Without a live profile the flag keeps its present value. It is set directly, not through
  // SetColourBlind, so nothing is repainted here.
  if (profile::GameData* profile = profile::GameData::Live())
    colourBlind = profile->IsColorBlindOn();
}

void BlockManager::FindWarningLine() {
  engine::World* w = GetWorld();
  // A line already found is kept. When neither root has one, the handle stays empty and the next
  // SetWarning searches again.
  if (!w || warningLine) return;
  engine::Node* n = FindByName(w->SceneRoot(), "WarningLine");
  if (!n) n = FindByName(w->PersistentRoot(), "WarningLine");
  warningLine.Reset(n);
}

BlockScript* BlockManager::CreateBlock(int life, int x, int y, BlockType type, int bindCode) {
  const engine::Node* templ = app::TemplatePool::Instance().Get(BlockTemplateName(type));
  if (!templ) return nullptr;
  engine::Node* node = engine::Instantiate(*templ, GetNode());
  BlockScript* block = node->GetComponent<BlockScript>();
  if (!block) {
    // Without a BlockScript the node is of no use as a block, so it is removed at once instead of
    // staying in the container as a stray child.
    node->DestroyImmediate();
    return nullptr;
  }
  // The kind is read from the new block's own component; the type argument only picks the
  // template.
  if (block->blockType == BlockType::LightBlock) SetLightBlock(block);
  block->Init(life, x, y, bindCode);
  return block;
}

void BlockManager::SetLightBlock(BlockScript* block) {
  useRedLight = true;
  lightBlock.Reset(block);
  // Cleared before the lookup, so that a block without an "Image_Type" child does not leave Update
  // repainting the image of the former light block.
  lightBlockSprite.Reset();
  if (!block) return;
  if (engine::Node* n = block->GetNode()->Find("Image_Type"))
    lightBlockSprite.Reset(n->GetComponent<engine::Image>());
}

BlockScript* BlockManager::GetChildScript(int i) const {
  engine::Node* c = GetNode()->Child(static_cast<size_t>(i));
  return c ? c->GetComponent<BlockScript>() : nullptr;
}

int BlockManager::ChildCount() const {
  return static_cast<int>(GetNode()->ChildCount());
}

uint64_t BlockManager::CellKey(int64_t x, int64_t y) {
  // The column fills the upper 32 bits and the row the lower 32. Narrowing y to 32 bits keeps a
  // negative row from spreading its sign into the column's half: (2, -1) becomes
  // 0x00000002FFFFFFFF and (-1, 0) becomes 0xFFFFFFFF00000000.
  return (static_cast<uint64_t>(x) << 32) ^ static_cast<uint32_t>(y);
}

void BlockManager::Insert(CellIndex& index, uint64_t key, CellEntry entry) {
  std::vector<CellEntry>& list = index[key];
  // Keeps each list sorted by order, whatever the sequence in which blocks arrive on the cell. A
  // block of order 5 entering a list with orders 3 and 8 goes between them. GetBlockByPos relies
  // on this when it reads only the front entry.
  auto at = std::upper_bound(list.begin(), list.end(), entry.order,
                             [](uint64_t order, const CellEntry& e) { return order < e.order; });
  list.insert(at, entry);
}

void BlockManager::Erase(CellIndex& index, uint64_t key, const BlockScript* block) {
  auto it = index.find(key);
  if (it == index.end()) return;
  std::erase_if(it->second, [&](const CellEntry& e) { return e.block == block; });
  // An empty list is dropped with its key; Validate reports one that is left behind.
  if (it->second.empty()) index.erase(it);
}

void BlockManager::FileBlock(BlockScript& b) {
  if (b.filed_) {
    // By now xPos and yPos may already hold the new cell, so the old entries are found through the
    // cell recorded at the last filing. A block going from (2, 5) to (2, 4) is erased under (2, 5)
    // and inserted under (2, 4) with its fileOrder_ unchanged, because a move does not alter its
    // place among the children.
    if (b.filedX_ == b.xPos && b.filedY_ == b.yPos) return;
    Erase(cells_, CellKey(b.filedX_, b.filedY_), &b);
    if (b.filedBig_) Erase(bigCentres_, CellKey(b.filedX_, b.filedY_), &b);
  } else {
    b.fileOrder_ = nextOrder_++;  // a new child comes last
  }
  b.filed_ = true;
  b.filedIn_.Reset(this);
  b.filedBig_ = b.IsBigBlock();
  b.filedX_ = b.xPos;
  b.filedY_ = b.yPos;
  Insert(cells_, CellKey(b.xPos, b.yPos), {&b, b.fileOrder_});
  if (b.filedBig_) Insert(bigCentres_, CellKey(b.xPos, b.yPos), {&b, b.fileOrder_});
}

void BlockManager::UnfileBlock(BlockScript& b) {
  // A block filed in another container, or in none, is left alone, so a repeated call does no
  // harm.
  if (!b.filed_ || b.filedIn_.Get() != this) return;
  Erase(cells_, CellKey(b.filedX_, b.filedY_), &b);
  if (b.filedBig_) Erase(bigCentres_, CellKey(b.filedX_, b.filedY_), &b);
  b.filed_ = false;
  b.filedIn_.Reset();
}

void BlockManager::RebuildCellIndex() {
  cells_.clear();
  bigCentres_.clear();
  // Numbering starts again from zero and follows the child order. Clearing filed_ on each block
  // makes FileBlock treat it as new and give it a fresh number, instead of returning early because
  // its cell is unchanged.
  nextOrder_ = 0;
  for (int i = 0; i < ChildCount(); ++i) {
    if (BlockScript* b = GetChildScript(i)) {
      b->filed_ = false;
      FileBlock(*b);
    }
  }
}

std::vector<BlockScript*> BlockManager::BlocksOnCell(int x, int y) const {
  std::vector<BlockScript*> out;
  if (auto it = cells_.find(CellKey(x, y)); it != cells_.end())
    for (const CellEntry& e : it->second) out.push_back(e.block);
  return out;
}

BlockScript* BlockManager::GetBlockByPos(int x, int y) const {
  // The first in the container's order among the blocks on the cell and the big blocks
  // centred next to it.
  const CellEntry* first = nullptr;
  // Each list is sorted, so its front entry is the only candidate it can offer. A big block may be
  // met in both indexes, but with the same order, so the second meeting changes nothing.
  auto consider = [&](const CellIndex& index, int64_t cx, int64_t cy) {
    auto it = index.find(CellKey(cx, cy));
    if (it == index.end() || it->second.empty()) return;
    const CellEntry& e = it->second.front();
    if (!first || e.order < first->order) first = &e;
  };
  consider(cells_, x, y);
  // A big block reaches one cell from its centre, so a centre covering (x, y) lies at most one
  // step away. One centred on (3, 4) covers columns 2 to 4 and rows 3 to 5; a query for (4, 5)
  // finds it at dx = -1, dy = -1.
  for (int64_t dx = -1; dx <= 1; ++dx)
    for (int64_t dy = -1; dy <= 1; ++dy) consider(bigCentres_, x + dx, y + dy);
  return first ? first->block : nullptr;
}

int BlockManager::CountBlock() const {
  int n = 0;
  for (int i = 0; i < ChildCount(); ++i)
    if (BlockScript* b = GetChildScript(i); b && b->GetIsAlive() && !b->IsUnbreakable()) ++n;
  return n;
}

void BlockManager::CheckEnd() {
  // An empty container counts as zero, and so does one with only unbreakable blocks left; both end
  // the stage.
  if (CountBlock() != 0) return;
  if (GameController* gc = GameController::instance()) gc->EndMove(true);
}

void BlockManager::MoveBlocks(int x, int y, bool force) {
  // Done before any block moves, so that cell lookups made during the step start from an index
  // that matches the children.
  RebuildCellIndex();
  for (int i = 0; i < ChildCount(); ++i)
    if (BlockScript* b = GetChildScript(i)) b->UncheckBind();

  bool oneAboveLine = false, onLine = false;
  // The former value is put back after the loop, so a step-down announced by the caller through
  // SetSteppingDown stays in force.
  const bool wasSteppingDown = steppingDown_;
  steppingDown_ = !force;
  // Pushes may destroy blocks on the way; the count is read again each time.
  for (int i = 0; i < ChildCount(); ++i) {
    BlockScript* b = GetChildScript(i);
    if (!b) continue;
    // The old row is kept because SetPos may change yPos, and the removal test below asks where
    // the block stood before this step.
    const int ox = b->xPos, oy = b->yPos;
    b->SetPos(ox + x, oy + y, force);
    // An iron or skill block left on the bottom line goes at the next step-down.
    if (b->IsUnbreakable() && oy == BLOCK_BORDER_LINE && y != 0) {
      b->isAlive = false;
      b->GetNode()->Destroy();
    }
    // A big block is judged by its lowest row, which is one below its centre: centred on
    // BLOCK_BORDER_LINE + 1, it already touches the bottom line.
    const int line = b->IsBigBlock() ? BLOCK_BORDER_LINE + 1 : BLOCK_BORDER_LINE;
    if (b->GetIsAlive() && !b->IsUnbreakable()) {
      if (b->yPos == line + 1) oneAboveLine = true;
      if (b->yPos == line) onLine = true;
    }
  }
  steppingDown_ = wasSteppingDown;

  // The warning means one more step to go. As soon as any breakable block is on the line itself
  // the warning is off, even if others are one row above.
  SetWarning(oneAboveLine && !onLine);
  BlocksColorChange();

  // Bindings are checked only after all blocks have moved, since halfway through the step
  // neighbours would be on mismatched rows. Each block starts with its own empty list, so no visit
  // recorded for one carries over to the next.
  for (int i = 0; i < ChildCount(); ++i) {
    if (BlockScript* b = GetChildScript(i)) {
      std::vector<BlockScript*> checked;
      b->BindCheck(checked);
    }
  }
}

void BlockManager::SetWarning(bool warning) {
  FindWarningLine();
  // Only the children are switched, not the line node itself. Without a line the flag and the
  // sound still work.
  if (engine::Node* line = warningLine.Get())
    for (size_t i = 0; i < line->ChildCount(); ++i) line->Child(i)->SetActive(warning);
  warningOn_ = warning;
  // Every call with true plays the sound and starts an echo, also when the warning was already on.
  if (!warning) return;
  audio::SFXManager::Instance().PlayEffect("Danger");
  StartSequence(DangerEcho());
}

engine::Sequence BlockManager::DangerEcho() {
  co_await engine::WaitRealSeconds(kDangerEcho);
  audio::SFXManager::Instance().PlayEffect("Danger");
}

void BlockManager::BlocksColorChange() {
  // The maximum is complete before the first ChangeColor call, so no block is painted against a
  // partial value. Only colour-graded blocks up to row 5 count: with 40 lives on row 3 and 90 on
  // row 7 the result is 40. It stays 0 if none qualifies.
  maxBlockLife = 0;
  for (int i = 0; i < ChildCount(); ++i) {
    BlockScript* b = GetChildScript(i);
    if (b && IsColourGradedType(b->blockType) && b->yPos <= 5)
      maxBlockLife = std::max(maxBlockLife, b->curLife);
  }
  for (int i = 0; i < ChildCount(); ++i)
    if (BlockScript* b = GetChildScript(i)) b->ChangeColor();
}

bool BlockManager::IsBigBlock(const BlockScript* block) {
  return block && block->IsBigBlock();
}

void BlockManager::EndMove() {
  for (int i = 0; i < ChildCount(); ++i)
    if (BlockScript* b = GetChildScript(i)) b->EndMove();
}

void BlockManager::DeleteAllBlock() {
  for (int i = 0; i < ChildCount(); ++i) {
    if (BlockScript* b = GetChildScript(i)) {
      // The flag is cleared at once because the destroyed node can remain among the children for
      // the rest of the frame, where code that tests for live blocks must pass over it.
      b->isAlive = false;
      b->GetNode()->Destroy();
    }
  }
}

void BlockManager::DeleteBlockByPos(int x, int y) {
  for (int i = 0; i < ChildCount(); ++i) {
    BlockScript* b = GetChildScript(i);
    // Compares the block's own cell, so a big block goes only when its centre is named, unlike in
    // GetBlockByPos. The loop runs on after a match and removes every block on the cell.
    if (b && b->xPos == x && b->yPos == y) {
      b->isAlive = false;
      b->GetNode()->Destroy();
    }
  }
}

void BlockManager::Update() {
  if (!useRedLight || !lightBlock) return;
  // The light keeps its own pace, also while the game is paused or slowed.
  lightToggleTime += GetWorld()->UnscaledDeltaTime() * GetWorld()->Rng().Range(0.9f, 1.2f);
  const char* sprite = nullptr;
  // The time added each frame is scaled by a random factor from 0.9 to 1.2, so phases vary: green
  // lasts roughly 4.2 to 5.6 real seconds and red roughly 1.7 to 2.2, plus up to a frame.
  if (isGreenLight && lightToggleTime >= GREEN_LIGHT_DELAY) {
    isGreenLight = false;
    sprite = "BLOCK_REDLIGHT";
  } else if (!isGreenLight && lightToggleTime >= RED_LIGHT_DELAY) {
    isGreenLight = true;
    sprite = "BLOCK_GREENLIGHT";
  }
  if (!sprite) return;
  // Any overshoot is dropped, so each phase counts from zero. The colour has already changed by
  // this point, whether or not there is an image to show it.
  lightToggleTime = 0;
  if (engine::Image* img = lightBlockSprite.Get()) img->sprite = app::SpritePool::Get(sprite);
}

bool BlockManager::Validate(std::string* problem) const {
  auto fail = [&](std::string why) {
    if (problem) *problem = std::move(why);
    return false;
  };
  // The cell index holds every block of the container once, under its cell, in order.
  size_t filed = 0, filedBig = 0;
  uint64_t lastOrder = 0;
  for (int i = 0; i < ChildCount(); ++i) {
    const BlockScript* b = GetChildScript(i);
    if (!b) continue;
    const std::string which = std::string(BlockTypeName(b->blockType)) + " at (" +
                              std::to_string(b->xPos) + ", " + std::to_string(b->yPos) + ")";
    if (!b->filed_ || b->filedX_ != b->xPos || b->filedY_ != b->yPos ||
        b->filedBig_ != b->IsBigBlock())
      return fail(which + " is not filed under its cell");
    // The first block is exempt: its order may be 0, which would fail against the initial
    // lastOrder of 0.
    if (filed > 0 && b->fileOrder_ <= lastOrder)
      return fail(which + " is filed out of the container's order");
    lastOrder = b->fileOrder_;
    for (const CellIndex* index : {&cells_, &bigCentres_}) {
      if (index == &bigCentres_ && !b->filedBig_) continue;
      auto it = index->find(CellKey(b->xPos, b->yPos));
      if (it == index->end() ||
          std::count_if(it->second.begin(), it->second.end(), [&](const CellEntry& e) {
            return e.block == b && e.order == b->fileOrder_;
          }) != 1)
        return fail(which + " is missing from the cell index");
    }
    ++filed;
    filedBig += b->filedBig_;
  }
  // Counts all entries of an index. SIZE_MAX stands for an empty or unsorted list and cannot equal
  // a real count. Since each block was found exactly once above, equal totals prove that no stray
  // entries remain.
  auto entries = [](const CellIndex& index) {
    size_t n = 0;
    for (const auto& [key, list] : index) {
      n += list.size();
      if (list.empty() || !std::is_sorted(list.begin(), list.end(),
                                          [](auto& a, auto& c) { return a.order < c.order; }))
        return SIZE_MAX;
    }
    return n;
  };
  if (entries(cells_) != filed || entries(bigCentres_) != filedBig)
    return fail("the cell index holds blocks that are not in the container");

  std::set<std::pair<int, int>> taken;
  for (int i = 0; i < ChildCount(); ++i) {
    const BlockScript* b = GetChildScript(i);
    // Blocks that are dead or being destroyed must still be indexed, but they no longer claim a
    // cell, so a live block may share theirs.
    if (!b || !b->GetIsAlive() || b->GetNode()->IsDestroyed()) continue;
    const std::string at = std::string(BlockTypeName(b->blockType)) + " at (" +
                           std::to_string(b->xPos) + ", " + std::to_string(b->yPos) + ")";
    const int reach = b->IsBigBlock() ? 1 : 0;
    for (int dx = -reach; dx <= reach; ++dx)
      for (int dy = -reach; dy <= reach; ++dy)
        if (!taken.insert({b->xPos + dx, b->yPos + dy}).second)
          return fail(at + " shares the cell (" + std::to_string(b->xPos + dx) + ", " +
                      std::to_string(b->yPos + dy) + ")");
    if (b->xPos < -5 || b->xPos > 5) return fail(at + " is outside the columns");
    // A block in motion or flying off is legitimately away from its cell, so the drawing and
    // collider tests apply only to settled ones.
    if (b->GetIsMove() || b->isEnd) continue;
    // A settled block sits on its cell; above the ceiling it cannot be hit.
    engine::Vec3 p = b->GetNode()->LocalPosition();
    // The comparison is exact, with no tolerance: a settled block must have been placed at its
    // cell times BLOCK_SIZE plus its bind offset, not merely have drifted close to it.
    if (p.x != b->bindHPos + static_cast<float>(BLOCK_SIZE * b->xPos) ||
        p.y != b->bindVPos + static_cast<float>(BLOCK_SIZE * b->yPos))
      return fail(at + " is not drawn on its cell");
    if (const auto* c = b->GetNode()->GetComponent<engine::Collider>();
        c && c->Enabled() != b->InBallReach())
      return fail(at + " has its collider " + (c->Enabled() ? "on" : "off"));
  }
  return true;
}

}  // namespace game
