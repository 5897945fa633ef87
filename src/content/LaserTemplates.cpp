// The beam and blast effects of laser and bomb blocks: a bright core in a wide glow that
// flares and thins out along the node's x axis, and a 3 x 3 flash with sparks. Each ends with
// the event that removes its node.
#include <memory>

#include "app/TemplatePool.h"
#include "content/ItemTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/items/LaserScript.h"

namespace content {
namespace {

using engine::AnimProperty;
using game::LaserScript;

constexpr float kFlash = 0.4f;  // seconds a beam shows
constexpr float kBlast = 0.6f;  // seconds a blast shows, sparks included

engine::AnimTrack Track(const char* target, AnimProperty p, std::vector<engine::AnimKey> keys) {
  return engine::AnimTrack{target, p, std::move(keys)};
}

// Built on the first call and then shared by every beam, so it holds no state of a single beam.
// Targets are paths below the node that carries the animator.
std::shared_ptr<const engine::AnimController> FlashClip() {
  static auto clip = [] {
    auto c = std::make_shared<engine::AnimController>();
    engine::AnimState s;
    s.name = "LaserFlash";
    s.duration = kFlash;
    // Keys are time and value: the 34 high glow opens at 6.8, swells to 44.2 at 0.05 s, settles at
    // 34 and thins to nothing. Only the height is scaled, so the length fitted for the field stays
    // untouched.
    s.tracks.push_back(
        Track("Beam", AnimProperty::ScaleY, {{0, 0.2f}, {0.05f, 1.3f}, {0.12f, 1}, {kFlash, 0}}));
    s.tracks.push_back(Track("Beam", AnimProperty::ImageAlpha, {{0, 0.6f}, {kFlash, 0}}));
    // The core may end at alpha 0.2 because it is a child of "Beam", whose height reaches 0 at the
    // same moment and takes it along.
    s.tracks.push_back(Track("Beam/Core", AnimProperty::ImageAlpha, {{0, 1}, {kFlash, 0.2f}}));
    // Tied to kFlash like the last keys, so the event comes only once the beam has shrunk away.
    s.events.push_back({kFlash, LaserScript::END_EVENT});
    c->Add(s);
    c->defaultState = s.name;
    return c;
  }();
  return clip;
}

std::shared_ptr<const engine::AnimController> BlastClip() {
  static auto clip = [] {
    auto c = std::make_shared<engine::AnimController>();
    engine::AnimState s;
    s.name = LaserScript::BOMB_STATE;
    s.duration = kBlast;
    // The 195 wide flash goes from about 68 to 218, back to 195, then to 175.5 at 0.45 s, when its
    // alpha reaches 0. The remaining 0.15 s belong to the sparks.
    s.tracks.push_back(
        Track("Blast", AnimProperty::Scale, {{0, 0.35f}, {0.1f, 1.12f}, {0.2f, 1}, {0.45f, 0.9f}}));
    s.tracks.push_back(Track("Blast", AnimProperty::ImageAlpha, {{0, 0.95f}, {0.45f, 0}}));
    s.tracks.push_back(Track("Ring", AnimProperty::Scale, {{0, 0.5f}, {0.35f, 1.6f}}));
    s.tracks.push_back(Track("Ring", AnimProperty::ImageAlpha, {{0, 0.9f}, {0.35f, 0}}));
    // Switches the spark node on as the state starts; the template builds it inactive, so no burst
    // is spent before the blast is played.
    s.tracks.push_back(Track("Particle_Blast", AnimProperty::Active, {{0, 1}}));
    s.events.push_back({kBlast, LaserScript::END_EVENT});
    c->Add(s);
    return c;  // no default state: the blast plays when it is fired
  }();
  return clip;
}

engine::Image* AddImage(engine::Node& parent, const char* name, engine::Vec2 size,
                        engine::Color color, engine::ImageShape shape, int order) {
  auto* img = parent.CreateChild(name)->AddComponent<engine::Image>();
  img->size = size;
  img->color = color;
  img->shape = shape;
  img->order = order;
  return img;
}

}  // namespace

std::unique_ptr<engine::Node> BuildLaserTemplate() {
  auto node = std::make_unique<engine::Node>(app::TemplatePool::GAME_LASER);
  // Lengths are fitted to the field when the beam fires.
  engine::Image* glow =
      AddImage(*node, "Beam", {1000, 34}, {1, 0.42f, 0.08f, 0.6f}, engine::ImageShape::Rect, 0);
  // Hung below the glow's node, not the root, because the clip addresses it as "Beam/Core".
  AddImage(*glow->GetNode(), "Core", {1000, 10}, {1, 0.96f, 0.82f, 1}, engine::ImageShape::Rect, 1);
  node->AddComponent<engine::Animator>(FlashClip());
  node->AddComponent<LaserScript>();
  return node;
}

std::unique_ptr<engine::Node> BuildBombTemplate() {
  auto node = std::make_unique<engine::Node>(app::TemplatePool::GAME_BOMB);
  AddImage(*node, "Blast", {195, 195}, {1, 0.55f, 0.15f, 0.95f}, engine::ImageShape::RoundedRect,
           0);
  AddImage(*node, "Ring", {195, 195}, {1, 0.9f, 0.6f, 0.9f}, engine::ImageShape::Circle, 1);
  engine::Node* sparks = node->CreateChild("Particle_Blast");
  auto* ps = sparks->AddComponent<engine::ParticleSystem>();
  ps->startColor = {1, 0.7f, 0.2f, 1};
  ps->burst = 36;
  ps->duration = 0.1f;
  ps->lifetime = 0.45f;
  ps->startSize = {6, 14};
  ps->startSpeed = {120, 420};
  ps->shapeSize = {120, 120};
  ps->order = 2;
  sparks->SetActive(false);
  // The clip finds "Blast", "Ring" and "Particle_Blast" by name, so renaming a child here means
  // renaming its tracks too.
  node->AddComponent<engine::Animator>(BlastClip());
  node->AddComponent<LaserScript>();
  return node;
}

void RegisterLaserTemplates() {
  using app::TemplatePool;
  // The pool gets a builder, not a node: each call makes a new tree, while the clip stays shared.
  TemplatePool::Register(TemplatePool::GAME_LASER, [] { return BuildLaserTemplate(); });
  TemplatePool::Register(TemplatePool::GAME_BOMB, [] { return BuildBombTemplate(); });
}

}  // namespace content
