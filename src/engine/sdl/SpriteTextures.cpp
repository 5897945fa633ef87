#include "engine/sdl/SpriteTextures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/resources/SpriteLibrary.h"

namespace engine {

void SpriteTextures::Clear() {
  for (auto& [name, texture] : textures_)
    if (texture) SDL_DestroyTexture(texture);
  for (auto& [key, entry] : sized_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  textures_.clear();
  sized_.clear();
  lastSized_.clear();
  opaque_.clear();
}

void SpriteTextures::Refresh() {
  if (uint64_t v = SpriteLibrary::Version(); v != version_) {
    Clear();
    version_ = v;
  }
}

SDL_Texture* SpriteTextures::Upload(const PixelImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() < static_cast<size_t>(image.width) * image.height)
    return nullptr;
  // In the frame's own format (ARGB8888), so that the software renderer copies it with its
  // fast blitter; an opaque sprite is copied without blending at all.
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (!texture) return nullptr;
  std::vector<uint32_t> argb(image.pixels.size());
  bool opaque = true;
  for (size_t i = 0; i < argb.size(); ++i) {
    const uint32_t p = image.pixels[i];  // bytes R, G, B, A
    argb[i] = (p & 0xFF000000u) | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
    opaque = opaque && (p >> 24) == 0xFF;
  }
  SDL_UpdateTexture(texture, nullptr, argb.data(), image.width * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  if (opaque) opaque_.insert(texture);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

SDL_Texture* SpriteTextures::Get(const std::string& name) {
  Refresh();
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  const PixelImage* image = SpriteLibrary::Get(name);
  SDL_Texture* texture = image ? Upload(*image) : nullptr;
  textures_[name] = texture;
  return texture;
}

int SpriteTextures::PaintedSide(float shown) {
  // Exact to the pixel while small, then in steps of about 6 %, rounded up (a copy shrinks
  // a little rather than stretching).
  const int p = std::max(1, static_cast<int>(std::ceil(shown - 0.01f)));
  if (p <= 48) return p;
  const int step = (p + 15) / 16;
  return (p + step - 1) / step * step;
}

SDL_Texture* SpriteTextures::Get(const std::string& name, float width, float height) {
  Refresh();
  std::optional<std::pair<int, int>> base = SpriteLibrary::SizedBase(name);
  if (!base || !(width > 0) || !(height > 0)) return Get(name);
  // The sprite keeps its own proportions; its longer side is painted at the size shown.
  const float scale = std::max(width / float(base->first), height / float(base->second));
  const int longSide = std::max(base->first, base->second);
  const int side = PaintedSide(scale * float(longSide));
  if (side == longSide || side > 2048) return Get(name);
  const float k = float(side) / float(longSide);
  const int w = std::max(1, static_cast<int>(std::lround(base->first * k)));
  const int h = std::max(1, static_cast<int>(std::lround(base->second * k)));
  const std::string key = name + "@" + std::to_string(w) + "x" + std::to_string(h);
  if (auto it = sized_.find(key); it != sized_.end()) {
    it->second.lastUse = ++clock_;
    lastSized_[name] = key;
    return it->second.texture ? it->second.texture : Get(name);
  }
  if (paintsLeft_ <= 0) {
    // Enough painting for this frame: the size painted last (or its own) until the next.
    if (auto last = lastSized_.find(name); last != lastSized_.end())
      if (auto it = sized_.find(last->second); it != sized_.end() && it->second.texture)
        return it->second.texture;
    return Get(name);
  }
  --paintsLeft_;
  std::optional<PixelImage> image = SpriteLibrary::PaintSized(name, w, h);
  Sized entry;
  entry.texture = image ? Upload(*image) : nullptr;
  entry.lastUse = ++clock_;
  sized_[key] = entry;
  lastSized_[name] = key;
  Trim();
  return entry.texture ? entry.texture : Get(name);
}

void SpriteTextures::Trim() {
  if (sized_.size() <= kMaxSized) return;
  // Drop the least recently used quarter.
  std::vector<std::pair<uint64_t, std::string>> byUse;
  byUse.reserve(sized_.size());
  for (auto& [key, entry] : sized_) byUse.push_back({entry.lastUse, key});
  std::sort(byUse.begin(), byUse.end());
  for (size_t i = 0; i < byUse.size() / 4; ++i) {
    auto it = sized_.find(byUse[i].second);
    if (it->second.texture) {
      opaque_.erase(it->second.texture);
      SDL_DestroyTexture(it->second.texture);
    }
    sized_.erase(it);
  }
  for (auto it = lastSized_.begin(); it != lastSized_.end();)
    it = sized_.count(it->second) ? std::next(it) : lastSized_.erase(it);
}

}  // namespace engine
