#include "engine/sdl/SpriteTextures.h"

#include "engine/resources/SpriteLibrary.h"

namespace engine {

void SpriteTextures::Clear() {
  for (auto& [name, texture] : textures_)
    if (texture) SDL_DestroyTexture(texture);
  textures_.clear();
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
    // PixelImage keeps the bytes R, G, B, A in memory: SDL's RGBA32 on any byte order.
    texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                image->width, image->height);
    if (texture) {
      SDL_UpdateTexture(texture, nullptr, image->pixels.data(), image->width * 4);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
  }
  textures_[name] = texture;
  return texture;
}

}  // namespace engine
