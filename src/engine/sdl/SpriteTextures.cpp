#include "engine/sdl/SpriteTextures.h"

#include "engine/resources/SpriteLibrary.h"

#include <vector>

namespace engine {

void SpriteTextures::Clear() {
  for (auto& [name, texture] : textures_)
    if (texture) SDL_DestroyTexture(texture);
  textures_.clear();
  opaque_.clear();
}

SDL_Texture* SpriteTextures::Get(const std::string& name) {
  if (uint64_t v = SpriteLibrary::Version(); v != version_) {
    Clear();
    version_ = v;
  }
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  SDL_Texture* texture = nullptr;
  const PixelImage* image = SpriteLibrary::Get(name);
  if (image && image->width > 0 && image->height > 0 &&
      image->pixels.size() >= static_cast<size_t>(image->width) * image->height) {
    // In the frame's own format (ARGB8888), so that the software renderer copies it with its
    // fast blitter; an opaque sprite is copied without blending at all.
    texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                image->width, image->height);
    if (texture) {
      std::vector<uint32_t> argb(image->pixels.size());
      bool opaque = true;
      for (size_t i = 0; i < argb.size(); ++i) {
        const uint32_t p = image->pixels[i];  // bytes R, G, B, A
        argb[i] = (p & 0xFF000000u) | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
        opaque = opaque && (p >> 24) == 0xFF;
      }
      SDL_UpdateTexture(texture, nullptr, argb.data(), image->width * 4);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      if (opaque) opaque_.insert(texture);
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
  }
  textures_[name] = texture;
  return texture;
}

}  // namespace engine
