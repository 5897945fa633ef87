// One item: placement on its cell, the step-down move (row 6 is skipped), the slide to the
// cell, visibility in the waiting area, and collection.
#include "game/items/ItemScript.h"

#include <algorithm>
#include <cmath>

#include "app/TemplatePool.h"
#include "audio/SFXManager.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "game/field/BallManager.h"
#include "game/field/BlockManager.h"
#include "game/field/BlockScript.h"
#include "game/items/ItemManager.h"

namespace game {
namespace {

constexpr int kSize = BlockManager::BLOCK_SIZE;
constexpr int kProtect = BlockManager::BLOCK_PROTECT_ZONE;
constexpr float kSlide = 0.1f;   // fraction of the remaining way per frame
constexpr float kSnap = 3;       // close enough to sit on the cell
constexpr float kCoinSnap = 12;  // a flying coin may land more loosely

const char* const kSprites[kItemTypeCount] = {
    "ITEM_LASER_H",      "ITEM_LASER_V", "ITEM_LASER_VH", "ITEM_LASER_X", "ITEM_WORMHOLE_IN",
    "ITEM_WORMHOLE_OUT", "ITEM_SPRINGU", "ITEM_SPRINGL",  "ITEM_SPRINGR", "ITEM_BOMB",
    "ITEM_BALL1",        "ITEM_BALL2",   "ITEM_BALL3",    "ITEM_COIN",    "ITEM_SHOCK",
};

// A move between rows a and b touches the buffer row.
bool TouchesBuffer(int a, int b) {
  return std::min(a, b) <= kProtect && kProtect <= std::max(a, b);
}

// Another item than self on the cell.
bool OtherItemAt(const ItemScript* self, int x, int y) {
  ItemManager* items = ItemManager::instance();
  if (!items) return false;
  for (int i = 0; i < items->ChildCount(); ++i) {
    ItemScript* it = items->GetChildScript(i);
    if (it && it != self && it->xPos == x && it->yPos == y) return true;
  }
  return false;
}

}  // namespace

bool ItemScript::IsCollectible() const {
  int v = static_cast<int>(itemType);
  return v >= static_cast<int>(ItemType::Ball1) && v <= static_cast<int>(ItemType::Shock);
}

void ItemScript::OnCreate() {
  engine::Node* node = GetNode();
  isUsed = false;
  // An item saved in a scene knows its cell only from where it stands.
  engine::Vec3 p = node->LocalPosition();
  if (xPos == -99) xPos = static_cast<int>(std::trunc(p.x)) / kSize;
  if (yPos == -99) yPos = static_cast<int>(std::trunc(p.y)) / kSize;
  for (const char* beam : {"LaserH", "LaserV", "LaserX", "LaserX/LaserXC", "Bomb"})
    if (engine::Node* b = node->FindPath(beam)) b->SetActive(false);
  if (engine::Node* t = node->Find("Image_Type")) typeImage.Reset(t->GetComponent<engine::Image>());
}

void ItemScript::SetVisible(bool visible) {
  if (engine::Image* img = typeImage.Get()) img->SetEnabled(visible);
}

void ItemScript::Init(int x, int y, ItemType type, int b) {
  yPos = y;
  bindCode = b;
  itemType = type;
  xPos = x;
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
    case ItemType::Ball1:
    case ItemType::Ball2:
    case ItemType::Ball3:
      if (BallManager* balls = BallManager::instance())
        balls->AddTmpBall(static_cast<int>(itemType) - static_cast<int>(ItemType::Ball1) + 1);
      audio::SFXManager::PlayEffect("GetItem");
      GetNode()->Destroy();
      break;
    case ItemType::Shock:
      audio::SFXManager::PlayEffect("GetItem");
      GetNode()->Destroy();
      break;
    case ItemType::Coin:
      GetNode()->Destroy();
      break;
    case ItemType::WormholeOut:
      // An exit only: it never counts as spent.
      isUsed = false;
      return;
    default:
      break;
  }
  isUsed = true;
}

void ItemScript::SetPos(int tx, int ty, bool forceMove) {
  if (movableCheck || isUsed) return;  // a spent item stays where it was triggered
  const int x0 = xPos, y0 = yPos;
  const int dx = tx - x0, dy = ty - y0;
  const int s = dy < 0 ? -1 : 1;
  movableCheck = true;
  // Row 6 is never a resting row: a move that touches it travels one row further.
  if (TouchesBuffer(y0, ty)) yPos = y0 + s;
  const bool blocked = BlockScript::moveCheck(x0, yPos, dx, dy, forceMove);
  if (!blocked || forceMove) {
    if (TouchesBuffer(yPos, ty)) ty += s;
    xPos = tx;
    yPos = ty;
    if (ty <= kProtect) SetVisible(true);
    movePos = true;
  } else if (TouchesBuffer(yPos, ty)) {
    yPos -= s;
  }
}

void ItemScript::DeleteWormholeOut() {
  if (ItemScript* out = wormholeOut.Get()) out->GetNode()->Destroy();
}

void ItemScript::SetWormholeOut(ItemScript* item) {
  if (item && item->itemType == ItemType::WormholeOut) wormholeOut.Reset(item);
}

void ItemScript::Update() {
  movableCheck = false;
  if (!movePos) return;
  engine::Node* node = GetNode();

  // A scattered shock charge does not settle on a block: it drops to the next free cell.
  if (itemType == ItemType::Shock && !isUsed) {
    BlockManager* blocks = BlockManager::instance();
    if (blocks && blocks->GetBlockByPos(xPos, yPos)) {
      do {
        --yPos;
      } while (blocks->GetBlockByPos(xPos, yPos) || OtherItemAt(this, xPos, yPos));
    }
  }

  engine::Vec2 cell{static_cast<float>(kSize * xPos), static_cast<float>(kSize * yPos)};
  engine::Vec2 target = isUsed ? engine::Vec2{endX * kSize, endY * kSize} : cell;
  engine::Vec2 p = node->LocalPosition().xy();
  p += (target - p) * kSlide;
  node->SetLocalPosition(engine::Vec3{p, 0});
  const bool usedCoin = isUsed && itemType == ItemType::Coin;
  if (engine::Distance(p, target) <= (usedCoin ? kCoinSnap : kSnap)) {
    node->SetLocalPosition(engine::Vec3{cell, 0});
    movePos = false;
    if (usedCoin) node->Destroy();
  }
}

}  // namespace game
