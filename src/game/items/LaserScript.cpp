// Beam and blast effects: creation on the field effect layer, placement, the damage pass
// and the sound; the flash is the template's animation, which ends with the node's removal.
#include "game/items/LaserScript.h"

#include <cmath>
#include <vector>

#include "app/TemplatePool.h"
#include "audio/SFXManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/field/BlockManager.h"
#include "game/field/BlockScript.h"
#include "game/items/BeamSpan.h"
#include "game/items/LaserRules.h"
#include "game/items/ParticleManager.h"
#include "profile/GameData.h"

namespace game {
namespace {

constexpr int kSize = BlockManager::BLOCK_SIZE;
constexpr int kProtect = BlockManager::BLOCK_PROTECT_ZONE;

// The field effect layer, or the scene root of a world without one (tools, tests).
engine::Node* EffectParent() {
  if (ParticleManager* layer = ParticleManager::Layer(0)) return layer->GetNode();
  engine::World* w = engine::World::Current();
  return w ? &w->SceneRoot() : nullptr;
}

// An effect node from its template; without the template a bare node that deals the damage
// and goes at the end of the frame.
LaserScript* MakeEffect(const char* templ, engine::Node* parent) {
  if (!parent) return nullptr;
  if (const engine::Node* t = app::TemplatePool::Instance().Get(templ)) {
    engine::Node* node = engine::Instantiate(*t, parent);
    if (LaserScript* s = node->GetComponent<LaserScript>()) return s;
    node->DestroyImmediate();
  }
  engine::Node* bare = parent->CreateChild("Laser");
  LaserScript* s = bare->AddComponent<LaserScript>();
  bare->Destroy();
  return s;
}

// The beam's cell: field coordinates truncated, then divided toward zero.
int CellOf(float v) {
  return static_cast<int>(std::trunc(v)) / kSize;
}

// One pass over the blocks in child order. The count is read again every step: a chain may
// add effects, never blocks, and dead blocks stay in the list until the frame ends.
template <class Rule>
void DamagePass(int cx, int cy, Rule rule) {
  BlockManager* blocks = BlockManager::instance();
  if (!blocks) return;
  for (int i = 0; i < blocks->ChildCount(); ++i) {
    BlockScript* b = blocks->GetChildScript(i);
    if (!b || b->yPos > kProtect || !b->GetIsAlive()) continue;
    BeamHit hit = rule(b->xPos - cx, b->yPos - cy, LaserScript::IsBigBlock(b));
    if (hit != BeamHit::None) ApplyBeamHit(*b, hit);
  }
}

}  // namespace

LaserScript* LaserScript::CreateLaser(float x, float y, LaserType type) {
  LaserScript* laser = MakeEffect(app::TemplatePool::GAME_LASER, EffectParent());
  if (laser) laser->InitLaser(x, y, type);
  return laser;
}

LaserScript* LaserScript::CreateBomb(float x, float y) {
  LaserScript* bomb = MakeEffect(app::TemplatePool::GAME_BOMB, EffectParent());
  if (bomb) bomb->InitBomb(x, y);
  return bomb;
}

void LaserScript::FireReviveBeams() {
  for (float y : {-520.0f, -455.0f, -390.0f}) CreateLaser(0, y, LaserType::H);
}

void LaserScript::FitBeam(float x, float y, float angleDegrees) {
  engine::Node* beam = GetNode()->Find("Beam");
  if (!beam) return;
  BeamSpan span = FieldSpan({x, y}, angleDegrees);
  beam->SetLocalPosition(span.mid, 0);
  std::vector<engine::Image*> images;
  beam->GetComponentsInChildren(images, true);
  for (engine::Image* img : images) img->size.x = span.length;
}

void LaserScript::InitLaser(float x, float y, LaserType type) {
  laserType = type;
  const int before = profile::GameData::Instance().DestroyedBlock;
  engine::Node* node = GetNode();
  const int cx = CellOf(x), cy = CellOf(y);
  auto beamRule = [type](int dx, int dy, bool big) { return LaserBeamHit(type, dx, dy, big); };
  switch (type) {
    case LaserType::V:
      node->SetLocalPosition(engine::Vec3{x, 0, 0});
      node->SetLocalRotation(90);
      FitBeam(x, 0, 90);
      DamagePass(cx, cy, beamRule);
      break;
    case LaserType::H:
      node->SetLocalPosition(engine::Vec3{0, y, 0});
      node->SetLocalRotation(0);
      FitBeam(0, y, 0);
      DamagePass(cx, cy, beamRule);
      break;
    case LaserType::X: {
      node->SetLocalPosition(engine::Vec3{x, y, 0});
      node->SetLocalRotation(45);
      FitBeam(x, y, 45);
      // The second diagonal is drawn by a child beam; this node deals both diagonals.
      LaserScript* cross = MakeEffect(app::TemplatePool::GAME_LASER, node);
      if (cross) cross->InitLaser(x, y, LaserType::XC);
      DamagePass(cx, cy, beamRule);
      break;
    }
    case LaserType::XC:
      node->SetLocalPosition(engine::Vec3{0, 0, 0});
      node->SetLocalRotation(90);
      FitBeam(x, y, 135);
      break;
    case LaserType::B:
      break;
  }
  ReportLaserKills(before);
  audio::SFXManager::Instance().PlayEffect("Laser");
}

void LaserScript::InitBomb(float x, float y) {
  laserType = LaserType::B;
  const int before = profile::GameData::Instance().DestroyedBlock;
  engine::Node* node = GetNode();
  node->SetLocalPosition(engine::Vec3{x, y, 0});
  if (auto* anim = node->GetComponent<engine::Animator>()) anim->Play(BOMB_STATE);
  DamagePass(CellOf(x), CellOf(y), BombBlastHit);
  ReportLaserKills(before);
  audio::SFXManager::Instance().PlayEffect("Laser");
}

bool LaserScript::IsBigBlock(const BlockScript* block) {
  return block &&
         (block->blockType == BlockType::Dynamite || block->blockType == BlockType::LightBlock);
}

void LaserScript::OnAnimationEvent(const std::string& event) {
  if (event == END_EVENT) GetNode()->Destroy();
}

}  // namespace game
