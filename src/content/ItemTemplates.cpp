// The item template: a kind image over a small trigger box, hidden beam nodes for the laser
// and bomb items, the trigger burst, the wormholes' swirls; and the shock charge.
#include "content/ItemTemplates.h"

#include <mutex>

#include "app/TemplatePool.h"
#include "engine/anim/Animator.h"
#include "engine/colliders/Collider.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/items/ItemScript.h"
#include "game/items/ParticleShockItem.h"

namespace content {
namespace {

using engine::AnimProperty;

constexpr float kKindSize = 50;
constexpr float kTriggerSize = 40;
constexpr engine::Color kBeamColor{1, 0.62f, 0.12f, 0.95f};

// A beam: a rectangle whose width is its length and whose height its thickness (0 = off).
engine::Node* AddBeam(engine::Node& parent, const char* name, float rotation, engine::Vec2 size) {
  engine::Node* beam = parent.CreateChild(name);
  beam->SetLocalRotation(rotation);
  auto* img = beam->AddComponent<engine::Image>();
  img->size = size;
  img->color = kBeamColor;
  img->order = -1;
  beam->SetActive(false);
  return beam;
}

engine::AnimTrack Track(const char* target, AnimProperty p, std::vector<engine::AnimKey> keys) {
  return engine::AnimTrack{target, p, std::move(keys)};
}

// Items breathe gently so the field never looks frozen.
std::shared_ptr<const engine::AnimController> IdleClip() {
  static auto clip = [] {
    auto c = std::make_shared<engine::AnimController>();
    engine::AnimState idle;
    idle.name = "ItemIdle";
    idle.duration = 1.2f;
    idle.loop = true;
    idle.tracks.push_back(
        Track("Image_Type", AnimProperty::Scale, {{0, 1}, {0.6f, 1.08f}, {1.2f, 1}}));
    c->Add(idle);
    c->defaultState = "ItemIdle";
    return c;
  }();
  return clip;
}

// A spinning ring: turns once every two seconds, one way or the other.
std::shared_ptr<const engine::AnimController> SpinClip(bool clockwise) {
  auto make = [](float turn) {
    auto c = std::make_shared<engine::AnimController>();
    engine::AnimState spin;
    spin.name = "Spin";
    spin.duration = 2;
    spin.loop = true;
    spin.tracks.push_back(Track("", AnimProperty::Rotation, {{0, 0}, {2, turn}}));
    c->Add(spin);
    c->defaultState = "Spin";
    return std::shared_ptr<const engine::AnimController>(c);
  };
  static auto cw = make(-360), ccw = make(360);
  return clockwise ? cw : ccw;
}

// The swirl of a wormhole: drifting sparks and a turning ring of its own sprite.
void AddWormholeParticle(engine::Node& item, const char* name, const char* sprite,
                         engine::Color color, bool clockwise) {
  engine::Node* node = item.CreateChild(name);
  auto* ps = node->AddComponent<engine::ParticleSystem>();
  ps->startColor = color;
  ps->burst = 4;
  ps->rate = 14;
  ps->loop = true;
  ps->duration = 1;
  ps->lifetime = 0.9f;
  ps->startSize = {4, 9};
  ps->startSpeed = {8, 36};
  ps->shapeSize = {46, 46};
  ps->order = 2;
  engine::Node* ring = node->CreateChild("Swirl");
  auto* img = ring->AddComponent<engine::Image>();
  img->sprite = sprite;
  img->size = {64, 64};
  img->color = {1, 1, 1, 0.45f};
  img->order = 0;
  ring->AddComponent<engine::Animator>(SpinClip(clockwise));
  node->SetActive(false);
}

// The burst played when an item fires; its colour is set by the item.
void AddUseParticle(engine::Node& item) {
  engine::Node* node = item.CreateChild("Particle_ItemUse");
  auto* ps = node->AddComponent<engine::ParticleSystem>();
  ps->burst = 18;
  ps->duration = 0.1f;
  ps->lifetime = 0.45f;
  ps->startSize = {5, 11};
  ps->startSpeed = {80, 260};
  ps->playOnEnable = false;
  ps->order = 3;
  node->SetActive(false);
}

}  // namespace

std::unique_ptr<engine::Node> BuildItemTemplate() {
  auto node = std::make_unique<engine::Node>(app::TemplatePool::GAME_ITEM);

  auto* kind = node->CreateChild("Image_Type")->AddComponent<engine::Image>();
  kind->shape = engine::ImageShape::Circle;
  kind->size = {kKindSize, kKindSize};
  kind->order = 1;

  // Lengths are fitted to the field when a beam fires.
  AddBeam(*node, "LaserH", 0, {715, 0});
  AddBeam(*node, "LaserV", 90, {910, 0});
  engine::Node* diagonal = AddBeam(*node, "LaserX", 45, {1000, 0});
  AddBeam(*diagonal, "LaserXC", 90, {1000, 0});
  engine::Node* bomb = AddBeam(*node, "Bomb", 0, {0, 0});
  bomb->GetComponent<engine::Image>()->color = {1, 0.45f, 0.1f, 0.6f};

  AddUseParticle(*node);
  AddWormholeParticle(*node, "Particle_WormholeIn", "ITEM_WORMHOLE_IN", {0.8f, 0.4f, 1, 0.9f},
                      true);
  AddWormholeParticle(*node, "Particle_WormholeOut", "ITEM_WORMHOLE_OUT", {0.3f, 1, 1, 0.9f},
                      false);

  auto* trigger = node->AddComponent<engine::Collider>();
  trigger->kind = engine::ColliderKind::Box;
  trigger->size = {kTriggerSize, kTriggerSize};
  trigger->tag = "Item";
  trigger->layer = "Object";

  node->AddComponent<engine::Animator>(IdleClip());
  node->AddComponent<game::ItemScript>();
  return node;
}

std::unique_ptr<engine::Node> BuildShockItemTemplate() {
  auto node = std::make_unique<engine::Node>(app::TemplatePool::PARTICLE_SHOCKITEM);
  auto* glow = node->AddComponent<engine::Image>();
  glow->sprite = "SHOCK_CIRCLE";
  glow->size = {54, 54};
  glow->color = {1, 0.92f, 0.2f, 0.85f};

  auto* bolt = node->CreateChild("Image_Shock")->AddComponent<engine::Image>();
  bolt->sprite = "ITEM_SHOCK";
  bolt->size = {34, 34};
  bolt->order = 1;

  engine::Node* sparks = node->CreateChild("Particle_Spark");
  auto* ps = sparks->AddComponent<engine::ParticleSystem>();
  ps->sprite = "SHOCK_TRIANGLE";
  ps->startColor = {1, 0.95f, 0.3f, 1};
  ps->burst = 6;
  ps->rate = 30;
  ps->loop = true;
  ps->lifetime = 0.35f;
  ps->startSize = {6, 11};
  ps->startSpeed = {30, 90};
  ps->startRotation = 0;
  ps->order = 2;

  node->AddComponent<engine::Animator>(SpinClip(true));
  node->AddComponent<game::ParticleShockItem>()->speed = 0.2f;
  return node;
}

void RegisterItemTemplates() {
  // Once for the program: every world builds from the same table.
  static std::once_flag once;
  std::call_once(once, [] {
    using app::TemplatePool;
    RegisterItemSprites();
    RegisterLaserTemplates();
    TemplatePool::Register(TemplatePool::GAME_ITEM, [] { return BuildItemTemplate(); });
    TemplatePool::Register(TemplatePool::PARTICLE_SHOCKITEM,
                           [] { return BuildShockItemTemplate(); });
  });
}

}  // namespace content
