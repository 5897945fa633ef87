// One block: placement on its cell, the step-down move with its push rules, the slide to the
// cell, visibility in the waiting area, neighbour links, colours, fly-off and the ball's hit.
#include "game/field/BlockScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/TemplatePool.h"
#include "engine/colliders/Collider.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Node.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/BallScript.h"
#include "game/field/BlockManager.h"
#include "game/field/BlockReflection.h"
#include "game/field/FieldGrid.h"
#include "game/field/GameController.h"
#include "game/items/ItemManager.h"
#include "game/items/ParticleManager.h"

namespace game {
namespace {

constexpr int kSize = BlockManager::BLOCK_SIZE;
constexpr int kProtect = BlockManager::BLOCK_PROTECT_ZONE;
constexpr float kSlide = 0.1f;      // fraction of the remaining way per frame
constexpr float kSnap = 3;          // close enough to sit on the cell
constexpr float kFallOut = -1100;   // a flying block is gone below this height
constexpr float kFlyGravity = 800;  // fly-off fall, field units per second squared

}  // namespace

std::string StepSprite(int pips) {
  return "BLOCK_STEP_" + std::to_string(std::clamp(pips, 1, 5));
}

bool BlockScript::InPrepareGame() {
  GameController* gc = GameController::instance();
  return gc && gc->GetPhase() == Phase::PrepareGame;
}

bool IsToggleType(BlockType t) {
  return t == BlockType::ToggleOn || t == BlockType::ToggleOff;
}

bool IsEyeType(BlockType t) {
  return t == BlockType::EyeOn || t == BlockType::EyeOff;
}

bool IsUnbreakableType(BlockType t) {
  return t == BlockType::Iron || t == BlockType::Skill;
}

bool IsBigType(BlockType t) {
  return t == BlockType::Dynamite || t == BlockType::LightBlock;
}

bool IsColourGradedType(BlockType t) {
  int v = static_cast<int>(t);
  return t == BlockType::Square || (v >= 6 && v <= 11) || t == BlockType::Fixed;
}

bool IsLifeColouredType(BlockType t) {
  switch (t) {
    case BlockType::BindH:
    case BlockType::BindV:
    case BlockType::Dynamite:
    case BlockType::EyeOn:
    case BlockType::EyeOff:
    case BlockType::LightBlock:
      return true;
    default:
      return IsColourGradedType(t);
  }
}

bool BlockScript::IsUnbreakable() const {
  return IsUnbreakableType(blockType);
}

bool BlockScript::IsImmovable() const {
  return blockType == BlockType::Iron || blockType == BlockType::Skill ||
         blockType == BlockType::Fixed || isImmovable;
}

bool BlockScript::IsBigBlock() const {
  return IsBigType(blockType);
}

bool BlockScript::InBallReach() const {
  // The ceiling is the top of row 5: a block wholly above it (on the buffer row or in the
  // waiting area) is out of the balls' reach; a big block reaches down a row from its centre.
  const int lowestRow = IsBigBlock() ? yPos - 1 : yPos;
  return lowestRow < kProtect;
}

bool BlockScript::IsBindBlock() const {
  return blockType == BlockType::BindH || blockType == BlockType::BindV;
}

BlockManager* BlockScript::Container() const {
  const engine::Node* parent = GetNode()->Parent();
  return parent ? parent->GetComponent<BlockManager>() : nullptr;
}

bool BlockScript::InContainer() const {
  return Container() != nullptr;
}

void BlockScript::PlaceAt(int x, int y) {
  xPos = x;
  yPos = y;
  if (BlockManager* c = Container()) c->FileBlock(*this);
}

void BlockScript::OnCreate() {
  filed_ = false;  // a copy of a filed block is not filed yet
  FindParts();
  if (BlockManager* c = Container()) c->FileBlock(*this);
}

void BlockScript::OnDestroy() {
  if (BlockManager* c = filedIn_.Get()) c->UnfileBlock(*this);
}

void BlockScript::FindParts() {
  engine::Node* node = GetNode();
  blockImage.Reset(node->GetComponent<engine::Image>());
  if (engine::Node* n = node->Find("Image_Type")) typeImage.Reset(n->GetComponent<engine::Image>());
  if (engine::Node* n = node->Find("Text_Life")) lifeText.Reset(n->GetComponent<engine::Text>());
  shockParticle.Reset(node->Find("Particle_ShockHit"));
  if (engine::Image* body = blockImage.Get(); body && bodySize_ == engine::Vec2{})
    bodySize_ = body->size;
  // Kinds not coloured by life keep the colour they were made with (it is what they flash
  // back to after a hit).
  if (engine::Image* body = blockImage.Get(); body && !IsLifeColouredType(blockType)) {
    defaultColor = body->color;
    hitColor = engine::Color{body->color.r, body->color.g, body->color.b, 0.75f};
  }
}

void BlockScript::ShowLife() {
  if (IsUnbreakable()) return;
  if (engine::Text* t = lifeText.Get()) t->text = std::to_string(curLife);
}

void BlockScript::SetColliderOn(bool on) {
  if (auto* c = GetNode()->GetComponent<engine::Collider>()) c->SetEnabled(on);
}

void BlockScript::Init(int life, int x, int y, int b) {
  FindParts();
  curLife = lastLife = life;
  bindCode = b;
  PlaceAt(x, y);
  if (blockType == BlockType::ToggleOff || blockType == BlockType::EyeOn) toggleBreakable = false;
  GetNode()->SetLocalPosition(static_cast<float>(kSize * x), static_cast<float>(kSize * y));
  ShowLife();
  // The waiting area is out of the balls' reach from the start.
  SetColliderOn(InBallReach());
  isAlive = true;
}

void BlockScript::SetPos(int tx, int ty, bool forceMove) {
  if (movableCheck) return;
  if (blockType == BlockType::Skill && ty != yPos) {
    // A skill block lasts only until the next step-down.
    isAlive = false;
    movePos = true;
    GetNode()->Destroy();
    return;
  }
  if (IsImmovable() && !forceMove) return;

  const int ox = xPos, oy = yPos;
  movableCheck = true;
  isImmovable = true;
  const int dy = ty - oy;

  // Row 6 is never a resting row: a move across it travels one row further.
  bool crossed = false;
  if (FieldGrid::CrossesBuffer(oy, ty)) {
    int a = dy < 0 ? -1 : 1;
    PlaceAt(xPos, oy + a);
    ty += a;
    crossed = true;
  }

  if (!forceMove) SetBreakable(!toggleBreakable, ty);

  // Only a group's first member draws the group; nothing is drawn in the waiting area.
  auto visibleOn = [&](int row) {
    bool visible = row <= kProtect;
    if (blockType == BlockType::BindH) visible = visible && !bindL;
    if (blockType == BlockType::BindV) visible = visible && !bindD;
    return visible;
  };
  SetVisible(visibleOn(ty), toggleBreakable);

  movePos = true;

  if (!forceMove) {
    const int dx = tx - ox;
    bool closed;
    if (blockType == BlockType::Dynamite) {
      // The bottom row of the 3 × 3 footprint leads the move.
      closed = moveCheck(ox, yPos - 1, dx, dy, forceMove) ||
               moveCheck(ox - 1, yPos - 1, dx, dy, forceMove) ||
               moveCheck(ox + 1, yPos - 1, dx, dy, forceMove);
    } else {
      closed = moveCheck(ox, yPos, dx, dy, forceMove) ||
               (blockType == BlockType::BindH && BindChainsBlocked(dx, dy, forceMove));
    }
    if (closed) {
      movePos = false;
      if (crossed) PlaceAt(xPos, oy);
      // Held where it is: a block held in the waiting area stays hidden there.
      SetVisible(visibleOn(oy), toggleBreakable);
      return;
    }
  }

  LayOutBindGroup();
  PlaceAt(tx, ty);
  if (blockType == BlockType::BindV && !bindD) PlaceBindLifeText();
  isImmovable = false;
}

bool BlockScript::moveCheck(int x, int y, int dx, int dy, bool forceMove) {
  const int tx = x + dx, ty = y + dy;
  if (tx == -6 || tx == 6) return true;
  if (ty == kProtect) return true;
  if (CellHolds(tx, ty, dx, dy, forceMove, true)) return true;
  BlockManager* blocks = BlockManager::instance();
  return blocks && blocks->IsSteppingDown() && PassedOverHolds(x, y, dx, dy, forceMove);
}

bool BlockScript::CellHolds(int cx, int cy, int dx, int dy, bool forceMove, bool isTarget) {
  BlockManager* blocks = BlockManager::instance();
  ItemManager* items = ItemManager::instance();
  BlockScript* block = blocks ? blocks->GetBlockByPos(cx, cy) : nullptr;

  if (block && block->blockType != BlockType::Skill) {
    if (!block->isAlive) return false;
    if (!block->MovableChecked()) block->SetPos(block->xPos + dx, block->yPos + dy, forceMove);
    if (!block->movePos || (isTarget && block->yPos == cy)) return true;
    if (block->blockType == BlockType::BindH) return block->BindChainsBlocked(dx, dy, forceMove);
    return false;
  }

  ItemScript* item = items ? items->GetItemByPos(cx, cy) : nullptr;
  if (!item || item->GetIsUsed()) return false;
  if (!item->MovableChecked()) item->SetPos(item->xPos + dx, item->yPos + dy, forceMove);
  return !item->GetIsMove();
}

bool BlockScript::PassedOverHolds(int x, int y, int dx, int dy, bool forceMove) {
  // A move of several rows at once passes over the cells between: a block or item there that
  // cannot move holds it, as it holds everything above it when the field steps one row at a
  // time. (Moves of one row pass over nothing.)
  if (dx != 0 && dy != 0) return false;
  const int n = std::max(std::abs(dx), std::abs(dy));
  const int sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
  for (int k = 1; k < n; ++k)
    if (CellHolds(x + k * sx, y + k * sy, dx, dy, forceMove, false)) return true;
  return false;
}

void BlockScript::ClearNeighbourLinks() {
  BlockScript* self = this;
  if (BlockScript* n = blockL.Get(); n && n->blockR == self) n->blockR.Reset();
  if (BlockScript* n = blockR.Get(); n && n->blockL == self) n->blockL.Reset();
  if (BlockScript* n = blockU.Get(); n && n->blockD == self) n->blockD.Reset();
  if (BlockScript* n = blockD.Get(); n && n->blockU == self) n->blockU.Reset();
  blockL.Reset();
  blockR.Reset();
  blockU.Reset();
  blockD.Reset();
}

void BlockScript::UncheckBind() {
  ClearNeighbourLinks();
  if (InPrepareGame()) {
    std::vector<BlockScript*> checked;
    BindCheck(checked);
  }
}

void BlockScript::BindCheck(std::vector<BlockScript*>& checkedList) {
  ClearNeighbourLinks();
  if (GetNode()->IsDestroyed()) return;  // leaving the field: nobody links to it
  if (std::find(checkedList.begin(), checkedList.end(), this) == checkedList.end())
    checkedList.push_back(this);
  BlockManager* blocks = BlockManager::instance();
  if (!blocks) return;
  // Exact cells only: a big block is a neighbour by its own cell. Where a cell holds more
  // than one block, each links back here and the last in the container's order stays.
  using Slot = engine::Handle<BlockScript> BlockScript::*;
  auto link = [&](int x, int y, Slot mine, Slot theirs) {
    for (BlockScript* o : blocks->BlocksOnCell(x, y)) {
      if (o == this || o->GetNode()->IsDestroyed()) continue;
      (this->*mine).Reset(o);
      (o->*theirs).Reset(this);
    }
  };
  link(xPos - 1, yPos, &BlockScript::blockL, &BlockScript::blockR);
  link(xPos + 1, yPos, &BlockScript::blockR, &BlockScript::blockL);
  link(xPos, yPos + 1, &BlockScript::blockU, &BlockScript::blockD);
  link(xPos, yPos - 1, &BlockScript::blockD, &BlockScript::blockU);
  LinkPartners(checkedList);
}

void BlockScript::SetVisible(bool isVisible, bool breakable) {
  if (engine::Image* img = blockImage.Get()) img->SetEnabled(isVisible);
  if (engine::Image* img = typeImage.Get()) img->SetEnabled(isVisible);
  if (engine::Text* t = lifeText.Get()) t->SetEnabled(isVisible && breakable);
}

void BlockScript::ChangeColor() {
  engine::Image* body = blockImage.Get();
  if (IsLifeColouredType(blockType)) {
    BlockManager* blocks = BlockManager::instance();
    const float m = blocks ? static_cast<float>(blocks->maxBlockLife) : 0.0f;
    const float l = static_cast<float>(curLife);
    BlockColorIndex idx = BlockColorIndex::VeryHigh;
    if (m * 0.2f >= l)
      idx = BlockColorIndex::VeryLow;
    else if (m * 0.4f >= l)
      idx = BlockColorIndex::Low;
    else if (m * 0.6f >= l)
      idx = BlockColorIndex::Average;
    else if (m * 0.8f >= l)
      idx = BlockColorIndex::High;
    engine::Color c = (blocks ? blocks->Palette() : BlockManager::BlockColors()).at(idx);
    defaultColor = c;
    hitColor = engine::Color{c.r, c.g, c.b, 0.75f};
    if (body) body->color = c;
    // The step as pips too (one for the lowest lives, five for the highest), so that it reads
    // without its colour.
    if (engine::Node* step = GetNode()->Find(kStepNode)) {
      const bool shown = blocks && blocks->colourBlind;
      step->SetActive(shown);
      if (auto* pips = step->GetComponent<engine::Image>(); pips && shown)
        pips->sprite = StepSprite(5 - static_cast<int>(idx));
    }
  }
  if (engine::Text* t = lifeText.Get()) {
    engine::Color c = body ? body->color : defaultColor;
    t->outlineColor = engine::Color{c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a * 0.5f};
  }
}

void BlockScript::EndMove() {
  isAlive = false;
  isEnd = true;
  engine::Random& r = GetWorld()->Rng();
  endX = r.Range(-300.0f, 300.0f);
  endY = r.Range(250.0f, 500.0f);
}

BlockContact BlockScript::Contact(engine::Vec2 pos, engine::Vec2 spd) const {
  BlockContact contact;
  contact.type = blockType;
  contact.x = xPos;
  contact.y = yPos;
  contact.big = IsBigBlock();
  contact.breakable = toggleBreakable;
  auto kind = [](const engine::Handle<BlockScript>& h) -> std::optional<BlockType> {
    if (BlockScript* b = h.Get()) return b->blockType;
    return std::nullopt;
  };
  contact.blockL = kind(blockL);
  contact.blockR = kind(blockR);
  contact.blockU = kind(blockU);
  contact.blockD = kind(blockD);
  contact.occupied = [](int x, int y) {
    BlockManager* bm = BlockManager::instance();
    return bm && bm->GetBlockByPos(x, y) != nullptr;
  };
  contact.ballPos = pos;
  contact.nxtSpd = spd;
  contact.isDebug = isDebug;
  return contact;
}

void BlockScript::CheckCollision(BallScript& ball, int damage) {
  BlockContact contact = Contact(ball.GetPos(), ball.GetSpd());
  ReflectResult r = ReflectOffBlock(contact);
  if (!r.debugCase.empty()) engine::log::Info(std::string(r.debugCase));
  if (r.Turned()) ball.SetSpd(r.nxtSpd.x, r.nxtSpd.y);
  if (r.destroyBall) {
    // An open eye swallows the ball.
    if (const engine::Node* fx =
            app::TemplatePool::Instance().Get(app::TemplatePool::EFFECT_BALL_DESTROY))
      if (ParticleManager* layer = ParticleManager::Layer(0)) {
        engine::Node* e = engine::Instantiate(*fx, layer->GetNode());
        e->SetScenePosition(ball.GetNode()->ScenePosition());
      }
    ball.EndMove(true);
  }
  if (r.takeDamage) AddCurLife(damage, false, false);
}

void BlockScript::Update() {
  engine::Node* node = GetNode();
  if (isEnd) {
    const float dt = GetWorld()->DeltaTime();
    engine::Vec3 p = node->LocalPosition();
    node->SetLocalPosition(engine::Vec3{p.x + endX * dt, p.y + endY * dt, p.z});
    endY -= kFlyGravity * dt;
    if (node->LocalPosition().y < kFallOut && !node->IsDestroyed()) node->Destroy();
    return;
  }
  if (IsEyeType(blockType) && InContainer()) UpdateEye(GetWorld()->DeltaTime());
  UpdateHitFlash();
  if (movePos) {
    engine::Vec3 p = node->LocalPosition();
    engine::Vec2 t{bindHPos + static_cast<float>(kSize * xPos),
                   bindVPos + static_cast<float>(kSize * yPos)};
    engine::Vec2 d = t - p.xy();
    if (d.Length() <= kSnap) {
      node->SetLocalPosition(engine::Vec3{t, p.z});
      movePos = false;
      SetColliderOn(InBallReach());
    } else {
      node->SetLocalPosition(engine::Vec3{p.xy() + d * kSlide, p.z});
    }
  }
  movableCheck = false;
  isImmovable = false;
  // The sparkle goes out once its particles are spent, ready for the next shock.
  if (engine::Node* p = shockParticle.Get(); p && p->ActiveSelf())
    if (auto* ps = p->GetComponent<engine::ParticleSystem>(); ps && !ps->IsAlive())
      p->SetActive(false);
}

}  // namespace game
