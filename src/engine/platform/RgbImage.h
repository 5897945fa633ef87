// A picture as 8-bit red, green and blue bytes per pixel, rows from the top.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// An RGB image.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  ///< width × height × 3 bytes

  bool Empty() const { return width <= 0 || height <= 0; }
};

}  // namespace engine
