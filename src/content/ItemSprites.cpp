// The item sprites, painted by code: a round badge per kind with its symbol (beams, swirls,
// spring arrows, a bomb, extra balls, a coin, a lightning bolt), and the shock particles.
// Painted as layers (content/SpritePainter.h) at any size on screen.
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "content/ItemTemplates.h"
#include "content/SpritePainter.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;

using namespace sprites;

constexpr int kPixels = 96;  // own size; painted at the size shown (items: about 50 units)

// The item symbols' strokes and rings by their middle line and half-width.
Shape Disc(Vec2 c, float r) {
  return Circle(c.x, c.y, r);
}
Shape Ring(Vec2 c, float r, float half) {
  return sprites::Ring(c.x, c.y, r - half, r + half);
}
Shape Segment(Vec2 a, Vec2 b, float half) {
  return Capsule(a, b, half);
}

Vec2 Polar(float r, float degrees) {
  return {r * std::cos(degrees * kPi / 180), r * std::sin(degrees * kPi / 180)};
}

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBadge{0.12f, 0.13f, 0.22f, 0.92f};

// The fills of a sprite, back to front.
struct Canvas {
  std::vector<Layer> layers;
  void Fill(Shape shape, Color color) { layers.push_back({std::move(shape), color}); }
};

// The round badge every item sits on, rimmed in its colour.
Canvas Badge(Color rim) {
  Canvas c;
  c.Fill(Disc({0, 0}, 0.94f), kBadge);
  c.Fill(Ring({0, 0}, 0.86f, 0.07f), rim);
  return c;
}

// A beam symbol: a bar with an arrowhead at both ends, at an angle.
void Beam(Canvas& c, float degrees, Color color) {
  Vec2 a = Polar(0.62f, degrees), b = Polar(-0.62f, degrees);
  c.Fill(Segment(a, b, 0.09f), color);
  for (Vec2 tip : {a, b}) {
    Vec2 dir = tip.Normalized(), side{-dir.y, dir.x};
    Vec2 base = tip - dir * 0.2f;
    c.Fill(Poly({tip + dir * 0.06f, base + side * 0.16f, base - side * 0.16f}), color);
  }
}

Canvas Laser(std::vector<float> angles) {
  const Color orange{1, 0.55f, 0.1f, 1};
  Canvas c = Badge(orange);
  for (float a : angles) Beam(c, a, orange);
  c.Fill(Disc({0, 0}, 0.14f), kWhite);
  return c;
}

Canvas Wormhole(Color color, bool in) {
  Canvas c = Badge(color);
  // Three rings closing in (entrance) or opening out (exit).
  for (int i = 0; i < 3; ++i) {
    float r = 0.2f + 0.2f * i;
    Color k = color;
    k.a = in ? 1.0f - 0.25f * i : 0.5f + 0.25f * i;
    c.Fill(Ring({0, 0}, r, 0.05f), k);
  }
  c.Fill(Disc({0, 0}, 0.1f), in ? Color{0.05f, 0, 0.1f, 1} : kWhite);
  return c;
}

// A spring: a zig-zag coil under an arrow pointing where it throws.
Canvas Spring(float degrees) {
  const Color green{0.3f, 1, 0.45f, 1};
  Canvas c = Badge(green);
  const float ys[] = {-0.62f, -0.5f, -0.38f, -0.26f, -0.14f};
  for (int i = 0; i + 1 < 5; ++i) {
    float x0 = i % 2 ? 0.3f : -0.3f;
    c.Fill(Segment({x0, ys[i]}, {-x0, ys[i + 1]}, 0.05f), kWhite);
  }
  Vec2 from{0, -0.06f}, tip = from + Polar(0.62f, degrees);
  Vec2 dir = Polar(1, degrees), side{-dir.y, dir.x};
  c.Fill(Segment(from, tip - dir * 0.15f, 0.08f), green);
  Vec2 base = tip - dir * 0.26f;
  c.Fill(Poly({tip, base + side * 0.2f, base - side * 0.2f}), green);
  return c;
}

Canvas Bomb() {
  Canvas c = Badge({1, 0.3f, 0.2f, 1});
  c.Fill(Disc({-0.06f, -0.1f}, 0.46f), {0.08f, 0.08f, 0.1f, 1});
  c.Fill(Disc({-0.22f, 0.06f}, 0.1f), {1, 1, 1, 0.35f});
  c.Fill(Segment({0.2f, 0.26f}, {0.42f, 0.5f}, 0.06f), {0.75f, 0.6f, 0.4f, 1});
  c.Fill(Disc({0.48f, 0.56f}, 0.12f), {1, 0.8f, 0.2f, 1});
  return c;
}

// Extra balls: one, two or three green balls and as many pips.
Canvas Balls(int n) {
  const Color green{0.2f, 1, 0.35f, 1};
  Canvas c = Badge(green);
  for (int i = 0; i < n; ++i) {
    float x = (i - (n - 1) * 0.5f) * 0.42f;
    c.Fill(Disc({x, 0.06f}, 0.19f), green);
    c.Fill(Disc({x - 0.06f, 0.12f}, 0.06f), {1, 1, 1, 0.7f});
  }
  // A plus sign under the balls: these join the next volley.
  c.Fill(Segment({-0.14f, -0.48f}, {0.14f, -0.48f}, 0.05f), kWhite);
  c.Fill(Segment({0, -0.62f}, {0, -0.34f}, 0.05f), kWhite);
  return c;
}

Canvas Coin() {
  Canvas c;
  c.Fill(Disc({0, 0}, 0.94f), {0.85f, 0.6f, 0.05f, 1});
  c.Fill(Disc({0, 0}, 0.8f), {1, 0.84f, 0.2f, 1});
  c.Fill(Ring({0, 0}, 0.6f, 0.05f), {0.85f, 0.6f, 0.05f, 1});
  c.Fill(Segment({0, -0.34f}, {0, 0.34f}, 0.1f), {0.85f, 0.6f, 0.05f, 1});
  c.Fill(Disc({-0.36f, 0.4f}, 0.12f), {1, 1, 1, 0.5f});
  return c;
}

void Bolt(Canvas& c, Color color) {
  c.Fill(Poly({{0.22f, 0.78f}, {-0.4f, -0.02f}, {-0.02f, -0.02f}}), color);
  c.Fill(Poly({{-0.14f, 0.02f}, {0.4f, 0.02f}, {-0.22f, -0.78f}}), color);
}

Canvas Shock() {
  const Color yellow{1, 0.92f, 0.02f, 1};
  Canvas c = Badge(yellow);
  Bolt(c, yellow);
  return c;
}

// A soft glow: full in the middle, fading to nothing at the rim.
Canvas ShockCircle() {
  Canvas c;
  for (int i = 0; i < 8; ++i) c.Fill(Disc({0, 0}, 0.95f - 0.11f * i), {1, 1, 1, 0.18f});
  return c;
}

Canvas ShockTriangle() {
  Canvas c;
  c.Fill(Poly({Polar(0.9f, 90), Polar(0.9f, 210), Polar(0.9f, 330)}), kWhite);
  return c;
}

// Registers a sprite's fills, painted at the size it is shown.
void RegisterCanvas(const char* name, const std::function<Canvas()>& make) {
  Register(name, [&make] { return Paint(kPixels, make().layers); });
}

}  // namespace

void RegisterItemSprites() {
  RegisterCanvas("ITEM_LASER_H", [] { return Laser({0}); });
  RegisterCanvas("ITEM_LASER_V", [] { return Laser({90}); });
  RegisterCanvas("ITEM_LASER_VH", [] { return Laser({0, 90}); });
  RegisterCanvas("ITEM_LASER_X", [] { return Laser({45, 135}); });
  RegisterCanvas("ITEM_WORMHOLE_IN", [] { return Wormhole({0.75f, 0.35f, 1, 1}, true); });
  RegisterCanvas("ITEM_WORMHOLE_OUT", [] { return Wormhole({0.3f, 1, 1, 1}, false); });
  RegisterCanvas("ITEM_SPRINGU", [] { return Spring(90); });
  RegisterCanvas("ITEM_SPRINGL", [] { return Spring(135); });
  RegisterCanvas("ITEM_SPRINGR", [] { return Spring(45); });
  RegisterCanvas("ITEM_BOMB", Bomb);
  RegisterCanvas("ITEM_BALL1", [] { return Balls(1); });
  RegisterCanvas("ITEM_BALL2", [] { return Balls(2); });
  RegisterCanvas("ITEM_BALL3", [] { return Balls(3); });
  RegisterCanvas("ITEM_COIN", Coin);
  RegisterCanvas("ITEM_SHOCK", Shock);
  RegisterCanvas("SHOCK_CIRCLE", ShockCircle);
  RegisterCanvas("SHOCK_TRIANGLE", ShockTriangle);
}

}  // namespace content
