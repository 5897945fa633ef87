#include "engine/sdl/TextCache.h"

#include <algorithm>

namespace engine {
namespace {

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

TextCache::TextCache(SDL_Renderer* renderer, FontFace face)
    : renderer_(renderer), face_(std::move(face)) {
  if (face_.path.empty()) return;
  if (TTF_Init() != 0) return;
  ttfStarted_ = true;
  fontData_ = ReadFile(face_.path);
  // A file FreeType cannot read counts as no font at all.
  if (!fontData_.empty() && !FontAt(32, 0)) fontData_.clear();
}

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
  uint64_t key = (uint64_t(uint32_t(pixelSize)) << 32) | uint32_t(outlinePixels);
  ++clock_;
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    it->second.lastUse = clock_;
    return it->second.font;
  }
  if (fonts_.size() >= kMaxFonts) {
    auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](auto& a, auto& b) {
      return a.second.lastUse < b.second.lastUse;
    });
    TTF_CloseFont(oldest->second.font);
    fonts_.erase(oldest);
  }
  SDL_RWops* rw = SDL_RWFromConstMem(fontData_.data(), static_cast<int>(fontData_.size()));
  TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, face_.index) : nullptr;
  if (!font) return nullptr;
  if (outlinePixels > 0) TTF_SetFontOutline(font, outlinePixels);
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts_[key] = Font{font, clock_};
  return font;
}

const TextTexture* TextCache::Get(const std::string& text, int pixelSize, int outlinePixels,
                                  TextAlign align) {
  if (text.empty() || !HasFont() || pixelSize <= 0) return nullptr;
  bool multiline = text.find('\n') != std::string::npos;
  std::string key = text;
  key += '\x1f';
  key += std::to_string(pixelSize);
  key += '/';
  key += std::to_string(outlinePixels);
  if (multiline) key += static_cast<char>('0' + static_cast<int>(align));
  ++clock_;
  if (auto it = labels_.find(key); it != labels_.end()) {
    it->second.lastUse = clock_;
    return it->second.tex.texture ? &it->second.tex : nullptr;
  }
  TrimLabels();
  TTF_Font* font = FontAt(pixelSize, outlinePixels);
  Label label;
  label.lastUse = clock_;
  // Control characters other than line breaks are not drawn (a font would show a box).
  std::string shown;
  shown.reserve(text.size());
  for (char c : text)
    if (c == '\n' || static_cast<unsigned char>(c) >= 0x20) shown += c;
  if (font && !shown.empty()) {
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (multiline) {
      TTF_SetFontWrappedAlign(font, WrappedAlign(align));
      surface = TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), white, 0);
    } else {
      surface = TTF_RenderUTF8_Blended(font, shown.c_str(), white);
    }
    if (surface) {
      label.tex.texture = SDL_CreateTextureFromSurface(renderer_, surface);
      label.tex.width = surface->w;
      label.tex.height = surface->h;
      SDL_FreeSurface(surface);
      if (label.tex.texture) {
        SDL_SetTextureBlendMode(label.tex.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(label.tex.texture, SDL_ScaleModeLinear);
      }
    }
  }
  // A failed render is remembered too, so a bad string is not retried every frame.
  auto& stored = labels_[key] = label;
  return stored.tex.texture ? &stored.tex : nullptr;
}

void TextCache::TrimLabels() {
  if (labels_.size() < kMaxLabels) return;
  // Drop the least recently used quarter at once, so trimming is rare.
  std::vector<std::pair<uint64_t, const std::string*>> byAge;
  byAge.reserve(labels_.size());
  for (auto& [key, label] : labels_) byAge.emplace_back(label.lastUse, &key);
  size_t drop = labels_.size() - kMaxLabels * 3 / 4;
  std::nth_element(byAge.begin(), byAge.begin() + static_cast<std::ptrdiff_t>(drop), byAge.end());
  std::vector<std::string> keys;
  for (size_t i = 0; i < drop; ++i) keys.push_back(*byAge[i].second);
  for (auto& k : keys) {
    auto it = labels_.find(k);
    if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
    labels_.erase(it);
  }
}

}  // namespace engine
