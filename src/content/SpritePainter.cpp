/*
 * Builds sprites from geometry and rasterizes them in software. A shape pairs an inside test on a
 * point with a box of bounds, and the combining functions take shapes by value and wrap their
 * tests in a new one. Paint only bundles a size with its layers; Register hands the sprite library
 * a callback that runs PaintLayers at whatever pixel size it is given, so the art is redrawn from
 * its shapes and not scaled. The painter looks only near a shape's bounds, so bounds that are too
 * tight cut the shape off.
 */
#include "content/SpritePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace content::sprites {

using engine::Color;
using engine::PixelImage;
using engine::Vec2;

// A pixel whose four corners lie all inside a layer's shape (or all outside) takes it whole
// (or not at all); one on an edge is smoothed by kSamples × kSamples samples. No shape part
// is narrower than kFinestPart, so none falls between the corners of pixels at least that
// fine; on a coarser canvas every pixel is sampled.
PixelImage PaintLayers(int width, int height, const std::vector<Layer>& layers) {
  PixelImage img;
  img.width = width;
  img.height = height;
  img.pixels.assign(static_cast<size_t>(width) * height, 0);
  if (width <= 0 || height <= 0) return img;
  // The longer side spans -1 to 1 and the origin is the centre: at 200 × 100 a pixel is 0.01, x
  // runs from -1 to 1 and y from 0.5 at the top row down to -0.5.
  const float pixel = 2.0f / static_cast<float>(std::max(width, height));
  const float step = pixel / kSamples;
  const float left = -pixel * static_cast<float>(width) / 2;
  const float top = pixel * static_cast<float>(height) / 2;
  const bool sampleAll = pixel > kFinestPart;
  const size_t count = static_cast<size_t>(width) * height;
  // Premultiplied colour of each pixel, the layers laid one over the other.
  std::vector<float> r(count, 0), g(count, 0), b(count, 0), a(count, 0);
  // One entry per grid corner, so a row is width + 1 long. The layers share the buffer without
  // clearing it, because each rewrites the very corners its own pixels read.
  std::vector<char> corners(sampleAll ? 0 : static_cast<size_t>(width + 1) * (height + 1));
  // The corner columns and rows a shape's bounds reach, a pixel wider either side.
  auto span = [](float from, float to, int count) {
    // Clamped while still a float, since casting an infinite or huge bound to int is undefined.
    auto at = [count](float v) { return int(std::clamp(v, -1.0f, float(count) + 1)); };
    return std::pair{std::max(at(std::floor(from)) - 1, 0), std::min(at(std::ceil(to)) + 1, count)};
  };
  for (const Layer& layer : layers) {
    const Shape& shape = layer.shape;
    const Bounds& bounds = shape.bounds();
    const auto [x0, x1] = span((bounds.x0 - left) / pixel, (bounds.x1 - left) / pixel, width);
    const auto [y0, y1] = span((top - bounds.y1) / pixel, (top - bounds.y0) / pixel, height);
    // Nothing of this layer falls on the canvas.
    if (x0 >= x1 || y0 >= y1) continue;
    if (!sampleAll)
      for (int cy = y0; cy <= y1; ++cy)
        for (int cx = x0; cx <= x1; ++cx)
          corners[static_cast<size_t>(cy) * (width + 1) + cx] =
              shape(left + pixel * float(cx), top - pixel * float(cy)) ? 1 : 0;
    for (int py = y0; py < y1; ++py)
      for (int px = x0; px < x1; ++px) {
        int n = 1;  // sampled unless the corners agree
        if (!sampleAll) {
          const size_t at = static_cast<size_t>(py) * (width + 1) + px;
          // Counts the pixel's four corners inside the shape: 0 skips it, 4 covers it whole, and 1
          // to 3 mean an edge crosses it.
          n = corners[at] + corners[at + 1] + corners[at + width + 1] + corners[at + width + 2];
        }
        float cover = n == 4 ? 1.0f : 0.0f;
        if (n != 0 && n != 4) {
          int in = 0;
          for (int sy = 0; sy < kSamples; ++sy)
            for (int sx = 0; sx < kSamples; ++sx)
              in += shape(left + pixel * float(px) + step * (float(sx) + 0.5f),
                          top - pixel * float(py) - step * (float(sy) + 0.5f))
                        ? 1
                        : 0;
          cover = float(in) / (kSamples * kSamples);
        }
        if (cover <= 0) continue;
        const size_t i = static_cast<size_t>(py) * width + px;
        // Source-over blending on premultiplied values: white at half alpha over opaque red gives
        // red 1, green and blue 0.5, alpha 1. Later layers therefore end up on top.
        const float sa = layer.color.a * cover;
        r[i] = layer.color.r * sa + r[i] * (1 - sa);
        g[i] = layer.color.g * sa + g[i] * (1 - sa);
        b[i] = layer.color.b * sa + b[i] * (1 - sa);
        a[i] = sa + a[i] * (1 - sa);
      }
  }
  auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  for (int py = 0; py < height; ++py)
    for (int px = 0; px < width; ++px) {
      const size_t i = static_cast<size_t>(py) * width + px;
      // Untouched pixels stay at zero, which also keeps the division by alpha below from dividing
      // by zero.
      if (a[i] <= 0) continue;
      // Divides the alpha back out, as the image gets straight colour: a stored 0.25 at alpha 0.5
      // becomes 0.5, written as 128.
      img.Set(px, py, byte(r[i] / a[i]), byte(g[i] / a[i]), byte(b[i] / a[i]), byte(a[i]));
    }
  return img;
}

Art Paint(int width, int height, std::vector<Layer> layers) {
  return Art{width, height, std::move(layers)};
}

Art Paint(int size, std::vector<Layer> layers) {
  return Paint(size, size, std::move(layers));
}

void Register(const char* name, const std::function<Art()>& make) {
  // Checked before make runs, so a repeated name keeps its first art and costs no building.
  if (engine::SpriteLibrary::Has(name)) return;
  Art art = make();
  // The callback owns the layers, so they outlive this call.
  engine::SpriteLibrary::RegisterSized(
      name, art.width, art.height,
      [layers = std::move(art.layers)](int w, int h) { return PaintLayers(w, h, layers); });
}

// --- shapes ------------------------------------------------------------------------------

Shape Circle(float cx, float cy, float r) {
  return {[=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; },
          {cx - r, cy - r, cx + r, cy + r}};
}

Shape Ring(float cx, float cy, float r0, float r1) {
  auto test = [=](float x, float y) {
    const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return d >= r0 * r0 && d <= r1 * r1;
  };
  return {test, {cx - r1, cy - r1, cx + r1, cy + r1}};
}

// The width is half the band's thickness: rx 0.5 with width 0.1 covers 0.4 to 0.6 along the x
// axis. It must stay below both radii, because the inner ellipse is divided by the difference.
Shape EllipseRing(float cx, float cy, float rx, float ry, float width) {
  auto test = [=](float x, float y) {
    const float ox = (x - cx) / (rx + width), oy = (y - cy) / (ry + width);
    const float ix = (x - cx) / (rx - width), iy = (y - cy) / (ry - width);
    return ox * ox + oy * oy <= 1 && ix * ix + iy * iy >= 1;
  };
  return {test, {cx - rx - width, cy - ry - width, cx + rx + width, cy + ry + width}};
}

Shape Box(float x0, float y0, float x1, float y1) {
  return {[=](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; },
          {x0, y0, x1, y1}};
}

Shape RoundBox(float hw, float hh, float r) {
  auto test = [=](float x, float y) {
    const float dx = std::max(std::fabs(x) - (hw - r), 0.0f);
    const float dy = std::max(std::fabs(y) - (hh - r), 0.0f);
    return std::fabs(x) <= hw && std::fabs(y) <= hh && dx * dx + dy * dy <= r * r;
  };
  return {test, {-hw, -hh, hw, hh}};
}

Shape Capsule(Vec2 a, Vec2 b, float w) {
  auto test = [=](float x, float y) {
    const Vec2 p{x, y}, ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    // The nearest place on the segment, held between its ends, which makes the round caps. When
    // both ends coincide t is 0 and the shape is a disc of radius w.
    const float t =
        std::clamp(len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0, 0.0f, 1.0f);
    const Vec2 d = p - (a + ab * t);
    return d.x * d.x + d.y * d.y <= w * w;
  };
  return {test,
          {std::min(a.x, b.x) - w, std::min(a.y, b.y) - w, std::max(a.x, b.x) + w,
           std::max(a.y, b.y) + w}};
}

// Even-odd rule: a ray to the right flips the answer at each edge it crosses, so areas a
// self-crossing outline covers twice are holes.
Shape Poly(std::vector<Vec2> pts) {
  if (pts.empty()) return {[](float, float) { return false; }, {0, 0, 0, 0}};
  Bounds bounds{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (const Vec2& p : pts)
    bounds = {std::min(bounds.x0, p.x), std::min(bounds.y0, p.y), std::max(bounds.x1, p.x),
              std::max(bounds.y1, p.y)};
  auto test = [pts = std::move(pts)](float x, float y) {
    bool in = false;
    // j starts at the last point, which closes the outline without repeating the first.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const Vec2 a = pts[i], b = pts[j];
      // The first condition rejects horizontal edges, so the division never meets zero.
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  };
  return {std::move(test), bounds};
}

Shape Star(float cx, float cy, float outer, float inner, int points) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 2 * points; ++i) {
    const float r = i % 2 == 0 ? outer : inner;
    // Starts straight up and goes counter-clockwise, outer and inner in turn: five points give ten
    // corners 36 degrees apart.
    const float a = kPi / 2 + kPi * float(i) / float(points);
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return Poly(std::move(pts));
}

Shape Any(std::vector<Shape> parts) {
  // Starts inside out so the first part sets it; an empty list stays that way and paints nothing.
  Bounds bounds{Bounds::kFar, Bounds::kFar, -Bounds::kFar, -Bounds::kFar};
  for (const Shape& s : parts)
    bounds = {std::min(bounds.x0, s.bounds().x0), std::min(bounds.y0, s.bounds().y0),
              std::max(bounds.x1, s.bounds().x1), std::max(bounds.y1, s.bounds().y1)};
  auto test = [parts = std::move(parts)](float x, float y) {
    return std::any_of(parts.begin(), parts.end(), [&](const Shape& s) { return s(x, y); });
  };
  return {std::move(test), bounds};
}

Shape Minus(Shape a, Shape b) {
  // Cutting away cannot enlarge a, so its bounds still hold. They are copied before a is moved.
  const Bounds bounds = a.bounds();
  return {[a = std::move(a), b = std::move(b)](float x, float y) { return a(x, y) && !b(x, y); },
          bounds};
}

Shape Both(Shape a, Shape b) {
  const Bounds &p = a.bounds(), &q = b.bounds();
  // Parts that don't meet can give inverted bounds, which is harmless as the test then accepts no
  // point.
  const Bounds bounds{std::max(p.x0, q.x0), std::max(p.y0, q.y0), std::min(p.x1, q.x1),
                      std::min(p.y1, q.y1)};
  return {[a = std::move(a), b = std::move(b)](float x, float y) { return a(x, y) && b(x, y); },
          bounds};
}

// Turns counter-clockwise about the origin, not the shape's own centre, by turning the tested
// point back: at 90 degrees, (0, 1) asks the shape about (1, 0).
Shape Turned(Shape s, float degrees) {
  const float c = std::cos(-degrees * kPi / 180), n = std::sin(-degrees * kPi / 180);
  // The shape's bounds turned forward (by -n), and the box around them.
  const Bounds& from = s.bounds();
  Bounds bounds;
  // Infinite bounds are left out, since infinity times a zero sine or cosine is not a number.
  if (std::isfinite(from.x0) && std::isfinite(from.y0) && std::isfinite(from.x1) &&
      std::isfinite(from.y1)) {
    bounds = {Bounds::kFar, Bounds::kFar, -Bounds::kFar, -Bounds::kFar};
    for (const Vec2 p : {Vec2{from.x0, from.y0}, Vec2{from.x1, from.y0}, Vec2{from.x0, from.y1},
                         Vec2{from.x1, from.y1}}) {
      const Vec2 q{p.x * c + p.y * n, -p.x * n + p.y * c};
      bounds = {std::min(bounds.x0, q.x), std::min(bounds.y0, q.y), std::max(bounds.x1, q.x),
                std::max(bounds.y1, q.y)};
    }
  }
  return {[s = std::move(s), c, n](float x, float y) { return s(x * c - y * n, x * n + y * c); },
          bounds};
}

}  // namespace content::sprites
