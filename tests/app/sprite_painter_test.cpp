// The sprite painter: thin parts survive a coarse canvas, a shape's bounds never cut it,
// layers lay one over the other, and a registered sprite is not painted over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "content/SpritePainter.h"
#include "engine/resources/SpriteLibrary.h"

namespace content::sprites {
namespace {

uint8_t Alpha(const engine::PixelImage& img, int x, int y) {
  return uint8_t(img.pixels[static_cast<size_t>(y) * img.width + x] >> 24);
}

// A bar as narrow as a shape part may be, lying between two columns of pixel corners.
TEST(SpritePainter, ThinBarBetweenPixelCornersIsPainted) {
  const std::vector<Layer> bar{{Box(0.005f, -0.5f, 0.075f, 0.5f), {1, 1, 1, 1}}};
  for (int size : {24, 48, 200}) {
    SCOPED_TRACE(size);
    const engine::PixelImage img = PaintLayers(size, size, bar);
    for (int y = size * 3 / 10; y < size * 7 / 10; ++y) {
      int column = 0;
      for (int x = 0; x < size; ++x) column = std::max<int>(column, Alpha(img, x, y));
      EXPECT_GT(column, 128) << "row " << y;
    }
  }
}

// The painter skips what lies outside a shape's bounds: the same shapes without bounds
// paint the same pixels.
TEST(SpritePainter, BoundsNeverCutAShape) {
  auto stripes = [](float x, float y) { return std::fmod(std::fabs(x + y + 4), 0.5f) < 0.16f; };
  const std::vector<std::pair<std::string, Shape>> shapes{
      {"turned capsule", Turned(Capsule({-0.7f, -0.2f}, {0.6f, 0.5f}, 0.12f), 37)},
      {"turned star", Turned(Star(0.2f, 0.1f, 0.7f, 0.3f, 5), -65)},
      {"turned round box", Turned(RoundBox(0.8f, 0.3f, 0.1f), 45)},
      {"union", Any({Circle(-0.5f, 0.5f, 0.3f), Poly({{0, -0.9f}, {0.9f, -0.2f}, {0.2f, 0}})})},
      {"difference", Minus(Ring(0.1f, 0, 0.3f, 0.8f), Box(-1, -1, 1, 0))},
      {"stripes in a box", Both(RoundBox(0.8f, 0.6f, 0.2f), stripes)},
      {"ellipse ring", EllipseRing(-0.2f, 0.1f, 0.6f, 0.3f, 0.1f)},
  };
  for (const auto& [name, shape] : shapes) {
    SCOPED_TRACE(name);
    const Shape unbounded = [shape](float x, float y) { return shape(x, y); };
    for (auto [w, h] : {std::pair{20, 20}, std::pair{64, 36}, std::pair{36, 64}, {150, 150}})
      EXPECT_EQ(PaintLayers(w, h, {{shape, {1, 0.5f, 0, 1}}}).pixels,
                PaintLayers(w, h, {{unbounded, {1, 0.5f, 0, 1}}}).pixels)
          << w << " x " << h;
  }
}

TEST(SpritePainter, LayersLieOneOverTheOther) {
  const engine::PixelImage img = PaintLayers(
      10, 10, {{Box(-1, -1, 1, 1), {0, 0, 1, 1}}, {Box(-1, -1, 0, 1), {1, 0, 0, 0.5f}}});
  const uint32_t left = img.pixels[5 * 10 + 1], right = img.pixels[5 * 10 + 8];
  EXPECT_EQ(left & 0xff, 128u);          // red, half
  EXPECT_EQ((left >> 16) & 0xff, 128u);  // blue, half
  EXPECT_EQ(left >> 24, 255u);           // opaque
  EXPECT_EQ(right, 0xffff0000u);         // blue alone
  EXPECT_EQ(PaintLayers(4, 4, {}).pixels, std::vector<uint32_t>(16, 0));
}

TEST(SpritePainter, RegisteredSpriteIsNotPaintedOver) {
  const char* name = "TEST_PAINTER_SPRITE";
  Register(name, [] { return Paint(8, {{Box(-1, -1, 1, 1), {1, 1, 1, 1}}}); });
  Register(name, [] { return Paint(16, 4, {}); });
  const auto base = engine::SpriteLibrary::SizedBase(name);
  ASSERT_TRUE(base);
  EXPECT_EQ(*base, (std::pair{8, 8}));
  EXPECT_EQ(engine::SpriteLibrary::PaintSized(name, 8, 8)->pixels,
            std::vector<uint32_t>(64, 0xffffffffu));
}

}  // namespace
}  // namespace content::sprites
