/*
 * Keeps one painted texture per ShapeKey. Get returns a stored entry or paints the face, blends in
 * any gloss, uploads the result and stores it. clock_ goes up with each Get and stamps the entry
 * used, which lets Trim drop those unused for longest. The cache owns the textures and destroys
 * them in Trim and Clear.
 */
#include "engine/sdl/ShapeTextures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

void ShapeTextures::Clear() {
  for (auto& [key, e] : entries_) {
    if (e.tex.face) SDL_DestroyTexture(e.tex.face);
  }
  entries_.clear();
}

SDL_Texture* ShapeTextures::Upload(const PixelImage& image) {
  if (image.width <= 0 || image.height <= 0) return nullptr;
  // In the frame's own format (ARGB8888): the software renderer then blends a copy with its
  // fast blitter.
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     image.width, image.height);
  if (!t) return nullptr;
  std::vector<uint32_t> argb(image.pixels.size());
  for (size_t i = 0; i < argb.size(); ++i) {
    const uint32_t p = image.pixels[i];  // bytes R, G, B, A
    // Swaps red and blue and leaves green and alpha in place: 0x80402010 becomes 0x80102040.
    argb[i] = (p & 0xFF000000u) | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
  }
  SDL_UpdateTexture(t, nullptr, argb.data(), image.width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

void ShapeTextures::Trim() {
  if (entries_.size() <= kMaxShapes) return;
  // Drop the older half of what is kept.
  std::vector<uint64_t> uses;
  uses.reserve(entries_.size());
  for (auto& [key, e] : entries_) uses.push_back(e.lastUse);
  // A full sort is not needed, just the middle value. Each Get stamps one entry with a new clock
  // value, so stamps do not repeat: for 1 to 5 the cut is 3, and 1 and 2 are dropped.
  std::nth_element(uses.begin(), uses.begin() + uses.size() / 2, uses.end());
  const uint64_t cut = uses[uses.size() / 2];
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.lastUse < cut) {
      if (it->second.tex.face) SDL_DestroyTexture(it->second.tex.face);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

// The returned pointer leads into the cache, so a later Get that trims, or Clear, can make it
// invalid. Null means that there is no texture for the key.
const ShapeTexture* ShapeTextures::Get(const ShapeKey& key) {
  ++clock_;
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUse = clock_;
    return it->second.tex.face ? &it->second.tex : nullptr;
  }
  // Trimming before the insertion means that the new entry cannot be the one dropped.
  Trim();
  Entry e;
  e.lastUse = clock_;
  PixelImage face = PaintShapeFace(key);
  // The gloss laid over the face once, here, rather than copied over it every frame.
  if (HasGloss(key.style)) {
    const PixelImage gloss = PaintShapeGloss(key);
    if (gloss.pixels.size() == face.pixels.size())
      for (size_t i = 0; i < face.pixels.size(); ++i) {
        const uint32_t g = gloss.pixels[i], f = face.pixels[i];
        const float ga = float(g >> 24) / 255, fa = float(f >> 24) / 255;
        // Besides saving work, this keeps a above zero for the division in mix.
        if (ga <= 0) continue;
        const float a = ga + fa * (1 - ga);
        auto mix = [&](int shift) {
          const float fc = float((f >> shift) & 0xFF), gc = float((g >> shift) & 0xFF);
          // Gloss over face with colours not premultiplied, hence the division by a. Gloss
          // 0x80FFFFFF over opaque black gives 0xFF808080.
          return static_cast<uint32_t>(std::lround((gc * ga + fc * fa * (1 - ga)) / a)) << shift;
        };
        face.pixels[i] =
            mix(0) | mix(8) | mix(16) | (static_cast<uint32_t>(std::lround(a * 255)) << 24);
      }
  }
  e.tex.face = Upload(face);
  e.tex.width = face.width;
  e.tex.height = face.height;
  e.tex.pad = key.pad;
  // Stored even when the upload failed, so the same key is not painted again on each call while
  // that entry stays in the cache.
  auto [it, added] = entries_.emplace(key, e);
  return it->second.tex.face ? &it->second.tex : nullptr;
}

}  // namespace engine
