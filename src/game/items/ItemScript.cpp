// One item: placement on its cell, the step-down move (row 6 is skipped), the slide to the
// cell, visibility in the waiting area, the effect of each kind when a ball enters it, the
// beams' fade and a collected coin's flight.
#include "game/items/ItemScript.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "app/SpritePool.h"
#include "app/TemplatePool.h"
#include "audio/SFXManager.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Node.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "game/field/BallManager.h"
#include "game/field/BallScript.h"
#include "game/field/BlockManager.h"
#include "game/field/BlockScript.h"
#include "game/field/FieldGrid.h"
#include "game/items/BeamSpan.h"
#include "game/items/ItemManager.h"
#include "game/items/LaserRules.h"
#include "game/items/ParticleManager.h"
#include "profile/GameData.h"

namespace game {
namespace {

constexpr int kSize = BlockManager::BLOCK_SIZE;
constexpr int kProtect = BlockManager::BLOCK_PROTECT_ZONE;
constexpr float kSlide = 0.1f;   // fraction of the remaining way per frame
constexpr float kSnap = 3;       // close enough to sit on the cell
constexpr float kCoinSnap = 12;  // a flying coin may land more loosely

// Trigger particle colours.
constexpr engine::Color kOrange{1, 0.5f, 0, 1};
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kCyan{0, 1, 1, 1};
constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kYellow{1, 0.92156863f, 0.015686275f, 1};

const char* const kSprites[] = {
    "ITEM_LASER_H",      "ITEM_LASER_V", "ITEM_LASER_VH", "ITEM_LASER_X", "ITEM_WORMHOLE_IN",
    "ITEM_WORMHOLE_OUT", "ITEM_SPRINGU", "ITEM_SPRINGL",  "ITEM_SPRINGR", "ITEM_BOMB",
    "ITEM_BALL1",        "ITEM_BALL2",   "ITEM_BALL3",    "ITEM_COIN",    "ITEM_SHOCK",
};
static_assert(std::size(kSprites) == kItemTypeCount, "one sprite per item kind");

// Another item than self on the cell.
bool OtherItemAt(const ItemScript* self, int x, int y) {
  ItemManager* items = ItemManager::instance();
  return items && items->OtherItemAt(self, x, y);
}

// A live block on the cell (or covering it with a 3 x 3 body).
bool BlockAt(int x, int y) {
  BlockManager* blocks = BlockManager::instance();
  BlockScript* b = blocks ? blocks->GetBlockByPos(x, y) : nullptr;
  return b && b->GetIsAlive();
}

void FindBeam(engine::Node& root, const char* path, engine::Handle<engine::Node>& node,
              engine::Handle<engine::Image>& image) {
  engine::Node* n = root.FindPath(path);
  node.Reset(n);
  image.Reset(n ? n->GetComponent<engine::Image>() : nullptr);
  if (n) n->SetActive(false);
}

// Switches a beam on; a beam already at full size is left as it is.
void BeamOn(engine::Node* beam, engine::Image* img, engine::Vec2 size) {
  if (!beam || !img) return;
  beam->SetActive(true);
  if (img->size.y == size.y) return;
  img->size = size;
  img->SetEnabled(true);
}

// Thins an active beam (a square shrinks both ways) and hides it once gone.
void FadeBeam(engine::Node* beam, engine::Image* img, float amount, bool square) {
  if (!beam || !img || !beam->ActiveSelf() || img->size.y <= 0) return;
  img->size.y -= amount;
  if (square) img->size.x -= amount;
  if (img->size.y > 0) return;
  img->size.y = 0;
  if (square) img->size.x = 0;
  beam->SetActive(false);
}

}  // namespace

float SpringAngle(ItemType type, bool blocked, engine::Random& r) {
  switch (type) {
    case ItemType::SpringU:
      // A block above: straight up is closed, throw steeply to one side or the other.
      if (blocked) return r.Range(0, 2) == 0 ? r.Range(30.0f, 45.0f) : r.Range(135.0f, 150.0f);
      return r.Range(30.0f, 150.0f);
    case ItemType::SpringL:
      return blocked ? r.Range(90.0f, 135.0f) : r.Range(135.0f, 175.0f);
    case ItemType::SpringR:
      return blocked ? r.Range(45.0f, 90.0f) : r.Range(5.0f, 45.0f);
    default:
      return 90;
  }
}

bool ItemScript::IsCollectible() const {
  int v = static_cast<int>(itemType);
  return v >= static_cast<int>(ItemType::Ball1) && v <= static_cast<int>(ItemType::Shock);
}

ItemManager* ItemScript::Container() const {
  const engine::Node* parent = GetNode()->Parent();
  return parent ? parent->GetComponent<ItemManager>() : nullptr;
}

void ItemScript::PlaceAt(int x, int y) {
  xPos = x;
  yPos = y;
  if (ItemManager* c = Container()) c->FileItem(*this);
}

void ItemScript::OnCreate() {
  engine::Node* node = GetNode();
  isUsed = false;
  filed_ = false;  // a copy of a filed item is not filed yet
  // An item saved in a scene knows its cell only from where it stands.
  engine::Vec3 p = node->LocalPosition();
  if (xPos == -99) xPos = static_cast<int>(std::trunc(p.x)) / kSize;
  if (yPos == -99) yPos = static_cast<int>(std::trunc(p.y)) / kSize;
  FindParts();
  if (ItemManager* c = Container()) c->FileItem(*this);
}

void ItemScript::OnDestroy() {
  if (ItemManager* c = filedIn_.Get()) c->UnfileItem(*this);
}

void ItemScript::FindParts() {
  engine::Node* node = GetNode();
  FindBeam(*node, "LaserH", laserH, laserHImg);
  FindBeam(*node, "LaserV", laserV, laserVImg);
  FindBeam(*node, "LaserX", laserX, laserXImg);
  FindBeam(*node, "LaserX/LaserXC", laserXC, laserXCImg);
  FindBeam(*node, "Bomb", laserB, laserBImg);
  useParticle.Reset(node->Find("Particle_ItemUse"));
  if (engine::Node* t = node->Find("Image_Type")) typeImage.Reset(t->GetComponent<engine::Image>());
}

void ItemScript::SetVisible(bool visible) {
  if (engine::Image* img = typeImage.Get()) img->SetEnabled(visible);
}

void ItemScript::Init(int x, int y, ItemType type, int b) {
  bindCode = b;
  itemType = type;
  PlaceAt(x, y);
  isUsed = false;
  engine::Node* node = GetNode();
  if (!typeImage)
    if (engine::Node* t = node->Find("Image_Type"))
      typeImage.Reset(t->GetComponent<engine::Image>());
  int v = static_cast<int>(type);
  if (engine::Image* img = typeImage.Get(); img && v >= 0 && v < kItemTypeCount)
    img->sprite = app::SpritePool::Get(kSprites[v]);
  if (type == ItemType::WormholeIn)
    if (engine::Node* p = node->Find("Particle_WormholeIn")) p->SetActive(true);
  if (type == ItemType::WormholeOut)
    if (engine::Node* p = node->Find("Particle_WormholeOut")) p->SetActive(true);
  if (y > kProtect) SetVisible(false);
}

void ItemScript::UseItem(BallScript* ball) {
  // A sliding item is out of the balls' reach; collection without a ball still works.
  if (movePos && ball) return;
  switch (itemType) {
    case ItemType::LaserH:
    case ItemType::LaserV:
    case ItemType::LaserVH:
    case ItemType::LaserX:
    case ItemType::Bomb:
      LaserDamage();
      SwitchBeams();
      audio::SFXManager::Instance().PlayEffect("Laser");
      UseItemParticle(kOrange, false);
      break;
    case ItemType::WormholeIn:
      if (ball) UseWormhole(*ball);
      break;
    case ItemType::WormholeOut:
      // An exit only: it never counts as spent.
      isUsed = false;
      return;
    case ItemType::SpringU:
    case ItemType::SpringL:
    case ItemType::SpringR:
      if (ball) UseSpring(*ball);
      break;
    case ItemType::Ball1:
    case ItemType::Ball2:
    case ItemType::Ball3:
      UseItemParticle(kGreen, true);
      if (BallManager* balls = BallManager::instance())
        balls->AddTmpBall(static_cast<int>(itemType) - static_cast<int>(ItemType::Ball1) + 1);
      audio::SFXManager::Instance().PlayEffect("GetItem");
      GetNode()->Destroy();
      break;
    case ItemType::Coin:
      UseItemParticle(kYellow, true);
      ConsumableItemMove(COIN_END_X, COIN_END_Y, true);
      break;
    case ItemType::Shock:
      UseItemParticle(kYellow, true);
      ReleaseShockCharge();
      audio::SFXManager::Instance().PlayEffect("GetItem");
      GetNode()->Destroy();
      break;
  }
  isUsed = true;
}

void ItemScript::LaserDamage() {
  BlockManager* blocks = BlockManager::instance();
  if (!blocks) return;
  const int before = profile::GameData::Instance().DestroyedBlock;
  // One pass in child order; blocks that die on the way stay listed until the frame ends.
  for (int i = 0; i < blocks->ChildCount(); ++i) {
    BlockScript* b = blocks->GetChildScript(i);
    if (!b || b->yPos > kProtect || !b->GetIsAlive()) continue;
    if (ItemLaserHits(itemType, b->xPos - xPos, b->yPos - yPos,
                      b->blockType == BlockType::Dynamite))
      ApplyBeamHit(*b, BeamHit::Chip);
  }
  ReportLaserKills(before);
}

void ItemScript::SwitchBeams() {
  const engine::Vec2 at{static_cast<float>(xPos * kSize), static_cast<float>(yPos * kSize)};
  // Each beam is centred on the stretch of its line inside the field.
  auto fit = [](engine::Node* beam, engine::Image* img, BeamSpan span, engine::Vec2 offset) {
    if (!beam || !img) return;
    BeamOn(beam, img, {span.length, LASER_MAX_SIZE});
    img->size.x = span.length;
    beam->SetLocalPosition(offset.x, offset.y);
  };
  const bool h = itemType == ItemType::LaserH || itemType == ItemType::LaserVH;
  const bool v = itemType == ItemType::LaserV || itemType == ItemType::LaserVH;
  if (h) {
    BeamSpan span = FieldSpan(at, 0);
    fit(laserH.Get(), laserHImg.Get(), span, {span.mid, 0});
  }
  if (v) {
    BeamSpan span = FieldSpan(at, 90);
    fit(laserV.Get(), laserVImg.Get(), span, {0, span.mid});
  }
  if (itemType == ItemType::LaserX) {
    constexpr float kHalfRoot2 = 0.70710678f;
    BeamSpan first = FieldSpan(at, 45), second = FieldSpan(at, 135);
    fit(laserX.Get(), laserXImg.Get(), first, {first.mid * kHalfRoot2, first.mid * kHalfRoot2});
    // The second diagonal hangs from the first: its offset is in the first one's frame.
    fit(laserXC.Get(), laserXCImg.Get(), second, {-first.mid, second.mid});
  }
  if (itemType == ItemType::Bomb)
    BeamOn(laserB.Get(), laserBImg.Get(), {BOMB_MAX_SIZE, BOMB_MAX_SIZE});
}

void ItemScript::FadeBeams(float dt) {
  FadeBeam(laserH.Get(), laserHImg.Get(), LASER_FADE * dt, false);
  FadeBeam(laserV.Get(), laserVImg.Get(), LASER_FADE * dt, false);
  FadeBeam(laserX.Get(), laserXImg.Get(), LASER_FADE * dt, false);
  FadeBeam(laserXC.Get(), laserXCImg.Get(), LASER_FADE * dt, false);
  FadeBeam(laserB.Get(), laserBImg.Get(), BOMB_FADE * dt, true);
}

ItemScript* ItemScript::FindWormholeOut() const {
  ItemManager* items = ItemManager::instance();
  if (!items) return nullptr;
  ItemScript* last = nullptr;
  for (int i = 0; i < items->ChildCount(); ++i) {
    ItemScript* it = items->GetChildScript(i);
    if (!it || it->GetNode()->IsDestroyed() || it->itemType != ItemType::WormholeOut) continue;
    if (it->bindCode == bindCode) return it;
    last = it;
  }
  return last;
}

void ItemScript::UseWormhole(BallScript& ball) {
  // A ball never goes back into the wormhole it last came through.
  if (ball.GetLastWormhole() != this) {
    ItemScript* out = wormholeOut.Get();
    if (!out || out->GetNode()->IsDestroyed()) {
      out = FindWormholeOut();
      wormholeOut.Reset(out);
    }
    if (out) {
      ball.GetNode()->SetLocalPosition(engine::Vec3{static_cast<float>(out->xPos * kSize),
                                                    static_cast<float>(out->yPos * kSize), 0});
      UseItemParticle(kRed, false);
      out->UseItemParticle(kCyan, false);
    }
  }
  ball.SetLastWormhole(this);
  // Out of the exit, the ball may bounce off what it last touched again.
  ball.SetLastCol(nullptr);
}

void ItemScript::UseSpring(BallScript& ball) {
  int nx = xPos, ny = yPos;
  if (itemType == ItemType::SpringU) ny += 1;
  if (itemType == ItemType::SpringL) nx -= 1;
  if (itemType == ItemType::SpringR) nx += 1;
  const float theta =
      SpringAngle(itemType, BlockAt(nx, ny), GetWorld()->Rng()) * 3.14159265f / 180.0f;
  ball.SetSpd(std::cos(theta), std::sin(theta));
  ball.SetLastCol(nullptr);
  UseItemParticle(kCyan, false);
}

void ItemScript::ReleaseShockCharge() {
  ParticleManager* layer = ParticleManager::Layer(ParticleManager::FIELD);
  const engine::Node* templ =
      app::TemplatePool::Instance().Get(app::TemplatePool::PARTICLE_SHOCKITEM);
  if (!layer || !templ) return;
  engine::Node* charge = engine::Instantiate(*templ, layer->GetNode());
  charge->SetScenePosition(GetNode()->ScenePosition());
}

void ItemScript::SetPos(int tx, int ty, bool forceMove) {
  if (movableCheck || isUsed) return;  // a spent item stays where it was triggered
  const int x0 = xPos, y0 = yPos;
  const int dx = tx - x0, dy = ty - y0;
  const int s = dy < 0 ? -1 : 1;
  movableCheck = true;
  // Row 6 is never a resting row: a move that touches it travels one row further.
  if (FieldGrid::TouchesBuffer(y0, ty)) PlaceAt(xPos, y0 + s);
  const bool blocked = BlockScript::moveCheck(x0, yPos, dx, dy, forceMove);
  if (!blocked || forceMove) {
    if (FieldGrid::TouchesBuffer(yPos, ty)) ty += s;
    PlaceAt(tx, ty);
    if (ty <= kProtect) SetVisible(true);
    movePos = true;
  } else if (FieldGrid::TouchesBuffer(yPos, ty)) {
    PlaceAt(xPos, yPos - s);
  }
}

void ItemScript::Skill_MoveUp() {
  if (yPos > 5) return;
  if (yPos == 5) {
    // Pushed off the top: collectibles are collected, the rest is gone.
    if (IsCollectible())
      UseItem(nullptr);
    else
      GetNode()->Destroy();
    return;
  }
  movePos = true;
  PlaceAt(xPos, yPos + 1);
}

void ItemScript::ConsumableItemMove(float tx, float ty, bool isParticle) {
  endX = tx;
  endY = ty;
  isUsed = true;
  movePos = true;
  // The move to the overlay waits for the item's own update: the caller may be walking the
  // container's children, whose indices must hold until it is done.
  toOverlay_ = isParticle;
}

void ItemScript::UseItemParticle(engine::Color col, bool isOneShot) {
  engine::Node* p = useParticle.Get();
  if (!p) return;
  auto* ps = p->GetComponent<engine::ParticleSystem>();
  if (ps) ps->startColor = col;
  if (isOneShot) {
    // Handed to the field effect layer, the burst finishes after the item has gone.
    if (ParticleManager* layer = ParticleManager::Layer(ParticleManager::FIELD))
      p->SetParent(layer->GetNode(), true);
    if (ps) ps->destroyWhenStopped = true;
  }
  p->SetActive(true);
  if (ps) ps->Play();
}

void ItemScript::DeleteWormholeOut() {
  if (ItemScript* out = wormholeOut.Get()) out->GetNode()->Destroy();
}

void ItemScript::MakeWormholeOut() {
  ItemManager* items = ItemManager::instance();
  if (!items) return;
  BlockManager* blocks = BlockManager::instance();
  engine::Random& r = GetWorld()->Rng();
  for (int attempt = 0; attempt < 300; ++attempt) {
    int a = r.Range(-5, 6), b = r.Range(yPos, 6);
    if (std::abs(xPos - a) + std::abs(yPos - b) <= 2) continue;
    if ((blocks && blocks->GetBlockByPos(a, b)) || items->GetItemByPos(a, b)) continue;
    SetWormholeOut(items->CreateItem(a, b, ItemType::WormholeOut, -1));
    return;
  }
}

void ItemScript::SetWormholeOut(ItemScript* item) {
  if (item && item->itemType == ItemType::WormholeOut) wormholeOut.Reset(item);
}

void ItemScript::Update() {
  FadeBeams(GetWorld()->DeltaTime());
  movableCheck = false;
  if (!movePos) return;
  engine::Node* node = GetNode();
  if (toOverlay_) {
    toOverlay_ = false;
    if (ParticleManager* overlay = ParticleManager::Layer(ParticleManager::OVERLAY)) {
      if (ItemManager* c = filedIn_.Get()) c->UnfileItem(*this);  // it leaves the container
      node->SetParent(overlay->GetNode(), true);
    }
  }

  // A scattered shock item does not settle on a block: it drops to the next free cell.
  if (itemType == ItemType::Shock && !isUsed) {
    BlockManager* blocks = BlockManager::instance();
    if (blocks && blocks->GetBlockByPos(xPos, yPos)) {
      do {
        PlaceAt(xPos, yPos - 1);
      } while (blocks->GetBlockByPos(xPos, yPos) || OtherItemAt(this, xPos, yPos));
    }
  }

  engine::Vec2 cell{static_cast<float>(kSize * xPos), static_cast<float>(kSize * yPos)};
  engine::Vec2 target = isUsed ? engine::Vec2{endX * kSize, endY * kSize} : cell;
  engine::Vec2 p = node->LocalPosition().xy();
  p += (target - p) * kSlide;
  node->SetLocalPosition(engine::Vec3{p, 0});
  const bool usedCoin = isUsed && itemType == ItemType::Coin;
  if (engine::Distance(p, target) > (usedCoin ? kCoinSnap : kSnap)) return;
  node->SetLocalPosition(engine::Vec3{cell, 0});
  movePos = false;
  if (!usedCoin) return;
  // The coin has reached the counter: it is worth one coin.
  profile::GameData::Instance().GetCoin(1, "CoinItem_1");
  node->Destroy();
}

}  // namespace game
