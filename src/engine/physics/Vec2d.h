// A double-precision 2D vector for the narrow phase. Shapes and queries are stored in float;
// contact maths runs in double so that the contact tolerance stays meaningful at field
// coordinates of several hundred units.
#pragma once

#include <cmath>

#include "engine/math/Vec.h"

namespace engine {

/// A 2D vector in double precision.
struct Vec2d {
  double x = 0;  ///< horizontal component
  double y = 0;  ///< vertical component, upward positive

  constexpr Vec2d() = default;
  constexpr Vec2d(double x_, double y_) : x(x_), y(y_) {}
  constexpr explicit Vec2d(Vec2 v) : x(v.x), y(v.y) {}

  constexpr Vec2d operator+(Vec2d o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2d operator-(Vec2d o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2d operator-() const { return {-x, -y}; }
  constexpr Vec2d operator*(double s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2d&) const = default;

  constexpr double LengthSquared() const { return x * x + y * y; }
  double Length() const { return std::sqrt(LengthSquared()); }
  /// Rounds to a float vector.
  constexpr Vec2 ToFloat() const { return {static_cast<float>(x), static_cast<float>(y)}; }
};

/// Dot product.
constexpr double Dot(Vec2d a, Vec2d b) {
  return a.x * b.x + a.y * b.y;
}

}  // namespace engine
