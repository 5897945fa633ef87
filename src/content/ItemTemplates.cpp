// The item template: a kind image over a small trigger box, hidden beam nodes for the laser
// and bomb items, and the particle nodes the item switches on.
#include "content/ItemTemplates.h"

#include "app/TemplatePool.h"
#include "engine/colliders/Collider.h"
#include "engine/ui/Image.h"
#include "game/items/ItemScript.h"

namespace content {
namespace {

constexpr float kBeamLength = 1600;  // longer than the field's diagonal
constexpr float kKindSize = 48;
constexpr float kTriggerSize = 40;

// A beam: a rectangle whose width is its length and whose height its thickness (0 = off).
engine::Node* AddBeam(engine::Node& parent, const char* name, float rotation, engine::Vec2 size) {
  engine::Node* beam = parent.CreateChild(name);
  beam->SetLocalRotation(rotation);
  auto* img = beam->AddComponent<engine::Image>();
  img->size = size;
  img->color = {1, 0.5f, 0, 0.9f};
  img->order = -1;
  beam->SetActive(false);
  return beam;
}

}  // namespace

std::unique_ptr<engine::Node> BuildItemTemplate() {
  auto node = std::make_unique<engine::Node>(app::TemplatePool::GAME_ITEM);

  auto* kind = node->CreateChild("Image_Type")->AddComponent<engine::Image>();
  kind->shape = engine::ImageShape::Circle;
  kind->size = {kKindSize, kKindSize};
  kind->order = 1;

  AddBeam(*node, "LaserH", 0, {kBeamLength, 0});
  AddBeam(*node, "LaserV", 90, {kBeamLength, 0});
  engine::Node* diagonal = AddBeam(*node, "LaserX", 45, {kBeamLength, 0});
  AddBeam(*diagonal, "LaserXC", 90, {kBeamLength, 0});
  AddBeam(*node, "Bomb", 0, {0, 0});

  for (const char* particle : {"Particle_ItemUse", "Particle_WormholeIn", "Particle_WormholeOut"})
    node->CreateChild(particle)->SetActive(false);

  auto* trigger = node->AddComponent<engine::Collider>();
  trigger->kind = engine::ColliderKind::Box;
  trigger->size = {kTriggerSize, kTriggerSize};
  trigger->tag = "Item";
  trigger->layer = "Object";

  node->AddComponent<game::ItemScript>();
  return node;
}

void RegisterItemTemplates() {
  app::TemplatePool::Register(app::TemplatePool::GAME_ITEM, [] { return BuildItemTemplate(); });
}

}  // namespace content
