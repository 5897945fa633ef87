// Rounding to an integer with halves going to the even neighbour (banker's rounding),
// the game's default rounding rule.
#pragma once

#include <cmath>

namespace engine {

/// Nearest integer; exact halves go to the even integer (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
inline double RoundHalfEven(double v) {
  double f = std::floor(v);
  double diff = v - f;
  if (diff > 0.5) return f + 1;
  if (diff < 0.5) return f;
  return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

inline int RoundToInt(double v) {
  return static_cast<int>(RoundHalfEven(v));
}

}  // namespace engine
