// The one painter of the game's code-drawn sprites: a sprite is a stack of coloured layers,
// each layer a shape on a canvas of unit coordinates (x right, y up, the longer side spanning
// -1 … 1, the shorter one proportionally less), painted at the size it is shown so that it is
// crisp in a window of any size.
#pragma once

#include <concepts>
#include <functional>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/resources/SpriteLibrary.h"

namespace content::sprites {

/// A rectangle of the canvas outside which a shape is empty (by default the whole plane).
struct Bounds {
  static constexpr float kFar = std::numeric_limits<float>::infinity();
  float x0 = -kFar, y0 = -kFar, x1 = kFar, y1 = kFar;
};

/// Whether a point of the canvas is inside a shape, and where the shape may be at all (the
/// painter tests no pixel outside those bounds).
class Shape {
 public:
  Shape() = default;
  template <class Test>
  requires(!std::same_as<std::decay_t<Test>, Shape> &&
           std::is_invocable_r_v<bool, Test&, float, float>) Shape(Test test, Bounds bounds = {})
      : test_(std::move(test)), bounds_(bounds) {}

  bool operator()(float x, float y) const { return test_(x, y); }
  const Bounds& bounds() const { return bounds_; }

 private:
  std::function<bool(float x, float y)> test_;
  Bounds bounds_;
};

struct Layer {
  Shape shape;
  engine::Color color;
};

/// A sprite's art: its own size in pixels (its aspect) and its layers, back to front.
struct Art {
  int width = 0, height = 0;
  std::vector<Layer> layers;
};

/// Samples per pixel and axis where a pixel lies on a shape's edge.
inline constexpr int kSamples = 4;
/// No part of a shape is narrower than this (canvas units): where a pixel is wider, the
/// painter samples every pixel instead of only the ones on an edge.
inline constexpr float kFinestPart = 0.06f;

Art Paint(int width, int height, std::vector<Layer> layers);
Art Paint(int size, std::vector<Layer> layers);

/// The layers painted on width × height pixels, anti-aliased at the edges.
engine::PixelImage PaintLayers(int width, int height, const std::vector<Layer>& layers);

/// Registers a sprite's art under a name, to be painted at the size it is shown; a name the
/// library already has is left as it is (a second registration makes backends drop textures).
void Register(const char* name, const std::function<Art()>& make);

// --- shapes ------------------------------------------------------------------------------

inline constexpr float kPi = 3.14159265f;

Shape Circle(float cx, float cy, float r);
/// The band between radii r0 and r1.
Shape Ring(float cx, float cy, float r0, float r1);
/// An elliptic band of half-width `width` around the ellipse of radii rx, ry.
Shape EllipseRing(float cx, float cy, float rx, float ry, float width);
Shape Box(float x0, float y0, float x1, float y1);
/// A rectangle of half-sizes hw × hh about the centre, corners rounded by r.
Shape RoundBox(float hw, float hh, float r);
/// A stroke of half-width w from a to b, with round ends.
Shape Capsule(engine::Vec2 a, engine::Vec2 b, float w);
/// Even-odd fill of a polygon, corners in either turning order.
Shape Poly(std::vector<engine::Vec2> pts);
/// A star of `points` tips at radius `outer`, the notches between them at `inner`, one tip up.
Shape Star(float cx, float cy, float outer, float inner, int points);
/// Union, difference and intersection.
Shape Any(std::vector<Shape> parts);
Shape Minus(Shape a, Shape b);
Shape Both(Shape a, Shape b);
/// The shape turned counter-clockwise by degrees about the centre.
Shape Turned(Shape s, float degrees);

}  // namespace content::sprites
