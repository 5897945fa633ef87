// Colours with one part changed: every function returns a modified copy.
#pragma once

#include "engine/math/Vec.h"

namespace util::ColorModel {

using engine::Color;

constexpr Color AddR(Color c, float v) {
  return {c.r + v, c.g, c.b, c.a};
}
constexpr Color AddG(Color c, float v) {
  return {c.r, c.g + v, c.b, c.a};
}
constexpr Color AddB(Color c, float v) {
  return {c.r, c.g, c.b + v, c.a};
}
constexpr Color AddA(Color c, float v) {
  return {c.r, c.g, c.b, c.a + v};
}
constexpr Color AddRGB(Color c, float r, float g, float b) {
  return {c.r + r, c.g + g, c.b + b, c.a};
}
constexpr Color AddRGBA(Color c, float r, float g, float b, float a) {
  return {c.r + r, c.g + g, c.b + b, c.a + a};
}
constexpr Color SetR(Color c, float v) {
  return {v, c.g, c.b, c.a};
}
constexpr Color SetG(Color c, float v) {
  return {c.r, v, c.b, c.a};
}
constexpr Color SetB(Color c, float v) {
  return {c.r, c.g, v, c.a};
}
constexpr Color SetA(Color c, float v) {
  return {c.r, c.g, c.b, v};
}
/// Red, green and blue replaced; alpha kept.
constexpr Color SetRGB(Color c, float r, float g, float b) {
  return {r, g, b, c.a};
}
constexpr Color SetRGBA(Color, float r, float g, float b, float a) {
  return {r, g, b, a};
}
/// Orange (1, 0.5, 0, 1), whatever the colour given.
constexpr Color Orange(Color = {}) {
  return {1, 0.5f, 0, 1};
}

}  // namespace util::ColorModel
