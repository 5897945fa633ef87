// Plain 2D and 3D vectors in scene or field units, and the few helpers the game needs.
#pragma once

#include <cmath>

namespace engine {

/// A 2D vector or point.
struct Vec2 {
  float x = 0;  ///< horizontal component
  float y = 0;  ///< vertical component, upward positive

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;

  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float LengthSquared() const { return x * x + y * y; }
  /// Unit vector in the same direction; the zero vector stays zero.
  Vec2 Normalized() const {
    float l = Length();
    return l > 0 ? Vec2{x / l, y / l} : Vec2{};
  }
};

constexpr Vec2 operator*(float s, Vec2 v) {
  return v * s;
}
constexpr float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
constexpr float Cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}
inline float Distance(Vec2 a, Vec2 b) {
  return (a - b).Length();
}

/// A 3D vector: node positions carry a z used only for draw order.
struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
};

/// An RGBA colour with components in 0..1.
struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;
  constexpr bool operator==(const Color&) const = default;
};

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

}  // namespace engine
