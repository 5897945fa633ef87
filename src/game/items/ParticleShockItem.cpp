// The shock charge: its fall during the volley and its flight to the special button.
#include "game/items/ParticleShockItem.h"

#include "audio/SFXManager.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "game/field/BallManager.h"
#include "game/field/Define.h"
#include "game/field/GameController.h"
#include "game/items/ParticleManager.h"
#include "game/skills/SkillManager.h"

namespace game {
namespace {

constexpr float kSlide = 0.1f;    // fraction of the remaining way per frame
constexpr float kArrive = 10;     // close enough to count as arrived
constexpr float kFallGrowth = 2;  // speed gained per second of falling

engine::Node* FindByName(engine::Node& n, const char* name) {
  if (n.Name() == name && !n.IsDestroyed()) return &n;
  for (const auto& c : n.Children())
    if (engine::Node* f = FindByName(*c, name)) return f;
  return nullptr;
}

// Aiming phases: the volley is over and the charge may fly. Without a turn controller (tools,
// tests) the field counts as waiting for the player.
bool BetweenVolleys() {
  GameController* gc = GameController::instance();
  if (!gc) return true;
  Phase p = gc->GetPhase();
  return p == Phase::WaitForShoot || p == Phase::PrepareShoot;
}

}  // namespace

int ParticleShockItem::GaugePoints() {
  return (Define::SHOCK_GAUGE_MAX * 2 + 9) / 10;
}

engine::Vec2 ParticleShockItem::ButtonPoint() {
  engine::World* w = engine::World::Current();
  ParticleManager* overlay = ParticleManager::Layer(ParticleManager::OVERLAY);
  if (!w || !overlay) return BUTTON_FALLBACK;
  engine::Node* button = FindByName(w->SceneRoot(), BUTTON_NODE);
  if (!button) return BUTTON_FALLBACK;
  return overlay->GetNode()->SceneToLocal(button->ScenePosition().xy());
}

void ParticleShockItem::OnCreate() {
  pos.Reset(GetNode());
  ParticleManager* field = ParticleManager::Layer(ParticleManager::FIELD);
  int count = field && GetNode()->Parent() == field->GetNode() ? field->ShockItemCount() : 1;
  delay = 0.1f * static_cast<float>(count);
}

void ParticleShockItem::Update() {
  float dt = GetWorld()->DeltaTime();
  if (BetweenVolleys())
    FlyToButton(dt);
  else
    Fall(dt);
}

void ParticleShockItem::Fall(float dt) {
  engine::Node* node = pos.Get();
  if (!node) return;
  BallManager* balls = BallManager::instance();
  float floor = (balls ? balls->curSpawnPos.y : Define::LAUNCH_LINE_Y) + FLOOR_ABOVE_LAUNCH;
  engine::Vec3 p = node->LocalPosition();
  if (p.y <= floor) return;
  p.y -= speed * Define::BALL_SPD * dt;
  speed += kFallGrowth * dt;
  if (p.y <= floor) p.y = floor;
  node->SetLocalPosition(p);
}

void ParticleShockItem::FlyToButton(float dt) {
  engine::Node* node = pos.Get();
  if (!node) return;
  if (ParticleManager* overlay = ParticleManager::Layer(ParticleManager::OVERLAY))
    if (node->Parent() != overlay->GetNode()) node->SetParent(overlay->GetNode(), true);
  if (delay > 0) {
    delay -= dt;
    return;
  }
  engine::Vec2 target = ButtonPoint();
  engine::Vec2 p = node->LocalPosition().xy();
  p += (target - p) * kSlide;
  node->SetLocalPosition(engine::Vec3{p, 0});
  if (engine::Distance(p, target) > kArrive) return;
  node->SetLocalPosition(engine::Vec3{target, 0});
  if (SkillManager* skills = SkillManager::instance()) skills->AddSpecialGauge(GaugePoints());
  audio::SFXManager::Instance().PlayEffect("BlockHitSpark");
  node->Destroy();
}

}  // namespace game
