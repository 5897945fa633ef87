// The menu's sprites painted by code: the stage button faces (plain, next to play, locked,
// the event stage), the one to three stars of a cleared stage, the lock and the prize box,
// the sound, push and colour-blind palette icons on and off, and the logo's ball; each painted at
// the size it is shown (content/SpritePainter.h), so that it is crisp in a window of any size.
#include "content/MenuSprites.h"

#include <mutex>
#include <vector>

#include "app/SpritePool.h"
#include "content/SpritePainter.h"

namespace content {
namespace {

using engine::Color;
using namespace sprites;

// The menu's stars: five tips, the notches at 0.45 of their radius.
Shape Star(float cx, float cy, float outer) {
  return sprites::Star(cx, cy, outer, outer * 0.45f, 5);
}

// A stage button face: a rounded tile with a lighter top and a dark rim.
Art Face(Color body, Color rim) {
  return Paint(96, 96,
               {{RoundBox(0.96f, 0.96f, 0.3f), rim},
                {RoundBox(0.86f, 0.86f, 0.24f), body},
                {Box(-0.7f, 0.35f, 0.7f, 0.72f), Color{1, 1, 1, 0.16f}}});
}

// One to three stars in a row.
Art Stars(int lit) {
  const Color on{1, 0.84f, 0.2f, 1}, off{0.22f, 0.24f, 0.32f, 1}, rim{0.1f, 0.08f, 0.05f, 1};
  std::vector<Layer> layers;
  for (int i = 0; i < 3; ++i) {
    const float cx = -0.64f + 0.64f * float(i), cy = i == 1 ? 0.08f : -0.04f;
    layers.push_back({Star(cx, cy, 0.34f), rim});
    layers.push_back({Star(cx, cy, 0.27f), i < lit ? on : off});
  }
  return Paint(120, 44, layers);
}

Art Lock() {
  const Color metal{0.82f, 0.84f, 0.9f, 1}, dark{0.2f, 0.22f, 0.3f, 1};
  return Paint(48, 48,
               {{Minus(Ring(0, 0.2f, 0.34f, 0.52f), Box(-1, -1, 1, 0.2f)), metal},
                {Box(-0.52f, 0.2f, -0.34f, 0.3f), metal},
                {Box(0.34f, 0.2f, 0.52f, 0.3f), metal},
                {RoundBox(0.7f, 0.5f, 0.12f), metal},
                {Box(-0.06f, -0.55f, 0.06f, -0.15f), dark},
                {Circle(0, -0.1f, 0.14f), dark}});
}

Art PrizeBox(bool open) {
  const Color box{0.95f, 0.45f, 0.2f, 1}, ribbon{1, 0.86f, 0.25f, 1}, inside{0.45f, 0.15f, 0.1f, 1};
  std::vector<Layer> layers{{RoundBox(0.72f, 0.5f, 0.08f), box},
                            {Box(-0.12f, -0.55f, 0.12f, 0.5f), ribbon}};
  if (open)
    layers.push_back({Poly({{-0.8f, 0.5f}, {0.8f, 0.5f}, {0.6f, 0.95f}, {-0.6f, 0.95f}}), inside});
  else
    layers.push_back({RoundBox(0.82f, 0.16f, 0.06f), ribbon});
  layers.push_back({Any({Circle(-0.22f, 0.62f, 0.18f), Circle(0.22f, 0.62f, 0.18f)}), ribbon});
  return Paint(64, 64, layers);
}

// A speaker, with sound waves when on and a cross when off.
Art Speaker(bool on) {
  const Color ink{1, 1, 1, 1}, off{1, 0.35f, 0.3f, 1};
  std::vector<Layer> layers{
      {Any({Box(-0.8f, -0.25f, -0.45f, 0.25f),
            Poly({{-0.5f, -0.25f}, {-0.5f, 0.25f}, {0, 0.65f}, {0, -0.65f}})}),
       ink}};
  if (on) {
    layers.push_back({Minus(Ring(0, 0, 0.3f, 0.44f), Box(-1, -1, 0.12f, 1)), ink});
    layers.push_back({Minus(Ring(0, 0, 0.58f, 0.72f), Box(-1, -1, 0.2f, 1)), ink});
  } else {
    layers.push_back({Capsule({0.25f, -0.35f}, {0.85f, 0.35f}, 0.09f), off});
    layers.push_back({Capsule({0.25f, 0.35f}, {0.85f, -0.35f}, 0.09f), off});
  }
  return Paint(64, 64, layers);
}

// A bell, struck through when off.
Art Bell(bool on) {
  const Color ink{1, 1, 1, 1}, off{1, 0.35f, 0.3f, 1};
  std::vector<Layer> layers{
      {Any({Poly({{-0.6f, -0.45f}, {0.6f, -0.45f}, {0.42f, 0.3f}, {-0.42f, 0.3f}}),
            Circle(0, 0.3f, 0.42f), Box(-0.8f, -0.6f, 0.8f, -0.42f)}),
       ink},
      {Circle(0, -0.72f, 0.16f), ink}};
  if (!on) layers.push_back({Capsule({-0.85f, -0.85f}, {0.85f, 0.85f}, 0.09f), off});
  return Paint(64, 64, layers);
}

// A block showing its life step as a row of pips (the colour-blind palette's cue), struck
// through when off.
Art StepPips(bool on) {
  const Color ink{1, 1, 1, 1}, off{1, 0.35f, 0.3f, 1};
  std::vector<Layer> layers{
      {Minus(RoundBox(0.72f, 0.72f, 0.2f), RoundBox(0.56f, 0.56f, 0.12f)), ink},
      {Box(-0.3f, 0.08f, 0.3f, 0.3f), ink},
      {Any({Circle(-0.3f, -0.26f, 0.12f), Circle(0, -0.26f, 0.12f), Circle(0.3f, -0.26f, 0.12f)}),
       ink}};
  if (!on) layers.push_back({Capsule({-0.85f, -0.85f}, {0.85f, 0.85f}, 0.09f), off});
  return Paint(64, 64, layers);
}

Art Coin() {
  return Paint(48, 48,
               {{Circle(0, 0, 0.95f), Color{0.75f, 0.5f, 0.08f, 1}},
                {Circle(0, 0, 0.78f), Color{1, 0.8f, 0.2f, 1}},
                {Box(-0.12f, -0.45f, 0.12f, 0.45f), Color{0.85f, 0.6f, 0.1f, 1}}});
}

}  // namespace

void RegisterMenuSprites() {
  static std::once_flag once;
  std::call_once(once, [] {
    using app::SpritePool;
    Register(SpritePool::STAGE_0, [] {
      return Face({0.22f, 0.5f, 0.95f, 1}, {0.08f, 0.2f, 0.45f, 1});
    });
    Register(SpritePool::STAGE_NOW, [] {
      return Face({0.98f, 0.6f, 0.12f, 1}, {0.55f, 0.28f, 0.05f, 1});
    });
    Register(SpritePool::STAGE_OFF, [] {
      return Face({0.3f, 0.32f, 0.4f, 1}, {0.14f, 0.15f, 0.2f, 1});
    });
    Register(SpritePool::STAGE_BONUS, [] {
      return Face({0.65f, 0.3f, 0.9f, 1}, {0.3f, 0.1f, 0.45f, 1});
    });
    Register(SpritePool::STAGE_1, [] { return Stars(1); });
    Register(SpritePool::STAGE_2, [] { return Stars(2); });
    Register(SpritePool::STAGE_3, [] { return Stars(3); });
    Register(kLockSprite, Lock);
    Register(SpritePool::BOX_CLOSE, [] { return PrizeBox(false); });
    Register(SpritePool::BOX_OPEN, [] { return PrizeBox(true); });
    Register(SpritePool::SOUND_ON, [] { return Speaker(true); });
    Register(SpritePool::SOUND_OFF, [] { return Speaker(false); });
    Register(SpritePool::PUSH_ON, [] { return Bell(true); });
    Register(SpritePool::PUSH_OFF, [] { return Bell(false); });
    Register(SpritePool::COLORBLIND_ON, [] { return StepPips(true); });
    Register(SpritePool::COLORBLIND_OFF, [] { return StepPips(false); });
    Register(SpritePool::COIN, Coin);  // unless the bonus popups painted theirs first
  });
}

}  // namespace content
