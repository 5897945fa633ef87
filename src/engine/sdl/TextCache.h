// Text drawn with SDL2_ttf: one font face (found through fontconfig) opened at the pixel
// sizes in use, and a bounded cache of rendered labels. Labels are rendered in white and
// tinted when drawn, so a label that only changes colour (fades, flashes) is rendered once.
// Without any font the cache hands out nothing and texts are simply not drawn.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/sdl/FontLocator.h"
#include "engine/ui/Text.h"

namespace engine {

/// A rendered label: a white texture with alpha.
struct TextTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;  ///< pixels
  int height = 0;
};

/// Fonts by size and rendered labels for one renderer.
class TextCache {
 public:
  /// Opens the face (fontconfig's choice unless a path is given).
  explicit TextCache(SDL_Renderer* renderer, FontFace face = LocateFont());
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// Whether a font could be opened.
  bool HasFont() const { return !fontData_.empty(); }
  const FontFace& Face() const { return face_; }
  /// Whether the face has a glyph for a code point.
  bool HasGlyph(char32_t codePoint);

  /// The label rendered at a pixel size (with an outline of outlinePixels when > 0; lines
  /// split at '\n' and aligned); nullptr for an empty text or without a font.
  const TextTexture* Get(const std::string& text, int pixelSize, int outlinePixels,
                         TextAlign align);

  /// The label rendered in its colours, its outline (when outlinePixels > 0) under it in one
  /// texture: drawing it needs no colour modulation (only its alpha), which the software
  /// renderer does on its fast path. Colours are 0xRRGGBB, the outline's alpha 0..255.
  const TextTexture* GetColoured(const std::string& text, int pixelSize, int outlinePixels,
                                 TextAlign align, uint32_t bodyRgb, uint32_t outlineRgb,
                                 uint8_t outlineAlpha);

  /// Number of cached labels (bounded by kMaxLabels).
  size_t Size() const { return labels_.size(); }
  static constexpr size_t kMaxLabels = 512;
  static constexpr size_t kMaxFonts = 16;

 private:
  struct Label {
    TextTexture tex;
    uint64_t lastUse = 0;
  };
  struct Font {
    TTF_Font* font = nullptr;
    uint64_t lastUse = 0;
  };
  TTF_Font* FontAt(int pixelSize, int outlinePixels);
  /// The text rendered at a size in a colour (nullptr on failure); the caller frees it.
  SDL_Surface* Render(const std::string& shown, int pixelSize, int outlinePixels, TextAlign align,
                      SDL_Color color);
  /// The label kept under a key, rendered by make when missing.
  const TextTexture* Cached(const std::string& key, const std::function<SDL_Surface*()>& make);
  void TrimLabels();

  SDL_Renderer* renderer_;
  FontFace face_;
  std::vector<char> fontData_;  // the file in memory, shared by every size
  bool ttfStarted_ = false;
  uint64_t clock_ = 0;
  std::unordered_map<std::string, Label> labels_;
  std::unordered_map<uint64_t, Font> fonts_;
};

}  // namespace engine
