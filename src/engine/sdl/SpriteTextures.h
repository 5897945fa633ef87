// Textures of the sprite library's painted images, uploaded on first use and all dropped
// when the library changes (a sprite registered again repaints).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

/// Sprite textures by name for one renderer.
class SpriteTextures {
 public:
  explicit SpriteTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SpriteTextures() { Clear(); }
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  /// The texture of a sprite; nullptr when the library has no such sprite.
  SDL_Texture* Get(const std::string& name);
  /// Whether a sprite's texture has no transparent pixel (copied without blending when it is
  /// drawn at full alpha).
  bool IsOpaque(SDL_Texture* texture) const { return opaque_.count(texture) > 0; }
  /// Number of cached names (unknown names included).
  size_t Size() const { return textures_.size(); }

 private:
  void Clear();

  SDL_Renderer* renderer_;
  uint64_t version_ = 0;
  std::unordered_map<std::string, SDL_Texture*> textures_;  // nullptr: unknown or empty
  std::unordered_set<SDL_Texture*> opaque_;
};

}  // namespace engine
