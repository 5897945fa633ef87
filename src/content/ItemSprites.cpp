// The item sprites, painted by code: a round badge per kind with its symbol (beams, swirls,
// spring arrows, a bomb, extra balls, a coin, a lightning bolt), and the shock particles.
// Shapes are drawn with signed distances, so their edges are smooth at any size on screen.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "content/ItemTemplates.h"
#include "engine/math/Vec.h"
#include "engine/resources/SpriteLibrary.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;

constexpr int kPixels = 96;  // own size; painted at the size shown (items: about 50 units)
constexpr float kPi = 3.14159265f;

// A square canvas in units of -1..1 with y upward: fills kept in order, painted back to
// front at whatever size the sprite is shown.
class Canvas {
 public:
  /// Paints colour c with coverage from a signed distance (negative inside), in units.
  void Fill(std::function<float(Vec2)> distance, Color c) {
    fills_.push_back({std::move(distance), c});
  }

  /// The fills painted on width × height pixels (the longer side spans -1 … 1).
  engine::PixelImage Image(int width, int height) const {
    std::vector<Color> rgba(static_cast<size_t>(width) * height, Color{0, 0, 0, 0});
    const float pixel = 2.0f / static_cast<float>(std::max(width, height));
    const float left = -pixel * static_cast<float>(width) / 2;
    const float top = pixel * static_cast<float>(height) / 2;
    for (const FillOp& f : fills_)
      for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
          Vec2 p{left + (px + 0.5f) * pixel, top - (py + 0.5f) * pixel};
          float cover = std::clamp(0.5f - f.distance(p) / pixel, 0.0f, 1.0f);
          if (cover > 0) Blend(rgba[static_cast<size_t>(py) * width + px], f.color, cover);
        }
    engine::PixelImage img;
    img.width = width;
    img.height = height;
    img.pixels.resize(rgba.size());
    auto byte = [](float v) {
      return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const Color& c = rgba[static_cast<size_t>(y) * width + x];
        img.Set(x, y, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
      }
    return img;
  }

 private:
  // Source over destination, straight alpha.
  static void Blend(Color& dst, Color src, float cover) {
    float a = src.a * cover, out = a + dst.a * (1 - a);
    if (out <= 0) return;
    auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / out; };
    dst = Color{mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), out};
  }
  struct FillOp {
    std::function<float(Vec2)> distance;
    Color color;
  };
  std::vector<FillOp> fills_;
};

// Signed distances of the shapes.
auto Disc(Vec2 c, float r) {
  return [=](Vec2 p) { return engine::Distance(p, c) - r; };
}
auto Ring(Vec2 c, float r, float half) {
  return [=](Vec2 p) { return std::fabs(engine::Distance(p, c) - r) - half; };
}
auto Segment(Vec2 a, Vec2 b, float half) {
  return [=](Vec2 p) {
    Vec2 ab = b - a;
    float t = std::clamp(engine::Dot(p - a, ab) / engine::Dot(ab, ab), 0.0f, 1.0f);
    return engine::Distance(p, a + ab * t) - half;
  };
}
// A convex polygon, corners in either turning order.
auto Polygon(std::vector<Vec2> pts) {
  float area = 0;
  for (size_t i = 0; i < pts.size(); ++i) area += engine::Cross(pts[i], pts[(i + 1) % pts.size()]);
  const float outward = area > 0 ? 1.0f : -1.0f;
  return [pts = std::move(pts), outward](Vec2 p) {
    float d = -1e9f;
    for (size_t i = 0; i < pts.size(); ++i) {
      Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
      Vec2 n = Vec2{b.y - a.y, a.x - b.x}.Normalized() * outward;
      d = std::max(d, engine::Dot(p - a, n));
    }
    return d;
  };
}
Vec2 Polar(float r, float degrees) {
  return {r * std::cos(degrees * kPi / 180), r * std::sin(degrees * kPi / 180)};
}

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBadge{0.12f, 0.13f, 0.22f, 0.92f};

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
    c.Fill(Polygon({tip + dir * 0.06f, base + side * 0.16f, base - side * 0.16f}), color);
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
  c.Fill(Polygon({tip, base + side * 0.2f, base - side * 0.2f}), green);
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
  c.Fill(Polygon({{0.22f, 0.78f}, {-0.4f, -0.02f}, {-0.02f, -0.02f}}), color);
  c.Fill(Polygon({{-0.14f, 0.02f}, {0.4f, 0.02f}, {-0.22f, -0.78f}}), color);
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
  c.Fill(Polygon({Polar(0.9f, 90), Polar(0.9f, 210), Polar(0.9f, 330)}), kWhite);
  return c;
}

}  // namespace

namespace {
// Registers a sprite's canvas, painted at the size it is shown.
struct SpriteLibrary {
  static void Register(const char* name, const std::function<Canvas()>& make) {
    engine::SpriteLibrary::RegisterSized(name, kPixels, kPixels,
                                         [c = make()](int w, int h) { return c.Image(w, h); });
  }
};
}  // namespace

void RegisterItemSprites() {
  SpriteLibrary::Register("ITEM_LASER_H", [] { return Laser({0}); });
  SpriteLibrary::Register("ITEM_LASER_V", [] { return Laser({90}); });
  SpriteLibrary::Register("ITEM_LASER_VH", [] { return Laser({0, 90}); });
  SpriteLibrary::Register("ITEM_LASER_X", [] { return Laser({45, 135}); });
  SpriteLibrary::Register("ITEM_WORMHOLE_IN", [] { return Wormhole({0.75f, 0.35f, 1, 1}, true); });
  SpriteLibrary::Register("ITEM_WORMHOLE_OUT", [] { return Wormhole({0.3f, 1, 1, 1}, false); });
  SpriteLibrary::Register("ITEM_SPRINGU", [] { return Spring(90); });
  SpriteLibrary::Register("ITEM_SPRINGL", [] { return Spring(135); });
  SpriteLibrary::Register("ITEM_SPRINGR", [] { return Spring(45); });
  SpriteLibrary::Register("ITEM_BOMB", Bomb);
  SpriteLibrary::Register("ITEM_BALL1", [] { return Balls(1); });
  SpriteLibrary::Register("ITEM_BALL2", [] { return Balls(2); });
  SpriteLibrary::Register("ITEM_BALL3", [] { return Balls(3); });
  SpriteLibrary::Register("ITEM_COIN", Coin);
  SpriteLibrary::Register("ITEM_SHOCK", Shock);
  SpriteLibrary::Register("SHOCK_CIRCLE", ShockCircle);
  SpriteLibrary::Register("SHOCK_TRIANGLE", ShockTriangle);
}

}  // namespace content
