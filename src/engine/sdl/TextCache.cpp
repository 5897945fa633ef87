/*
 * Renders text through SDL_ttf into textures and keeps both the opened fonts and the finished
 * labels in bounded maps. Get and GetColoured build a key from everything that changes the pixels,
 * and Cached either returns the stored label or calls back into Render, which takes its font from
 * FontAt. One clock, advanced by both caches, stamps each use so that the stalest entries go
 * first. A returned pointer stays good until a later miss trims that label, so it is meant for
 * drawing at once, not for keeping.
 */
#include "engine/sdl/TextCache.h"

#include <algorithm>

namespace engine {
namespace {

// Returns the whole file or nothing: a failed open, an unknown size (negative) and a short read
// all give an empty vector, which the cache takes as having no font.
std::vector<char> ReadFile(const std::string& path) {
  std::vector<char> data;
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return data;
  Sint64 size = SDL_RWsize(rw);
  if (size > 0) {
    data.resize(static_cast<size_t>(size));
    if (SDL_RWread(rw, data.data(), 1, data.size()) != data.size()) data.clear();
  }
  SDL_RWclose(rw);
  return data;
}

int WrappedAlign(TextAlign align) {
  switch (align) {
    case TextAlign::Left:
      return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::Right:
      return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlign::Center:
      break;
  }
  return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

// An early return leaves fontData_ empty, so HasFont is false and both getters return nullptr.
// Size 32 is only a probe that the data opens as a font.
TextCache::TextCache(SDL_Renderer* renderer, FontFace face)
    : renderer_(renderer), face_(std::move(face)) {
  if (face_.path.empty()) return;
  if (TTF_Init() != 0) return;
  ttfStarted_ = true;
  fontData_ = ReadFile(face_.path);
  // A file FreeType cannot read counts as no font at all.
  if (!fontData_.empty() && !FontAt(32, 0)) fontData_.clear();
}

// Fonts are closed before TTF_Quit, which runs only if TTF_Init succeeded here. SDL frees a
// renderer's textures along with the renderer, so the cache has to go first.
TextCache::~TextCache() {
  for (auto& [key, label] : labels_)
    if (label.tex.texture) SDL_DestroyTexture(label.tex.texture);
  for (auto& [key, font] : fonts_) TTF_CloseFont(font.font);
  if (ttfStarted_) TTF_Quit();
}

bool TextCache::HasGlyph(char32_t codePoint) {
  TTF_Font* font = HasFont() ? FontAt(32, 0) : nullptr;
  return font && TTF_GlyphIsProvided32(font, codePoint);
}

TTF_Font* TextCache::FontAt(int pixelSize, int outlinePixels) {
  if (fontData_.empty()) return nullptr;
  // The size fills the high 32 bits and the outline the low 32, so no two pairs share a key.
  uint64_t key = (uint64_t(uint32_t(pixelSize)) << 32) | uint32_t(outlinePixels);
  ++clock_;
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    it->second.lastUse = clock_;
    return it->second.font;
  }
  // At the bound, the font unused for longest is closed to make room, so a font pointer must not
  // be held across another FontAt call.
  if (fonts_.size() >= kMaxFonts) {
    auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](auto& a, auto& b) {
      return a.second.lastUse < b.second.lastUse;
    });
    TTF_CloseFont(oldest->second.font);
    fonts_.erase(oldest);
  }
  // The stream reads straight from fontData_ without copying it, so those bytes must stay
  // unchanged while a font is open. The 1 passed below hands the stream to SDL_ttf to close.
  SDL_RWops* rw = SDL_RWFromConstMem(fontData_.data(), static_cast<int>(fontData_.size()));
  TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, face_.index) : nullptr;
  if (!font) return nullptr;
  if (outlinePixels > 0) TTF_SetFontOutline(font, outlinePixels);
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts_[key] = Font{font, clock_};
  return font;
}

namespace {

// Control characters other than line breaks are not drawn (a font would show a box).
std::string Shown(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  // Goes byte by byte; the unsigned cast keeps the bytes of multi-byte UTF-8 characters, which
  // would compare as negative where char is signed. Tabs are dropped too.
  for (char c : text)
    if (c == '\n' || static_cast<unsigned char>(c) >= 0x20) shown += c;
  return shown;
}

// Text "Hi" at size 24 with outline 2 gives "Hi", the separator 0x1f, then "24/2". Alignment is
// added only for text with a line break, so a single line shares one entry across alignments.
std::string LabelKey(const std::string& text, int pixelSize, int outlinePixels, TextAlign align) {
  std::string key = text;
  key += '\x1f';
  key += std::to_string(pixelSize);
  key += '/';
  key += std::to_string(outlinePixels);
  if (text.find('\n') != std::string::npos) key += static_cast<char>('0' + static_cast<int>(align));
  return key;
}

SDL_Color Rgb(uint32_t rgb, uint8_t a = 255) {
  return SDL_Color{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                   static_cast<Uint8>(rgb), a};
}

}  // namespace

SDL_Surface* TextCache::Render(const std::string& shown, int pixelSize, int outlinePixels,
                               TextAlign align, SDL_Color color) {
  TTF_Font* font = FontAt(pixelSize, outlinePixels);
  if (!font || shown.empty()) return nullptr;
  if (shown.find('\n') != std::string::npos) {
    // The alignment is a setting of the font, which is shared by labels of that size and outline,
    // so it is set anew before each wrapped render. The 0 below means lines break only at '\n'.
    TTF_SetFontWrappedAlign(font, WrappedAlign(align));
    return TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), color, 0);
  }
  return TTF_RenderUTF8_Blended(font, shown.c_str(), color);
}

// Looks a label up and calls make only on a miss. The caller gets a pointer into the map, which
// survives rehashing but not the erasure of its entry.
const TextTexture* TextCache::Cached(const std::string& key,
                                     const std::function<SDL_Surface*()>& make) {
  ++clock_;
  if (auto it = labels_.find(key); it != labels_.end()) {
    it->second.lastUse = clock_;
    return it->second.tex.texture ? &it->second.tex : nullptr;
  }
  // Trimming before the insertion keeps the count within kMaxLabels and cannot drop the label
  // about to be made.
  TrimLabels();
  Label label;
  label.lastUse = clock_;
  if (SDL_Surface* surface = make()) {
    label.tex.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    label.tex.width = surface->w;
    label.tex.height = surface->h;
    SDL_FreeSurface(surface);
    if (label.tex.texture) {
      SDL_SetTextureBlendMode(label.tex.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(label.tex.texture, SDL_ScaleModeLinear);
    }
  }
  // A failed render is remembered too, so a bad string is not retried every frame.
  auto& stored = labels_[key] = label;
  return stored.tex.texture ? &stored.tex : nullptr;
}

const TextTexture* TextCache::Get(const std::string& text, int pixelSize, int outlinePixels,
                                  TextAlign align) {
  if (text.empty() || !HasFont() || pixelSize <= 0) return nullptr;
  return Cached(LabelKey(text, pixelSize, outlinePixels, align), [&]() -> SDL_Surface* {
    return Render(Shown(text), pixelSize, outlinePixels, align, SDL_Color{255, 255, 255, 255});
  });
}

const TextTexture* TextCache::GetColoured(const std::string& text, int pixelSize, int outlinePixels,
                                          TextAlign align, uint32_t bodyRgb, uint32_t outlineRgb,
                                          uint8_t outlineAlpha) {
  if (text.empty() || !HasFont() || pixelSize <= 0) return nullptr;
  // An invisible outline is treated as none, which saves rendering the ring and lets such labels
  // share one entry whatever their outline colour.
  if (outlineAlpha == 0) outlinePixels = 0;
  std::string key = LabelKey(text, pixelSize, outlinePixels, align);
  key += '#';
  key += std::to_string(bodyRgb & 0xFFFFFF);
  if (outlinePixels > 0) {
    key += '/';
    key += std::to_string(((outlineRgb & 0xFFFFFF) << 8) | outlineAlpha);
  }
  // Renders the body, then the outlined text as a larger ring, and merges them into one surface.
  // If the ring cannot be made, the body alone is returned. Each path frees the surfaces it does
  // not return.
  return Cached(key, [&]() -> SDL_Surface* {
    const std::string shown = Shown(text);
    SDL_Surface* body = Render(shown, pixelSize, 0, align, Rgb(bodyRgb));
    if (!body || outlinePixels <= 0) return body;
    SDL_Surface* ring = Render(shown, pixelSize, outlinePixels, align, Rgb(outlineRgb));
    SDL_Surface* both =
        ring ? SDL_ConvertSurfaceFormat(ring, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (ring) SDL_FreeSurface(ring);
    if (!both) return body;
    // The ring at its alpha, the body over it, centred as the two are drawn.
    if (outlineAlpha < 255 && SDL_LockSurface(both) == 0) {
      for (int y = 0; y < both->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(both->pixels) +
                                                static_cast<size_t>(y) * both->pitch);
        for (int x = 0; x < both->w; ++x) {
          // Scales the alpha byte, the top one in ARGB8888, and leaves the colour alone: a pixel
          // at 200 with outlineAlpha 128 becomes 200 * 128 / 255 = 100.
          const uint32_t a = (row[x] >> 24) * outlineAlpha / 255;
          row[x] = (row[x] & 0xFFFFFFu) | (a << 24);
        }
      }
      SDL_UnlockSurface(both);
    }
    SDL_SetSurfaceBlendMode(body, SDL_BLENDMODE_BLEND);
    // With a ring of 104 x 34 and a body of 100 x 30, the body lands at (2, 2), leaving the same
    // margin on each side.
    SDL_Rect at{(both->w - body->w) / 2, (both->h - body->h) / 2, body->w, body->h};
    SDL_BlitSurface(body, nullptr, both, &at);
    SDL_FreeSurface(body);
    return both;
  });
}

void TextCache::TrimLabels() {
  if (labels_.size() < kMaxLabels) return;
  // Drop the least recently used quarter at once, so trimming is rare.
  std::vector<std::pair<uint64_t, const std::string*>> byAge;
  byAge.reserve(labels_.size());
  for (auto& [key, label] : labels_) byAge.emplace_back(label.lastUse, &key);
  // At 512 labels this is 512 - 384 = 128. nth_element then moves the 128 oldest to the front
  // without sorting the rest.
  size_t drop = labels_.size() - kMaxLabels * 3 / 4;
  std::nth_element(byAge.begin(), byAge.begin() + static_cast<std::ptrdiff_t>(drop), byAge.end());
  // The keys are copied because byAge points at strings inside the map, which the erasing below
  // frees.
  std::vector<std::string> keys;
  for (size_t i = 0; i < drop; ++i) keys.push_back(*byAge[i].second);
  for (auto& k : keys) {
    auto it = labels_.find(k);
    if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
    labels_.erase(it);
  }
}

}  // namespace engine
