// A block's life: the one entry for damage (AddCurLife) with the score, sound and effect of a
// broken block and what each kind does as it breaks (beams, blasts, coins, shock charges,
// dynamite, the light); the hit flash, toggle and eye states, the shock sparkle and the
// move-up skill's part.
#include <algorithm>
#include <string>

#include "app/SpritePool.h"
#include "app/TemplatePool.h"
#include "audio/SFXManager.h"
#include "engine/colliders/Collider.h"
#include "engine/core/Node.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/BlockManager.h"
#include "game/field/BlockScript.h"
#include "game/items/ItemManager.h"
#include "game/items/LaserScript.h"
#include "game/items/ParticleManager.h"
#include "profile/GameData.h"

namespace game {
namespace {

constexpr int kSize = BlockManager::BLOCK_SIZE;
constexpr int kWholeLife = -999;     // damage that breaks any block
constexpr float kFlashScale = 1.1f;  // the life text swells while the block flashes
constexpr float kFlashTime = 0.04f;  // seconds of game time
constexpr int kBigBurst = 60;        // particles of a big block's burst
constexpr float kBigBurstSide = 190;

// Shock charges released by a broken shock block.
constexpr int kShockItems = 5;
constexpr int kShockAttempts = 302;
constexpr int kShockRadius = 3;

const char* EyeSprite(bool breakable) {
  // A closed eye can be broken; an open one swallows balls.
  return breakable ? "BLOCK_EYE_OFF" : "BLOCK_EYE_ON";
}

}  // namespace

void BlockScript::AddCurLife(int life, bool isLaser, bool isBind) {
  if (IsUnbreakable() || (!toggleBreakable && !isLaser)) return;
  ChangeColor();
  curLife += life;
  ShowLife();
  if (!isBind && IsBindBlock()) {
    // One life for the whole group: the partners take the same change.
    BindAddCurLife(bindL.Get(), "L", life, false);
    BindAddCurLife(bindR.Get(), "R", life, false);
    BindAddCurLife(bindU.Get(), "U", life, false);
    BindAddCurLife(bindD.Get(), "D", life, false);
  }
  if (curLife >= 1 || !isAlive) {
    audio::SFXManager::Instance().PlayEffect("BlockHit");
    return;
  }
  Break(isBind);
}

void BlockScript::Break(bool isBind) {
  isAlive = false;
  profile::GameData& gd = profile::GameData::Instance();
  // What AddPoint is about to give this block.
  SpawnDestroyEffect((gd.LastChance ? 2 : 1) * (gd.BonusPoint + 10));
  BreakByType();
  gd.AddPoint(false);
  // The destroy sound rises with the combo.
  audio::SFXManager& sfx = audio::SFXManager::Instance();
  sfx.SetPitch(1.0f + static_cast<float>(gd.BonusPoint) / 200.0f);
  sfx.PlayEffect("Destroy", 0, 0.05f, true);
  gd.DestroyedBlock += 1;
  if (!isBind && IsBindBlock()) {
    // The group breaks with it, each member scoring in turn.
    BindAddCurLife(bindL.Get(), "L", kWholeLife, false);
    BindAddCurLife(bindR.Get(), "R", kWholeLife, false);
    BindAddCurLife(bindU.Get(), "U", kWholeLife, false);
    BindAddCurLife(bindD.Get(), "D", kWholeLife, false);
  }
  ClearNeighbourLinks();
  GetNode()->Destroy();
  if (BlockManager* blocks = BlockManager::instance()) blocks->CheckEnd();
}

void BlockScript::SpawnDestroyEffect(int points) {
  const engine::Node* templ =
      app::TemplatePool::Instance().Get(app::TemplatePool::EFFECT_BLOCK_DESTROY);
  ParticleManager* layer = ParticleManager::Layer(0);
  if (!templ || !layer) return;
  // Set up before it joins the field: the burst fires as soon as it is shown.
  std::unique_ptr<engine::Node> fx = templ->CloneTree();
  if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) {
    if (const engine::Image* body = blockImage.Get()) ps->startColor = body->color;
    switch (blockType) {
      case BlockType::Circle:
        ps->sprite = app::SpritePool::Get("PARTICLE_CIRCLE");
        break;
      case BlockType::TriangleUL:
      case BlockType::TriangleUR:
      case BlockType::TriangleDL:
      case BlockType::TriangleDR: {
        // Debris turned like the block's own triangle.
        static constexpr float kTurn[] = {0, 90, 270, 180};
        ps->sprite = app::SpritePool::Get("PARTICLE_TRIANGLE");
        ps->startRotation =
            kTurn[static_cast<int>(blockType) - static_cast<int>(BlockType::TriangleUL)];
        break;
      }
      case BlockType::Dynamite:
        ps->burst = kBigBurst;
        ps->shapeSize = {kBigBurstSide, kBigBurstSide};
        ps->sprite = app::SpritePool::Get("PARTICLE_CIRCLE");
        break;
      case BlockType::LightBlock:
        ps->burst = kBigBurst;
        ps->shapeSize = {kBigBurstSide, kBigBurstSide};
        break;
      default:
        break;
    }
  }
  if (auto* text = fx->GetComponentInChildren<engine::Text>(true))
    text->text = "+" + std::to_string(points);
  // On the block's own cell, also for the first member of a group drawn off its cell.
  engine::Vec2 offset{};
  if (const auto* c = GetNode()->GetComponent<engine::Collider>()) offset = c->offset;
  const engine::Vec2 at = GetNode()->LocalToScene(offset);
  engine::Node* placed = layer->GetNode()->AddChild(std::move(fx));
  placed->SetScenePosition(engine::Vec3{at, placed->ScenePosition().z});
}

void BlockScript::BreakByType() {
  const float x = static_cast<float>(kSize * xPos), y = static_cast<float>(kSize * yPos);
  BlockManager* blocks = BlockManager::instance();
  switch (blockType) {
    case BlockType::LaserH:
      LaserScript::CreateLaser(x, y, LaserType::H);
      break;
    case BlockType::LaserV:
      LaserScript::CreateLaser(x, y, LaserType::V);
      break;
    case BlockType::LaserVH:
      LaserScript::CreateLaser(x, y, LaserType::H);
      LaserScript::CreateLaser(x, y, LaserType::V);
      break;
    case BlockType::LaserX:
      LaserScript::CreateLaser(x, y, LaserType::X);
      break;
    case BlockType::Bomb:
      LaserScript::CreateBomb(x, y);
      break;
    case BlockType::ItemCoin:
      if (ItemManager* items = ItemManager::instance())
        if (ItemScript* coin = items->CreateItem(xPos, yPos, ItemType::Coin, -1))
          coin->UseItem(nullptr);
      break;
    case BlockType::ItemShock:
      ScatterShockItems();
      break;
    case BlockType::Dynamite:
      // Everything breakable goes, the waiting area included.
      if (blocks)
        for (int i = 0; i < blocks->ChildCount(); ++i)
          if (BlockScript* b = blocks->GetChildScript(i); b && b != this)
            b->AddCurLife(kWholeLife, true, false);
      audio::SFXManager::Instance().PlayEffect("Dynamite");
      break;
    case BlockType::LightBlock:
      if (blocks) blocks->useRedLight = false;
      break;
    default:
      break;
  }
}

void BlockScript::ScatterShockItems() {
  BlockManager* blocks = BlockManager::instance();
  ItemManager* items = ItemManager::instance();
  if (!items) return;
  engine::Random& random = GetWorld()->Rng();
  int placed = 0;
  int f = kShockRadius;
  for (int attempt = 1; attempt <= kShockAttempts && placed < kShockItems; ++attempt) {
    // Upper bounds are exclusive: column 5 and the rows above 5 are never drawn.
    const int col = random.Range(std::max(xPos - f, -5), std::min(xPos + f, 5));
    const int row = random.Range(std::max(yPos - f, -6), std::min(yPos + f, 6));
    const bool taken = (blocks && blocks->GetBlockByPos(col, row)) || items->GetItemByPos(col, row);
    if (!taken) {
      // Each charge starts on the broken block and slides out to its cell.
      if (ItemScript* shock = items->CreateItem(xPos, yPos, ItemType::Shock, -1)) {
        shock->SetPos(col, row, false);
        ++placed;
      }
    }
    if (attempt % 10 == 1) ++f;
  }
}

void BlockScript::ShockHit(bool damage) {
  if (engine::Node* p = shockParticle.Get(); p && !p->ActiveSelf()) {
    p->SetActive(true);
    // The whole bound group sparkles.
    for (BlockScript* b : {bindL.Get(), bindR.Get(), bindU.Get(), bindD.Get()})
      if (b) b->ShockHit(false);
  }
  if (damage) AddCurLife(-1, false, false);
}

void BlockScript::SetBreakable(bool breakable, int ty) {
  if (!IsToggleType(blockType)) return;
  // Near the bottom line a toggle can always be broken.
  toggleBreakable = ty < -6 || breakable;
  if (engine::Image* img = typeImage.Get())
    img->sprite = app::SpritePool::Get(toggleBreakable ? "BLOCK_TOGGLE_ON" : "BLOCK_TOGGLE_OFF");
}

void BlockScript::UpdateEye(float dt) {
  engine::Image* img = typeImage.Get();
  if (yPos < -6) {
    // Next to the bottom line the eye closes for good.
    if (!toggleBreakable) {
      toggleBreakable = true;
      if (img) img->sprite = app::SpritePool::Get(EyeSprite(true));
      if (engine::Text* t = lifeText.Get()) t->SetEnabled(true);
    }
    return;
  }
  eyeToggleTime += dt;
  if (eyeToggleTime >= EYE_TOGGLE_DELAY) {
    eyeToggleTime -= EYE_TOGGLE_DELAY;
    toggleBreakable = !toggleBreakable;
    if (img) img->sprite = app::SpritePool::Get(EyeSprite(toggleBreakable));
  }
  if (engine::Text* t = lifeText.Get()) t->SetEnabled(yPos <= 5 && toggleBreakable);
}

void BlockScript::UpdateHitFlash() {
  engine::Image* body = blockImage.Get();
  if (!body || lastLife == curLife || !(body->color == defaultColor)) return;
  body->color = hitColor;
  ChangeBlockSize(kFlashScale);
  StartSequence(HitFlashEnd());
}

engine::Sequence BlockScript::HitFlashEnd() {
  co_await engine::WaitSeconds(kFlashTime);
  lastLife = curLife;
  if (engine::Image* body = blockImage.Get()) body->color = defaultColor;
  ChangeBlockSize(1);
  ChangeColor();
}

void BlockScript::Skill_MoveUp() {
  if (yPos > 5 || blockType == BlockType::Skill) return;
  if (blockType == BlockType::Dynamite && yPos == 4) {
    // Its footprint would reach the buffer row.
    AddCurLife(kWholeLife, true, false);
    return;
  }
  if (yPos < 5) {
    PlaceAt(xPos, yPos + 1);
    movePos = true;
    return;
  }
  // Pushed off the top row.
  if (IsUnbreakable()) {
    EndMove();
  } else {
    AddCurLife(kWholeLife, true, false);
  }
}

void BlockScript::ChangeBlockSize(float scale) {
  if (engine::Text* t = lifeText.Get()) t->GetNode()->SetLocalScale({scale, scale});
  if (IsBigBlock())
    if (engine::Image* img = typeImage.Get()) img->GetNode()->SetLocalScale({scale, scale});
}

}  // namespace game
