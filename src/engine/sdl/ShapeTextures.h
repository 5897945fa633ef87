// Textures of painted shapes (ShapePainter) for one renderer, by shape, style and size in
// pixels: painted on first use, kept while in use, the least recently used dropped past a
// bound (a panel that grows in its opening tween paints a few sizes, not one a frame).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>

#include "engine/resources/ShapePainter.h"

namespace engine {

/// A painted shape: its face with the gloss laid over it.
struct ShapeTexture {
  SDL_Texture* face = nullptr;
  int width = 0, height = 0;  ///< the canvas, padding included
  int pad = 0;
};

/// Shape textures by key.
class ShapeTextures {
 public:
  explicit ShapeTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~ShapeTextures() { Clear(); }
  ShapeTextures(const ShapeTextures&) = delete;
  ShapeTextures& operator=(const ShapeTextures&) = delete;

  /// The textures of a shape, painted now if need be; nullptr when none could be made.
  const ShapeTexture* Get(const ShapeKey& key);
  size_t Size() const { return entries_.size(); }
  static constexpr size_t kMaxShapes = 768;

 private:
  struct Entry {
    ShapeTexture tex;
    uint64_t lastUse = 0;
  };
  void Clear();
  void Trim();
  SDL_Texture* Upload(const PixelImage& image);

  SDL_Renderer* renderer_;
  uint64_t clock_ = 0;
  std::unordered_map<ShapeKey, Entry, ShapeKeyHash> entries_;
};

}  // namespace engine
