// Bound groups: BindH blocks side by side (BindV blocks stacked) with one bind code act as
// one long block. Partners are linked from the neighbour links; the first member (leftmost,
// lowest) draws the whole group; damage is shared; a horizontal group moves only as a whole;
// a vertical group is pulled together where the buffer row would tear it apart.
#include <algorithm>

#include "engine/colliders/Collider.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/BlockManager.h"
#include "game/field/BlockScript.h"

namespace game {
namespace {

constexpr float kHalfCell = BlockManager::BLOCK_SIZE * 0.5f;  // offset per further member
constexpr float kBufferMiddle = BlockManager::BLOCK_SIZE * BlockManager::BLOCK_PROTECT_ZONE;

bool Listed(const std::vector<BlockScript*>& list, const BlockScript* b) {
  return std::find(list.begin(), list.end(), b) != list.end();
}

// Same group: the kind of this block and its code.
bool SameGroup(const BlockScript* a, const BlockScript* b) {
  return b && b->blockType == a->blockType && b->bindCode == a->bindCode;
}

BlockScript* Next(const BlockScript* b, char dir) {
  switch (dir) {
    case 'L':
      return b->bindL.Get();
    case 'R':
      return b->bindR.Get();
    case 'U':
      return b->bindU.Get();
    case 'D':
      return b->bindD.Get();
    default:
      return nullptr;
  }
}

}  // namespace

void BlockScript::LinkPartners(std::vector<BlockScript*>& checkedList) {
  if (blockType == BlockType::BindV && InContainer()) AlignVerticalGroup();

  // Neighbour slot, partner slot here, partner slot there.
  using Slot = engine::Handle<BlockScript> BlockScript::*;
  auto link = [&](Slot neighbour, Slot mine, Slot theirs) {
    BlockScript* n = (this->*neighbour).Get();
    if (!SameGroup(this, n)) return;
    (this->*mine).Reset(n);
    (n->*theirs).Reset(this);
    if (!Listed(checkedList, n)) n->BindCheck(checkedList);
  };
  if (blockType == BlockType::BindH) {
    link(&BlockScript::blockL, &BlockScript::bindL, &BlockScript::bindR);
    link(&BlockScript::blockR, &BlockScript::bindR, &BlockScript::bindL);
    // Alone outside the field build (when partners may still be missing): a plain square.
    if (!bindL && !bindR && !InPrepareGame()) BecomeSquare();
  }
  if (blockType == BlockType::BindV) {
    link(&BlockScript::blockD, &BlockScript::bindD, &BlockScript::bindU);
    link(&BlockScript::blockU, &BlockScript::bindU, &BlockScript::bindD);
    if (!bindD && !bindU && !InPrepareGame()) BecomeSquare();
  }
}

void BlockScript::AlignVerticalGroup() {
  // Crossing the buffer row moves the lower members one row further than the upper ones.
  if (BlockScript* up = bindU.Get(); up && up->yPos != yPos + 1) {
    up->PlaceAt(up->xPos, yPos + 1);
    up->movePos = true;
    SetColliderOn(InBallReach());
  }
  if (BlockScript* down = bindD.Get(); down && down->yPos != yPos - 1) {
    PlaceAt(xPos, down->yPos + 1);
    movePos = true;
    SetColliderOn(InBallReach());
  }
}

void BlockScript::BecomeSquare() {
  blockType = BlockType::Square;
  // A square has no kind symbol.
  if (engine::Image* img = typeImage.Get()) {
    img->sprite.clear();
    img->size = {0, 0};
  }
  // A first member left alone drops the group's layout: its body, collider, sparkle and life
  // text go back onto its own cell (it is already sliding there: its offsets were worked out
  // anew, as nothing, when it was moved).
  bindHPos = bindVPos = 0;
  if (engine::Image* body = blockImage.Get()) body->size = bodySize_;
  if (auto* c = GetNode()->GetComponent<engine::Collider>(); c && !(c->offset == engine::Vec2{})) {
    c->offset = {};
    c->Refresh();
  }
  if (engine::Node* p = shockParticle.Get()) p->SetLocalPosition(0, 0);
  if (engine::Text* t = lifeText.Get()) t->GetNode()->SetLocalPosition(0, 0);
}

void BlockScript::LayOutBindGroup() {
  if (blockType == BlockType::BindH && !bindL)
    bindHPos = static_cast<float>(GetBindHCount(bindR.Get(), 0)) * kHalfCell;
  if (blockType == BlockType::BindV && !bindD)
    bindVPos = static_cast<float>(GetBindVCount(bindU.Get(), 0)) * kHalfCell;
  if (bindHPos <= 0 && bindVPos <= 0) return;
  // The node sits at the group's centre; the image spans the group; the collider and the
  // sparkle stay on the member's own cell.
  if (engine::Image* body = blockImage.Get())
    body->size = {bodySize_.x + 2 * bindHPos, bodySize_.y + 2 * bindVPos};
  const engine::Vec2 back{-bindHPos, -bindVPos};
  if (auto* c = GetNode()->GetComponent<engine::Collider>(); c && !(c->offset == back)) {
    c->offset = back;
    c->Refresh();
  }
  if (engine::Node* p = shockParticle.Get()) p->SetLocalPosition(back.x, back.y);
  // The link symbol sits on the seam between the first member and the next.
  if (engine::Image* sym = typeImage.Get()) {
    engine::Vec3 at = sym->GetNode()->LocalPosition();
    if (bindHPos > 0) at.x = kHalfCell - bindHPos;
    if (bindVPos > 0) at.y = kHalfCell - bindVPos;
    sym->GetNode()->SetLocalPosition(at);
  }
}

void BlockScript::PlaceBindLifeText() {
  engine::Text* t = lifeText.Get();
  if (!t) return;
  const float centre = bindVPos + static_cast<float>(BlockManager::BLOCK_SIZE * yPos);
  float y = 0;
  // A group reaching into the waiting area shows its life midway between this row and the
  // buffer row, where it can be seen.
  if (t->Enabled() && yPos <= 5 && centre > kBufferMiddle)
    y = static_cast<float>(yPos + BlockManager::BLOCK_PROTECT_ZONE) * kHalfCell - centre;
  t->GetNode()->SetLocalPosition(0, y);
}

void BlockScript::BindAddCurLife(BlockScript* curBlock, std::string_view dir, int life,
                                 bool isLaser) {
  const char d = dir.size() == 1 ? dir[0] : '\0';
  for (BlockScript* b = curBlock; b; b = Next(b, d)) b->AddCurLife(life, isLaser, true);
}

int BlockScript::GetBindHCount(const BlockScript* block, int count) {
  for (const BlockScript* b = block; b; b = b->bindR.Get()) ++count;
  return count;
}

int BlockScript::GetBindVCount(const BlockScript* block, int count) {
  for (const BlockScript* b = block; b; b = b->bindU.Get()) ++count;
  return count;
}

bool BlockScript::GetBindLIsImmovable(BlockScript* block, int dx, int dy, bool forceMove) {
  for (BlockScript* b = block; b; b = b->bindL.Get()) {
    if (!b->MovableChecked()) b->SetPos(b->xPos + dx, b->yPos + dy, forceMove);
    if (!b->GetIsMove()) return true;
  }
  return false;
}

bool BlockScript::GetBindRIsImmovable(BlockScript* block, int dx, int dy, bool forceMove) {
  for (BlockScript* b = block; b; b = b->bindR.Get()) {
    if (!b->MovableChecked()) b->SetPos(b->xPos + dx, b->yPos + dy, forceMove);
    if (!b->GetIsMove()) return true;
  }
  return false;
}

bool BlockScript::BindChainsBlocked(int dx, int dy, bool forceMove) {
  // Members are moved along as they are found movable: the group moves whole or not at all.
  return GetBindLIsImmovable(bindL.Get(), dx, dy, forceMove) ||
         GetBindRIsImmovable(bindR.Get(), dx, dy, forceMove);
}

void BlockScript::SetCurLife(int life, bool isBind) {
  // Only the first member takes the call; it passes it on to the rest.
  if ((bindL || bindD) && !isBind) return;
  if (BlockScript* r = bindR.Get()) r->SetCurLife(life, true);
  if (BlockScript* u = bindU.Get()) u->SetCurLife(life, true);
  curLife = life;
  ShowLife();
}

}  // namespace game
