/*
 * Turns a shape and its fill amount into a triangle list. ShapeOutline gives a convex outline,
 * BuildShapeMesh cuts it with ClipHalfPlane, and AppendFan splits each remaining piece into
 * triangles. Clipping a convex polygon leaves it convex, and the fan depends on that.
 */
#include "engine/sdl/ShapeMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;

// Sutherland-Hodgman against one half-plane: keeps the points with Dot(n, p) <= d.
std::vector<Vec2> ClipHalfPlane(const std::vector<Vec2>& poly, Vec2 n, float d) {
  std::vector<Vec2> out;
  if (poly.empty()) return out;
  out.reserve(poly.size() + 2);
  for (size_t i = 0; i < poly.size(); ++i) {
    Vec2 a = poly[i];
    Vec2 b = poly[(i + 1) % poly.size()];
    // Signed distances from the line, for a unit normal: negative is inside, positive outside.
    float da = Dot(n, a) - d;
    float db = Dot(n, b) - d;
    if (da <= 0) out.push_back(a);
    // The crossing lies at da / (da - db) along the edge: -1 and 3 give 0.25. The tests are strict
    // because a corner exactly on the line was already kept above and would otherwise appear
    // twice.
    if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(a + (b - a) * (da / (da - db)));
  }
  if (out.size() < 3) out.clear();
  return out;
}

// A polygon of n points gives n - 2 triangles, all sharing the first point; fewer than three
// points add nothing.
void AppendFan(const std::vector<Vec2>& poly, std::vector<Vec2>& triangles) {
  for (size_t i = 1; i + 1 < poly.size(); ++i) {
    triangles.push_back(poly[0]);
    triangles.push_back(poly[i]);
    triangles.push_back(poly[i + 1]);
  }
}

// Adds steps + 1 points, both ends included. The caller must pass at least one step, as steps is a
// divisor.
void AppendArc(std::vector<Vec2>& out, Vec2 centre, Vec2 radius, float from, float to, int steps) {
  for (int i = 0; i <= steps; ++i) {
    float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
    out.push_back({centre.x + radius.x * std::cos(a), centre.y + radius.y * std::sin(a)});
  }
}

Vec2 Direction(float radians) {
  return {std::cos(radians), std::sin(radians)};
}

}  // namespace

std::vector<Vec2> ShapeOutline(const ShapeMeshInput& in) {
  // A mirrored image comes from a negative scale on its node, not from its size.
  const float hx = std::fabs(in.size.x) * 0.5f;
  const float hy = std::fabs(in.size.y) * 0.5f;
  const Vec2 ul{-hx, hy}, ur{hx, hy}, dl{-hx, -hy}, dr{hx, -hy};
  std::vector<Vec2> out;
  switch (in.shape) {
    case ImageShape::Rect:
      out = {dl, dr, ur, ul};
      break;
    case ImageShape::TriangleUL:  // named by the corner that holds the right angle
      out = {dl, ur, ul};
      break;
    case ImageShape::TriangleUR:
      out = {ul, dr, ur};
      break;
    case ImageShape::TriangleDL:
      out = {dl, dr, ul};
      break;
    case ImageShape::TriangleDR:
      out = {dl, dr, ur};
      break;
    case ImageShape::Circle: {
      int n = std::max(8, in.segments);
      // Stops one step short of the full turn so that the first point is not repeated: with n = 8
      // the last point is at 315 degrees.
      AppendArc(out, {0, 0}, {hx, hy}, 0, 2 * kPi * (n - 1) / n, n - 1);
      break;
    }
    case ImageShape::RoundedRect: {
      float r = std::clamp(in.cornerRadius, 0.0f, std::min(hx, hy));
      if (r <= 0) {
        out = {dl, dr, ur, ul};
        break;
      }
      // The default of 32 segments gives 8 steps, so 9 points per corner and 36 in all. The
      // straight sides come from joining the end of one arc to the start of the next.
      int steps = std::max(2, in.segments / 4);
      AppendArc(out, {hx - r, -hy + r}, {r, r}, -kPi / 2, 0, steps);
      AppendArc(out, {hx - r, hy - r}, {r, r}, 0, kPi / 2, steps);
      AppendArc(out, {-hx + r, hy - r}, {r, r}, kPi / 2, kPi, steps);
      AppendArc(out, {-hx + r, -hy + r}, {r, r}, kPi, 3 * kPi / 2, steps);
      break;
    }
  }
  return out;
}

void BuildShapeMesh(const ShapeMeshInput& in, std::vector<Vec2>& triangles) {
  const float fill = std::clamp(in.fillAmount, 0.0f, 1.0f);
  // An empty fill or a flat size appends nothing; triangles already in the list are kept.
  if (fill <= 0 || in.size.x == 0 || in.size.y == 0) return;
  std::vector<Vec2> outline = ShapeOutline(in);
  if (fill >= 1) {
    AppendFan(outline, triangles);
    return;
  }
  const float hx = std::fabs(in.size.x) * 0.5f;
  const float hy = std::fabs(in.size.y) * 0.5f;
  std::vector<std::vector<Vec2>> pieces;
  switch (in.fillMethod) {
    case FillMethod::Horizontal:  // the left part
      // The cut moves from the left edge to the right: at width 100 and a fill of 0.25 it is at
      // -50 + 25 = -25.
      pieces.push_back(ClipHalfPlane(outline, {1, 0}, -hx + 2 * hx * fill));
      break;
    case FillMethod::Vertical:  // the bottom part
      pieces.push_back(ClipHalfPlane(outline, {0, 1}, -hy + 2 * hy * fill));
      break;
    case FillMethod::Radial360: {
      // The pie runs counter-clockwise from (bottom − sweep) to the bottom; a wedge of at
      // most a quarter turn is convex, so the sweep is cut into quarters.
      const float end = -kPi / 2;
      // A fill of 0.5 runs from -270 to -90 degrees, which is the left half.
      const float start = end - 2 * kPi * fill;
      // A fill of 0.3 gives two wedges of 54 degrees each. The small subtraction keeps rounding
      // just above a whole number from adding another wedge.
      int quarters = static_cast<int>(std::ceil(fill * 4 - 1e-6f));
      for (int i = 0; i < quarters; ++i) {
        float a = start + (end - start) * i / quarters;
        float b = start + (end - start) * (i + 1) / quarters;
        Vec2 da = Direction(a), db = Direction(b);
        // The clip keeps the side its normal points away from. For a ray along +x the normal is
        // (0, -1), which keeps y >= 0, the ray's left.
        auto piece = ClipHalfPlane(outline, {da.y, -da.x}, 0);     // left of the first ray
        pieces.push_back(ClipHalfPlane(piece, {-db.y, db.x}, 0));  // right of the second
      }
      break;
    }
  }
  for (auto& piece : pieces) AppendFan(piece, triangles);
}

// Each triangle counts as positive whatever its winding, so overlaps add up instead of cancelling.
// One or two points left over at the end are ignored.
float TriangleArea(const std::vector<Vec2>& triangles) {
  float area = 0;
  for (size_t i = 0; i + 2 < triangles.size(); i += 3)
    area +=
        std::fabs(Cross(triangles[i + 1] - triangles[i], triangles[i + 2] - triangles[i])) * 0.5f;
  return area;
}

}  // namespace engine
