// The plot of a made set of stages: stage number against the measured win rate, the ball
// count and the score target, three panels over one axis, written as a PNG (zlib-deflated
// 8-bit RGB, drawn with a small pixel font of its own).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct MadeStage;

/// An RGB picture.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  ///< rows top to bottom, 3 bytes a pixel

  Picture(int w, int h);
  void Set(int x, int y, uint32_t color);
  uint32_t At(int x, int y) const;
  void Fill(int x0, int y0, int x1, int y1, uint32_t color);
  void Line(int x0, int y0, int x1, int y1, uint32_t color);
  /// Digits, capital letters and a few signs, 5 pixels tall times scale, from (x, y) at the
  /// top left.
  void Print(int x, int y, const std::string& text, uint32_t color, int scale = 2);
};

/// The picture's PNG file bytes.
std::string EncodePng(const Picture& picture);

/// The three panels of the stages.
Picture PlotStages(const std::vector<MadeStage>& stages);

}  // namespace tools
