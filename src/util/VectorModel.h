// Vectors with one component changed, and conversions: every function returns a copy.
#pragma once

#include "engine/math/Vec.h"

namespace util::VectorModel {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

constexpr Vec3 AddX(Vec3 v, float d) {
  return {v.x + d, v.y, v.z};
}
constexpr Vec3 AddY(Vec3 v, float d) {
  return {v.x, v.y + d, v.z};
}
constexpr Vec3 AddZ(Vec3 v, float d) {
  return {v.x, v.y, v.z + d};
}
constexpr Vec3 SetX(Vec3 v, float x) {
  return {x, v.y, v.z};
}
constexpr Vec3 SetY(Vec3 v, float y) {
  return {v.x, y, v.z};
}
constexpr Vec3 SetZ(Vec3 v, float z) {
  return {v.x, v.y, z};
}
/// The vector without z.
constexpr Vec2 ToVec2(Vec3 v) {
  return {v.x, v.y};
}
/// The colour (x, y, z, 1).
constexpr Color ToCol(Vec3 v) {
  return {v.x, v.y, v.z, 1};
}

constexpr Vec2 AddX(Vec2 v, float d) {
  return {v.x + d, v.y};
}
constexpr Vec2 AddY(Vec2 v, float d) {
  return {v.x, v.y + d};
}
constexpr Vec2 SetX(Vec2 v, float x) {
  return {x, v.y};
}
constexpr Vec2 SetY(Vec2 v, float y) {
  return {v.x, y};
}
/// The vector with z = 0.
constexpr Vec3 ToVec3(Vec2 v) {
  return {v.x, v.y, 0};
}

}  // namespace util::VectorModel
