// Templates of the ball and of the short effects around it.
#include <memory>
#include <mutex>

#include "app/TemplatePool.h"
#include "content/Content.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/BallScript.h"

namespace content {
namespace {

// Builds a fresh ball tree on each call and hands its ownership to the caller. The raw pointers
// used on the way only reach into that tree.
std::unique_ptr<engine::Node> MakeBall() {
  auto ball = std::make_unique<engine::Node>("Ball");
  auto* img = ball->AddComponent<engine::Image>();
  img->shape = engine::ImageShape::Circle;
  img->size = {24, 24};
  img->color = {0, 1, 0, 1};
  img->style = engine::ImageStyle::Raised;
  // The glow is 34 wide against the ball's 24, so with no offset set it shows as a rim of 5 on
  // each side.
  engine::Node* spark = ball->CreateChild("Particle_ShockBall");
  auto* sparkImg = spark->AddComponent<engine::Image>();
  sparkImg->shape = engine::ImageShape::Circle;
  sparkImg->size = {34, 34};
  sparkImg->color = {1, 0.95f, 0.4f, 0.8f};
  sparkImg->style = engine::ImageStyle::Glow;
  // Starts hidden, so a new ball looks plain until this child is activated by name or pointer.
  spark->SetActive(false);
  ball->AddComponent<game::BallScript>();
  return ball;
}

// A short burst that removes itself when it is over.
std::unique_ptr<engine::Node> MakeBurst(const char* name, engine::Color color, int count,
                                        float size) {
  auto fx = std::make_unique<engine::Node>(name);
  auto* ps = fx->AddComponent<engine::ParticleSystem>();
  ps->startColor = color;
  ps->burst = count;
  // Sizes range from half of the given size up to all of it: 12 gives 6 to 12.
  ps->startSize = {size * 0.5f, size};
  ps->startSpeed = {60, 220};
  ps->lifetime = 0.45f;
  ps->duration = 0.1f;
  // Must stay off together with the flag below: a looping system would not stop by itself, and the
  // node would never be removed.
  ps->loop = false;
  ps->destroyWhenStopped = true;
  ps->style = engine::ImageStyle::Glow;
  return fx;
}

}  // namespace

void RegisterBallTemplates() {
  // Once for the program: every world builds from the same table.
  static std::once_flag once;
  // Later calls do nothing, and a call made at the same time from another thread waits until the
  // table is filled.
  std::call_once(once, [] {
    using app::TemplatePool;
    TemplatePool::Register(TemplatePool::GAME_BALL, MakeBall);
    // MakeBurst needs arguments, so a lambda without captures fixes them here.
    TemplatePool::Register(TemplatePool::EFFECT_BALL_DESTROY, [] {
      return MakeBurst("Effect_BallDestroy", {1, 0.3f, 0.3f, 1}, 8, 8);
    });
    TemplatePool::Register(TemplatePool::EFFECT_BLOCK_DESTROY, [] {
      auto fx = MakeBurst("Effect_BlockDestroy", {1, 1, 1, 1}, 14, 12);
      // The points the broken block scored ("+15"), over the debris.
      auto* points = fx->CreateChild("Text_Point")->AddComponent<engine::Text>();
      // The text itself is left unset, to be filled in on each built node.
      points->fontSize = 26;
      points->outline = true;
      points->outlineColor = {0, 0, 0, 0.6f};
      return fx;
    });
    TemplatePool::Register(TemplatePool::EFFECT_SHOCK, [] {
      return MakeBurst("Effect_Shock", {1, 0.92f, 0.1f, 1}, 10, 10);
    });
  });
}

}  // namespace content
