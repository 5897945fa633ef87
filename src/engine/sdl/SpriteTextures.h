// Textures of the sprite library's painted images, uploaded on first use and all dropped
// when the library changes (a sprite registered again repaints). A sprite the library paints
// at any size is painted at about the size it is shown (its longer side in steps of a few
// per cent), a few sizes a frame at most (the others make do with a size painted before, or
// its own), the least recently used dropped past a bound.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

struct PixelImage;

/// Sprite textures by name for one renderer.
class SpriteTextures {
 public:
  explicit SpriteTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SpriteTextures() { Clear(); }
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  /// The texture of a sprite; nullptr when the library has no such sprite.
  SDL_Texture* Get(const std::string& name);
  /// The texture of a sprite to be shown at about width × height pixels: painted at that
  /// size when the library can, else its one image.
  SDL_Texture* Get(const std::string& name, float width, float height);
  /// A new frame: its budget of sizes painted afresh.
  void BeginFrame() { paintsLeft_ = kPaintsPerFrame; }
  /// The longer side, in pixels, a sized sprite is painted at to be shown `shown` pixels long.
  static int PaintedSide(float shown);
  static constexpr int kPaintsPerFrame = 8;
  static constexpr size_t kMaxSized = 512;
  size_t SizedCount() const { return sized_.size(); }
  /// Whether a sprite's texture has no transparent pixel (copied without blending when it is
  /// drawn at full alpha).
  bool IsOpaque(SDL_Texture* texture) const { return opaque_.count(texture) > 0; }
  /// Number of cached names (unknown names included).
  size_t Size() const { return textures_.size(); }

 private:
  struct Sized {
    SDL_Texture* texture = nullptr;
    uint64_t lastUse = 0;
  };
  void Clear();
  void Refresh();
  SDL_Texture* Upload(const PixelImage& image);
  void Trim();

  SDL_Renderer* renderer_;
  uint64_t version_ = 0;
  uint64_t clock_ = 0;
  int paintsLeft_ = kPaintsPerFrame;
  std::unordered_map<std::string, SDL_Texture*> textures_;  // nullptr: unknown or empty
  std::unordered_map<std::string, Sized> sized_;            // "name@WxH"
  std::unordered_map<std::string, std::string> lastSized_;  // name -> its last sized key
  std::unordered_set<SDL_Texture*> opaque_;
};

}  // namespace engine
