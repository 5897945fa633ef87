// Triangles for an image: the outline of its shape (rectangle, rounded rectangle, ellipse or
// one of the four right triangles) cut down to its fill amount, in the image's local units
// (centred on the node, y up). Every outline is convex, so a cut is a few half-plane clips
// and each piece is a triangle fan. Pure geometry: the renderer maps the points to the
// screen and to texture coordinates.
#pragma once

#include <vector>

#include "engine/math/Vec.h"
#include "engine/ui/Image.h"

namespace engine {

/// What to triangulate.
struct ShapeMeshInput {
  ImageShape shape = ImageShape::Rect;
  Vec2 size{100, 100};  ///< local units, centred on the origin
  float cornerRadius = 8;
  float fillAmount = 1;  ///< 0..1
  FillMethod fillMethod = FillMethod::Horizontal;
  int segments = 32;  ///< edges of a full ellipse (a rounded corner gets a quarter)
};

/// The convex outline of the shape, counter-clockwise (the size is taken unsigned).
std::vector<Vec2> ShapeOutline(const ShapeMeshInput& in);

/// Appends the visible part as triangles (three points each). The radial fill is a pie
/// around the centre that starts at the bottom and grows clockwise.
void BuildShapeMesh(const ShapeMeshInput& in, std::vector<Vec2>& triangles);

/// The area of a triangle list (tests and sanity checks).
float TriangleArea(const std::vector<Vec2>& triangles);

}  // namespace engine
