// Sprites by name. The game's art is drawn by code: each sprite is registered with a
// function that paints its pixels, run once on first use. Backends upload the pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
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

/// Registry of sprite painters and their painted images. A sprite registered with a sized
/// painter is painted at the size it is shown on screen (backends ask for it by PaintSized),
/// so that it stays crisp in a window of any size; its own size is its aspect and the image
/// Get gives.
class SpriteLibrary {
 public:
  using Painter = std::function<PixelImage()>;
  /// Paints the sprite at width × height pixels.
  using SizedPainter = std::function<PixelImage(int width, int height)>;

  static void Register(const std::string& name, Painter painter);
  /// A sprite painted at any size, width × height its own.
  static void RegisterSized(const std::string& name, int width, int height, SizedPainter painter);
  static bool Has(const std::string& name);
  /// The painted image (a sized sprite at its own size), or nullptr for an unknown name.
  static const PixelImage* Get(const std::string& name);
  /// A sized sprite's own size in pixels; nothing for another sprite or an unknown name.
  static std::optional<std::pair<int, int>> SizedBase(const std::string& name);
  /// A sized sprite painted at width × height pixels (1 to 2048 each); nothing for another
  /// sprite, an unknown name or a size out of range. Not kept: the caller keeps what it needs.
  static std::optional<PixelImage> PaintSized(const std::string& name, int width, int height);
  /// Changes whenever a sprite is (re)registered: backends drop cached textures.
  static uint64_t Version();
};

}  // namespace engine
