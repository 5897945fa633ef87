// Block sprites painted by code: each is a stack of coloured layers, each layer a shape in
// unit coordinates (x right, y up, the canvas spanning -1 … 1), smoothed by 4 × 4 samples
// per pixel and painted at the size it is shown (crisp in any window). Symbols that switch state
// (toggle, eye, light) carry their own colours and are drawn untinted; the others are white or
// light and take the template's tint.
#include "content/BlockSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/resources/SpriteLibrary.h"
#include "game/field/BlockScript.h"

namespace content {
namespace {

using engine::Color;
using engine::PixelImage;
using engine::Vec2;

/// Whether a point of the unit canvas is inside a shape.
using Shape = std::function<bool(float x, float y)>;

struct Layer {
  Shape shape;
  Color color;
};

constexpr int kSamples = 4;  // per pixel and axis
constexpr float kPi = 3.14159265f;

// The longer side spans -1 … 1; the shorter one proportionally less.
PixelImage PaintLayers(int width, int height, const std::vector<Layer>& layers) {
  PixelImage img;
  img.width = width;
  img.height = height;
  img.pixels.assign(static_cast<size_t>(width) * height, 0);
  const float step = 2.0f / static_cast<float>(std::max(width, height) * kSamples);
  const float left = -step * kSamples * static_cast<float>(width) / 2;
  const float top = step * kSamples * static_cast<float>(height) / 2;
  for (int py = 0; py < height; ++py) {
    for (int px = 0; px < width; ++px) {
      // Premultiplied colour, layers laid one over the other.
      float r = 0, g = 0, b = 0, a = 0;
      for (const Layer& layer : layers) {
        int in = 0;
        for (int sy = 0; sy < kSamples; ++sy)
          for (int sx = 0; sx < kSamples; ++sx) {
            const float x = left + step * (static_cast<float>(px * kSamples + sx) + 0.5f);
            const float y = top - step * (static_cast<float>(py * kSamples + sy) + 0.5f);
            in += layer.shape(x, y) ? 1 : 0;
          }
        const float sa = layer.color.a * static_cast<float>(in) / (kSamples * kSamples);
        r = layer.color.r * sa + r * (1 - sa);
        g = layer.color.g * sa + g * (1 - sa);
        b = layer.color.b * sa + b * (1 - sa);
        a = sa + a * (1 - sa);
      }
      if (a <= 0) continue;
      auto byte = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
      };
      img.Set(px, py, byte(r / a), byte(g / a), byte(b / a), byte(a));
    }
  }
  return img;
}

// A sprite's art: its own size and its layers, painted at whatever size it is shown.
struct Art {
  int width = 0, height = 0;
  std::vector<Layer> layers;
};

Art Paint(int width, int height, std::vector<Layer> layers) {
  return Art{width, height, std::move(layers)};
}

Art Paint(int size, std::vector<Layer> layers) {
  return Paint(size, size, std::move(layers));
}

// --- shapes ----------------------------------------------------------------------------

Shape Circle(float cx, float cy, float r) {
  return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Shape Ring(float cx, float cy, float r0, float r1) {
  return [=](float x, float y) {
    const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return d >= r0 * r0 && d <= r1 * r1;
  };
}

Shape EllipseRing(float cx, float cy, float rx, float ry, float width) {
  return [=](float x, float y) {
    const float outer =
        std::pow((x - cx) / (rx + width), 2.0f) + std::pow((y - cy) / (ry + width), 2.0f);
    const float inner =
        std::pow((x - cx) / (rx - width), 2.0f) + std::pow((y - cy) / (ry - width), 2.0f);
    return outer <= 1 && inner >= 1;
  };
}

Shape Box(float x0, float y0, float x1, float y1) {
  return [=](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
}

Shape RoundBox(float hw, float hh, float r) {
  return [=](float x, float y) {
    const float dx = std::max(std::fabs(x) - (hw - r), 0.0f);
    const float dy = std::max(std::fabs(y) - (hh - r), 0.0f);
    return std::fabs(x) <= hw && std::fabs(y) <= hh && dx * dx + dy * dy <= r * r;
  };
}

// A stroke of half-width w from a to b, with round ends.
Shape Capsule(Vec2 a, Vec2 b, float w) {
  return [=](float x, float y) {
    const Vec2 p{x, y}, ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    const Vec2 d = p - (a + ab * t);
    return d.x * d.x + d.y * d.y <= w * w;
  };
}

// Even-odd fill of a polygon.
Shape Poly(std::vector<Vec2> pts) {
  return [pts = std::move(pts)](float x, float y) {
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const Vec2 a = pts[i], b = pts[j];
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  };
}

Shape Star(float cx, float cy, float outer, float inner, int points) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 2 * points; ++i) {
    const float r = i % 2 == 0 ? outer : inner;
    const float a = kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(points);
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return Poly(std::move(pts));
}

Shape Any(std::vector<Shape> parts) {
  return [parts = std::move(parts)](float x, float y) {
    return std::any_of(parts.begin(), parts.end(), [&](const Shape& s) { return s(x, y); });
  };
}

Shape Minus(Shape a, Shape b) {
  return [=](float x, float y) { return a(x, y) && !b(x, y); };
}

Shape Both(Shape a, Shape b) {
  return [=](float x, float y) { return a(x, y) && b(x, y); };
}

// The shape turned counter-clockwise by degrees about the centre.
Shape Turned(Shape s, float degrees) {
  const float c = std::cos(-degrees * kPi / 180), n = std::sin(-degrees * kPi / 180);
  return [=](float x, float y) { return s(x * c - y * n, x * n + y * c); };
}

// --- symbols ---------------------------------------------------------------------------

const Color kWhite{1, 1, 1, 1};
const Color kInk{0.1f, 0.1f, 0.13f, 1};

// A beam arrow pointing both ways along the vertical axis.
Shape DoubleArrow() {
  return Any({Capsule({0, -0.62f}, {0, 0.62f}, 0.09f),
              Poly({{0, 0.98f}, {-0.3f, 0.58f}, {0.3f, 0.58f}}),
              Poly({{0, -0.98f}, {-0.3f, -0.58f}, {0.3f, -0.58f}})});
}

// One link of a chain along the horizontal axis, centred on cx.
Shape Link(float cx) {
  return EllipseRing(cx, 0, 0.4f, 0.22f, 0.1f);
}

Shape Chain() {
  return Any({Link(-0.4f), Link(0.4f), Capsule({-0.12f, 0}, {0.12f, 0}, 0.07f)});
}

// Half a chain: one link and a stub reaching to the right edge (the end of a group).
Shape ChainEnd() {
  return Any({Link(-0.35f), Capsule({0.07f, 0}, {0.95f, 0}, 0.08f)});
}

Art ToggleOn() {
  // Open: a light frame, the block can be broken.
  return Paint(
      64, {{Minus(RoundBox(0.94f, 0.94f, 0.22f), RoundBox(0.78f, 0.78f, 0.12f)), {1, 1, 1, 0.85f}},
           {Any({Circle(-0.62f, 0.62f, 0.08f), Circle(0.62f, 0.62f, 0.08f),
                 Circle(-0.62f, -0.62f, 0.08f), Circle(0.62f, -0.62f, 0.08f)}),
            {1, 1, 1, 0.85f}}});
}

Art ToggleOff() {
  // Shut: a dark striped shield over the block.
  auto stripes = [](float x, float y) { return std::fmod(std::fabs(x + y + 4), 0.5f) < 0.16f; };
  return Paint(64, {{RoundBox(0.96f, 0.96f, 0.22f), {0.12f, 0.12f, 0.16f, 0.86f}},
                    {Both(RoundBox(0.8f, 0.8f, 0.12f), stripes), {1, 1, 1, 0.16f}},
                    {Minus(RoundBox(0.96f, 0.96f, 0.22f), RoundBox(0.82f, 0.82f, 0.14f)),
                     {1, 1, 1, 0.55f}}});
}

Art EyeOpen() {
  const Shape lens = Both(Circle(0, -0.62f, 1.2f), Circle(0, 0.62f, 1.2f));
  return Paint(64, {{Both(Circle(0, -0.55f, 1.3f), Circle(0, 0.55f, 1.3f)), kInk},
                    {lens, {1, 1, 1, 1}},
                    {Both(lens, Circle(0, 0, 0.44f)), {0.2f, 0.36f, 0.78f, 1}},
                    {Circle(0, 0, 0.2f), kInk},
                    {Circle(0.13f, 0.14f, 0.08f), kWhite}});
}

Art EyeClosed() {
  // A shut lid high on the block, clear of the life number.
  const Shape lid = Both(Ring(0, 1.12f, 0.6f, 0.72f), Box(-0.7f, -1, 0.7f, 1.0f));
  const Shape lashes =
      Any({Capsule({0, 0.46f}, {0, 0.3f}, 0.05f), Capsule({-0.36f, 0.55f}, {-0.5f, 0.4f}, 0.05f),
           Capsule({0.36f, 0.55f}, {0.5f, 0.4f}, 0.05f)});
  return Paint(64, {{Both(lid, [](float, float y) { return y < 1.0f; }), kInk}, {lashes, kInk}});
}

Art Light(Color lamp) {
  return Paint(64, {{Circle(0, 0, 0.96f), {0.08f, 0.08f, 0.1f, 1}},
                    {Circle(0, 0, 0.74f), lamp},
                    {Circle(-0.24f, 0.26f, 0.2f), {1, 1, 1, 0.45f}}});
}

Art Bomb() {
  return Paint(64, {{Circle(-0.08f, -0.14f, 0.62f), kInk},
                    {Box(0.12f, 0.3f, 0.42f, 0.56f), kInk},
                    {Capsule({0.3f, 0.5f}, {0.58f, 0.72f}, 0.06f), {0.55f, 0.4f, 0.25f, 1}},
                    {Star(0.68f, 0.78f, 0.26f, 0.1f, 5), {1, 0.85f, 0.2f, 1}},
                    {Circle(-0.3f, 0.1f, 0.14f), {1, 1, 1, 0.35f}}});
}

Art Coin() {
  return Paint(64, {{Circle(0, 0, 0.86f), {1, 0.9f, 0.45f, 1}},
                    {Ring(0, 0, 0.6f, 0.7f), {0.82f, 0.55f, 0.08f, 1}},
                    {RoundBox(0.12f, 0.4f, 0.1f), {0.82f, 0.55f, 0.08f, 1}}});
}

Art Shock() {
  const Shape bolt = Poly({{0.18f, 1},
                           {-0.55f, -0.08f},
                           {-0.06f, -0.08f},
                           {-0.22f, -1},
                           {0.55f, 0.14f},
                           {0.06f, 0.14f}});
  return Paint(64, {{bolt, {1, 0.93f, 0.25f, 1}}});
}

Art Iron() {
  const float c = 0.64f;
  return Paint(64, {{Minus(Box(-0.96f, -0.96f, 0.96f, 0.96f), Box(-0.8f, -0.8f, 0.8f, 0.8f)),
                     {1, 1, 1, 0.45f}},
                    {Any({Capsule({-0.45f, -0.45f}, {0.45f, 0.45f}, 0.1f),
                          Capsule({-0.45f, 0.45f}, {0.45f, -0.45f}, 0.1f)}),
                     {0.2f, 0.22f, 0.25f, 0.55f}},
                    {Any({Circle(-c, c, 0.12f), Circle(c, c, 0.12f), Circle(-c, -c, 0.12f),
                          Circle(c, -c, 0.12f)}),
                     {0.25f, 0.27f, 0.3f, 1}}});
}

Art Fixed() {
  // Bolted to the field, with a small lock above the life number.
  const float c = 0.7f;
  const Shape bolts =
      Any({Circle(-c, c, 0.13f), Circle(c, c, 0.13f), Circle(-c, -c, 0.13f), Circle(c, -c, 0.13f)});
  const Shape lock =
      Any({Box(-0.2f, 0.42f, 0.2f, 0.7f), Both(Ring(0, 0.7f, 0.1f, 0.17f), Box(-1, 0.7f, 1, 1))});
  return Paint(64, {{Minus(Box(-0.97f, -0.97f, 0.97f, 0.97f), Box(-0.86f, -0.86f, 0.86f, 0.86f)),
                     {0, 0, 0, 0.4f}},
                    {bolts, {0.18f, 0.18f, 0.22f, 0.85f}},
                    {Any({Circle(-c, c, 0.05f), Circle(c, c, 0.05f), Circle(-c, -c, 0.05f),
                          Circle(c, -c, 0.05f)}),
                     {1, 1, 1, 0.5f}},
                    {lock, {0.18f, 0.18f, 0.22f, 0.9f}}});
}

Art Skill() {
  return Paint(64, {{Star(0, 0.04f, 0.95f, 0.4f, 5), kInk},
                    {Star(0, 0.04f, 0.78f, 0.32f, 5), {1, 0.86f, 0.3f, 1}}});
}

Art Dynamite() {
  // Outlined sticks: the body under them is coloured by life and may well be red too.
  const Color red{0.9f, 0.16f, 0.12f, 1};
  auto sticks = [](float grow) {
    auto stick = [grow](float cx) {
      return Box(cx - 0.17f - grow, -0.8f - grow, cx + 0.17f + grow, 0.42f + grow);
    };
    return Any({stick(-0.4f), stick(0), stick(0.4f)});
  };
  return Paint(96, {{sticks(0.06f), kInk},
                    {sticks(0), red},
                    {Any({Box(-0.5f, -0.72f, -0.44f, 0.36f), Box(-0.1f, -0.72f, -0.04f, 0.36f),
                          Box(0.3f, -0.72f, 0.36f, 0.36f)}),
                     {1, 1, 1, 0.35f}},
                    {Box(-0.66f, -0.32f, 0.66f, -0.12f), kInk},
                    {Capsule({0, 0.46f}, {0.12f, 0.72f}, 0.05f), kInk},
                    {Star(0.16f, 0.82f, 0.2f, 0.08f, 6), {1, 0.85f, 0.2f, 1}}});
}

// A row of n pips across a 5-wide strip (centred), each a white dot in a dark ring.
Art Pips(int n) {
  std::vector<Shape> rings, dots;
  for (int i = 0; i < n; ++i) {
    const float x = (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * 0.4f;
    rings.push_back(Circle(x, 0, 0.19f));
    dots.push_back(Circle(x, 0, 0.12f));
  }
  return Paint(
      80, 16,
      {{Any(std::move(rings)), {0.05f, 0.05f, 0.08f, 0.85f}}, {Any(std::move(dots)), kWhite}});
}

// A white sprite of one shape, to be tinted.
Art White(int size, Shape s) {
  return Paint(size, {{std::move(s), kWhite}});
}

// Registers a sprite's art once (a second registration would make the backends drop
// textures), to be painted at the size it is shown.
struct SpriteLibrary {
  static void Register(const char* name, const std::function<Art()>& make) {
    if (engine::SpriteLibrary::Has(name)) return;
    Art art = make();
    engine::SpriteLibrary::RegisterSized(
        name, art.width, art.height,
        [layers = std::move(art.layers)](int w, int h) { return PaintLayers(w, h, layers); });
  }
};

}  // namespace

void RegisterBlockSprites() {
  SpriteLibrary::Register("BLOCK_TOGGLE_ON", ToggleOn);
  SpriteLibrary::Register("BLOCK_TOGGLE_OFF", ToggleOff);
  SpriteLibrary::Register("BLOCK_EYE_ON", EyeOpen);
  SpriteLibrary::Register("BLOCK_EYE_OFF", EyeClosed);
  SpriteLibrary::Register("BLOCK_GREENLIGHT", [] { return Light({0.2f, 0.95f, 0.35f, 1}); });
  SpriteLibrary::Register("BLOCK_REDLIGHT", [] { return Light({1, 0.18f, 0.15f, 1}); });
  SpriteLibrary::Register("BLOCK_BIND_H", [] { return Paint(64, 36, {{Chain(), kWhite}}); });
  SpriteLibrary::Register("BLOCK_BIND_V", [] {
    return Paint(36, 64, {{Turned(Chain(), 90), kWhite}});
  });
  // Chain ends: L and D open towards their partners on the right and above.
  SpriteLibrary::Register("BLOCK_BIND_L", [] { return White(64, ChainEnd()); });
  SpriteLibrary::Register("BLOCK_BIND_R", [] { return White(64, Turned(ChainEnd(), 180)); });
  SpriteLibrary::Register("BLOCK_BIND_D", [] { return White(64, Turned(ChainEnd(), 90)); });
  SpriteLibrary::Register("BLOCK_BIND_U", [] { return White(64, Turned(ChainEnd(), -90)); });
  SpriteLibrary::Register("PARTICLE_CIRCLE", [] { return White(32, Circle(0, 0, 0.95f)); });
  // Right angle at the upper left, as a TriangleUL block.
  SpriteLibrary::Register("PARTICLE_TRIANGLE", [] {
    return White(32, Poly({{-1, 1}, {1, 1}, {-1, -1}}));
  });

  // Life steps as pips for the colour-blind palette: n dark-rimmed white dots in a row.
  for (int n = 1; n <= 5; ++n)
    SpriteLibrary::Register(game::StepSprite(n).c_str(), [n] { return Pips(n); });
  SpriteLibrary::Register(BlockSymbols::LASER_V, [] { return White(64, DoubleArrow()); });
  SpriteLibrary::Register(BlockSymbols::LASER_H,
                          [] { return White(64, Turned(DoubleArrow(), 90)); });
  SpriteLibrary::Register(BlockSymbols::LASER_VH, [] {
    return White(64, Any({DoubleArrow(), Turned(DoubleArrow(), 90)}));
  });
  SpriteLibrary::Register(BlockSymbols::LASER_X, [] {
    return White(64, Any({Turned(DoubleArrow(), 45), Turned(DoubleArrow(), -45)}));
  });
  SpriteLibrary::Register(BlockSymbols::BOMB, Bomb);
  SpriteLibrary::Register(BlockSymbols::COIN, Coin);
  SpriteLibrary::Register(BlockSymbols::SHOCK, Shock);
  SpriteLibrary::Register(BlockSymbols::IRON, Iron);
  SpriteLibrary::Register(BlockSymbols::FIXED, Fixed);
  SpriteLibrary::Register(BlockSymbols::SKILL, Skill);
  SpriteLibrary::Register(BlockSymbols::DYNAMITE, Dynamite);
}

}  // namespace content
