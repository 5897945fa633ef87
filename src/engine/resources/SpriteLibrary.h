// Sprites by name. The game's art is drawn by code: each sprite is registered with a
// function that paints its pixels, run once on first use. Backends upload the pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// RGBA pixels, row by row from the top, 0xAABBGGRR per pixel (bytes R, G, B, A in memory).
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  void Set(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    pixels[static_cast<size_t>(y) * width + x] =
        uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
  }
};

/// Registry of sprite painters and their painted images.
class SpriteLibrary {
 public:
  using Painter = std::function<PixelImage()>;

  static void Register(const std::string& name, Painter painter);
  static bool Has(const std::string& name);
  /// The painted image, or nullptr for an unknown name.
  static const PixelImage* Get(const std::string& name);
  /// Changes whenever a sprite is (re)registered: backends drop cached textures.
  static uint64_t Version();
};

}  // namespace engine
