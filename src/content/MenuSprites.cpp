// The menu's sprites painted by code: the stage button faces (plain, next to play, locked,
// the event stage), the one to three stars of a cleared stage, the lock and the prize box,
// the sound, push and colour-blind palette icons on and off, and the logo's ball; each painted at
// the size it is shown, so that it is crisp in a window of any size.
#include "content/MenuSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>
#include <vector>

#include "app/SpritePool.h"
#include "engine/math/Vec.h"
#include "engine/resources/SpriteLibrary.h"

namespace content {
namespace {

using engine::Color;
using engine::PixelImage;
using engine::Vec2;

using Shape = std::function<bool(float x, float y)>;
struct Layer {
  Shape shape;
  Color color;
};

constexpr float kPi = 3.14159265f;
constexpr int kSamples = 3;

// Layers over a canvas spanning -1 … 1 on its longer side. A pixel whose four corners lie
// all inside a layer's shape (or all outside) takes it whole (or not at all); one on an edge
// is smoothed by 3 × 3 samples. Every shape part is wider than a pixel, so none falls
// between the corners.
PixelImage PaintLayers(int width, int height, const std::vector<Layer>& layers) {
  PixelImage img;
  img.width = width;
  img.height = height;
  img.pixels.assign(static_cast<size_t>(width) * height, 0);
  const float pixel = 2.0f / static_cast<float>(std::max(width, height));
  const float step = pixel / kSamples;
  const float left = -pixel * static_cast<float>(width) / 2;
  const float top = pixel * static_cast<float>(height) / 2;
  // Coverage of each layer at each pixel, 0 … 1.
  std::vector<std::vector<float>> cover(layers.size());
  std::vector<char> corners(static_cast<size_t>(width + 1) * (height + 1));
  for (size_t l = 0; l < layers.size(); ++l) {
    const Shape& shape = layers[l].shape;
    for (int cy = 0; cy <= height; ++cy)
      for (int cx = 0; cx <= width; ++cx)
        corners[static_cast<size_t>(cy) * (width + 1) + cx] =
            shape(left + pixel * float(cx), top - pixel * float(cy)) ? 1 : 0;
    std::vector<float>& c = cover[l];
    c.assign(static_cast<size_t>(width) * height, 0);
    for (int py = 0; py < height; ++py)
      for (int px = 0; px < width; ++px) {
        const size_t at = static_cast<size_t>(py) * (width + 1) + px;
        const int n =
            corners[at] + corners[at + 1] + corners[at + width + 1] + corners[at + width + 2];
        float v = n == 4 ? 1.0f : 0.0f;
        if (n != 0 && n != 4) {
          int in = 0;
          for (int sy = 0; sy < kSamples; ++sy)
            for (int sx = 0; sx < kSamples; ++sx)
              in += shape(left + pixel * float(px) + step * (float(sx) + 0.5f),
                          top - pixel * float(py) - step * (float(sy) + 0.5f))
                        ? 1
                        : 0;
          v = float(in) / (kSamples * kSamples);
        }
        c[static_cast<size_t>(py) * width + px] = v;
      }
  }
  for (int py = 0; py < height; ++py)
    for (int px = 0; px < width; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (size_t l = 0; l < layers.size(); ++l) {
        const float sa = layers[l].color.a * cover[l][static_cast<size_t>(py) * width + px];
        r = layers[l].color.r * sa + r * (1 - sa);
        g = layers[l].color.g * sa + g * (1 - sa);
        b = layers[l].color.b * sa + b * (1 - sa);
        a = sa + a * (1 - sa);
      }
      if (a <= 0) continue;
      auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
      img.Set(px, py, byte(r / a), byte(g / a), byte(b / a), byte(a));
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

// Registers a sprite's art, to be painted at the size it is shown.
void Register(const char* name, const std::function<Art()>& make) {
  Art art = make();
  engine::SpriteLibrary::RegisterSized(
      name, art.width, art.height,
      [layers = std::move(art.layers)](int w, int h) { return PaintLayers(w, h, layers); });
}

Shape Circle(float cx, float cy, float r) {
  return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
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
Shape Star(float cx, float cy, float outer) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 == 0 ? outer : outer * 0.45f;
    const float a = kPi / 2 + kPi * float(i) / 5;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return Poly(std::move(pts));
}
Shape Ring(float cx, float cy, float r0, float r1) {
  return [=](float x, float y) {
    const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return d >= r0 * r0 && d <= r1 * r1;
  };
}
Shape Any(std::vector<Shape> parts) {
  return [parts = std::move(parts)](float x, float y) {
    return std::any_of(parts.begin(), parts.end(), [&](const Shape& s) { return s(x, y); });
  };
}
Shape Minus(Shape a, Shape b) {
  return [=](float x, float y) { return a(x, y) && !b(x, y); };
}
Shape Capsule(Vec2 a, Vec2 b, float w) {
  return [=](float x, float y) {
    const Vec2 p{x, y}, ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    const float t =
        std::clamp(len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0, 0.0f, 1.0f);
    const Vec2 d = p - (a + ab * t);
    return d.x * d.x + d.y * d.y <= w * w;
  };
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
    using engine::SpriteLibrary;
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
    if (!SpriteLibrary::Has(SpritePool::COIN)) Register(SpritePool::COIN, Coin);
  });
}

}  // namespace content
