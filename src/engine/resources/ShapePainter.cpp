#include "engine/resources/ShapePainter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

float Smooth(float a, float b, float x) {
  const float t = Clamp01((x - a) / (b - a));
  return t * t * (3 - 2 * t);
}

// The corner of a right triangle that holds its right angle, as signs of x and y.
void Corner(ImageShape shape, float& sx, float& sy) {
  sx = (shape == ImageShape::TriangleUR || shape == ImageShape::TriangleDR) ? 1.0f : -1.0f;
  sy = (shape == ImageShape::TriangleUL || shape == ImageShape::TriangleUR) ? 1.0f : -1.0f;
}

uint8_t Byte(float v) {
  return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

// What a style paints: the face's shading and its shadow.
struct Finish {
  // The face's gradient, top to bottom, through the tint itself at the middle: above 1
  // lightens toward white, below darkens.
  float topGrey = 1, bottomGrey = 1;
  float rimGrey = 1;   // the lower rim's darkening
  float rimWidth = 0;  // pixels
  float shadowAlpha = 0;
};

Finish FinishOf(ImageStyle style) {
  switch (style) {
    case ImageStyle::Raised:
      return {1.08f, 0.88f, 0.78f, 3.0f, 0.42f};
    case ImageStyle::Panel:
      return {1.05f, 0.93f, 0.88f, 4.0f, 0.5f};
    default:
      return {};
  }
}

}  // namespace

float ShapeDistance(ImageShape shape, float hw, float hh, float radius, float x, float y) {
  switch (shape) {
    case ImageShape::Circle: {
      if (hw <= 0 || hh <= 0) return 1;
      if (std::fabs(hw - hh) < 0.01f) return std::sqrt(x * x + y * y) - hw;
      const float k = std::sqrt((x / hw) * (x / hw) + (y / hh) * (y / hh));
      return (k - 1) * std::min(hw, hh);
    }
    case ImageShape::RoundedRect: {
      const float r = std::clamp(radius, 0.0f, std::min(hw, hh));
      const float qx = std::fabs(x) - (hw - r), qy = std::fabs(y) - (hh - r);
      const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
      return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
    }
    case ImageShape::TriangleUL:
    case ImageShape::TriangleUR:
    case ImageShape::TriangleDL:
    case ImageShape::TriangleDR: {
      float sx = 0, sy = 0;
      Corner(shape, sx, sy);
      const float len = std::sqrt(hw * hw + hh * hh);
      const float side = std::max(sx * x - hw, sy * y - hh);
      const float hyp = len > 0 ? -(sx * hh * x + sy * hw * y) / len : 0;
      return std::max(side, hyp);
    }
    case ImageShape::Rect:
    default: {
      const float qx = std::fabs(x) - hw, qy = std::fabs(y) - hh;
      const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
      return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f);
    }
  }
}

ShapeKey MakeShapeKey(ImageShape shape, ImageStyle style, int width, int height, int radius,
                      float pixelsPerUnit) {
  ShapeKey key;
  key.shape = shape;
  key.style = style;
  key.width = std::max(1, width);
  key.height = std::max(1, height);
  key.radius = shape == ImageShape::RoundedRect ? std::max(0, radius) : 0;
  const float small = static_cast<float>(std::min(key.width, key.height));
  float offset = 0, blur = 0;
  if (style == ImageStyle::Raised) {
    // A block or button: a short shadow, in proportion to its size and the window's.
    offset = std::min(small * 0.06f, 5.0f * pixelsPerUnit);
    blur = std::min(small * 0.1f, 8.0f * pixelsPerUnit);
  } else if (style == ImageStyle::Panel) {
    offset = std::min(small * 0.03f, 10.0f * pixelsPerUnit);
    blur = std::min(small * 0.06f, 22.0f * pixelsPerUnit);
  }
  key.shadowOffset = static_cast<int>(std::lround(offset));
  key.shadowBlur = static_cast<int>(std::lround(blur));
  key.pad = key.shadowBlur > 0 ? key.shadowOffset + key.shadowBlur + 1 : 1;
  return key;
}

PixelImage PaintShapeFace(const ShapeKey& key) {
  PixelImage img;
  img.width = key.width + 2 * key.pad;
  img.height = key.height + 2 * key.pad;
  img.pixels.assign(static_cast<size_t>(img.width) * img.height, 0);
  const float hw = key.width * 0.5f, hh = key.height * 0.5f;
  const float r = static_cast<float>(key.radius);
  const Finish f = FinishOf(key.style);
  const bool glow = key.style == ImageStyle::Glow;
  const float cx = img.width * 0.5f, cy = img.height * 0.5f;
  const float tr = float((key.tint >> 16) & 0xFF) / 255, tg = float((key.tint >> 8) & 0xFF) / 255,
              tb = float(key.tint & 0xFF) / 255;
  for (int py = 0; py < img.height; ++py) {
    const float y = cy - (static_cast<float>(py) + 0.5f);        // y up from the centre
    const float t = Clamp01((hh - y) / std::max(1.0f, 2 * hh));  // 0 at the top edge
    for (int px = 0; px < img.width; ++px) {
      const float x = static_cast<float>(px) + 0.5f - cx;
      const float d = ShapeDistance(key.shape, hw, hh, r, x, y);
      float cover = Clamp01(0.5f - d);
      float grey = 1;
      if (glow) {
        // Bright in the middle, fading out to the edge.
        const float depth = std::min(hw, hh);
        cover *= depth > 0 ? Clamp01(-d / depth) : 0;
        cover = cover * cover * (3 - 2 * cover);
      } else if (cover > 0) {
        grey = t < 0.5f ? f.topGrey + (1 - f.topGrey) * (t * 2)
                        : 1 + (f.bottomGrey - 1) * ((t - 0.5f) * 2);
        if (f.rimWidth > 0 && t > 0.5f) grey *= 1 - (1 - f.rimGrey) * Smooth(-f.rimWidth, -0.5f, d);
      }
      float shadow = 0;
      if (key.shadowBlur > 0 && cover < 1) {
        const float ds = ShapeDistance(key.shape, hw, hh, r, x, y + key.shadowOffset);
        shadow = f.shadowAlpha * (1 - Smooth(-0.3f * key.shadowBlur, float(key.shadowBlur), ds));
      }
      // The face over its shadow (black).
      const float a = cover + shadow * (1 - cover);
      if (a <= 0.002f) continue;
      // Lighter than the tint goes toward white; the shadow under the face is black.
      auto shade = [grey](float tint) {
        return grey > 1 ? tint + (1 - tint) * (grey - 1) : tint * grey;
      };
      const float k = cover / a;
      img.Set(px, py, Byte(shade(tr) * k), Byte(shade(tg) * k), Byte(shade(tb) * k), Byte(a));
    }
  }
  return img;
}

PixelImage PaintShapeGloss(const ShapeKey& key) {
  PixelImage img;
  if (!HasGloss(key.style)) return img;
  img.width = key.width + 2 * key.pad;
  img.height = key.height + 2 * key.pad;
  img.pixels.assign(static_cast<size_t>(img.width) * img.height, 0);
  const float hw = key.width * 0.5f, hh = key.height * 0.5f;
  const float r = static_cast<float>(key.radius);
  const bool panel = key.style == ImageStyle::Panel;
  const float small = std::min(hw, hh);
  // The inset of the gloss and (on a panel) of its frame line.
  const float inset = std::max(1.5f, small * (panel ? 0.03f : 0.1f));
  const float line = std::max(1.0f, small * 0.012f);
  const float cx = img.width * 0.5f, cy = img.height * 0.5f;
  for (int py = 0; py < img.height; ++py) {
    const float y = cy - (static_cast<float>(py) + 0.5f);
    const float t = Clamp01((hh - y) / std::max(1.0f, 2 * hh));
    for (int px = 0; px < img.width; ++px) {
      const float x = static_cast<float>(px) + 0.5f - cx;
      const float d = ShapeDistance(key.shape, hw, hh, r, x, y);
      if (d > 0.5f) continue;
      float a = 0;
      // A bright edge along the top: light falling on the upper rim.
      a += 0.45f * Clamp01(0.5f - std::fabs(d + 1.0f) + 0.5f) * (1 - Smooth(0.0f, 0.45f, t));
      if (panel) {
        // A thin frame line just inside the edge.
        const float dl = std::fabs(d + inset) - line * 0.5f;
        a += 0.22f * Clamp01(0.5f - dl);
        a += 0.08f * (1 - Smooth(0.0f, 0.3f, t)) * Clamp01(0.5f - (d + inset));
      } else {
        // A soft sheen over the top.
        const float inside = Clamp01(0.5f - (d + inset));
        a += 0.2f * inside * (1 - Smooth(0.0f, 0.32f, t));
      }
      a = Clamp01(a) * Clamp01(0.5f - d);
      if (a <= 0.002f) continue;
      img.Set(px, py, 255, 255, 255, Byte(a));
    }
  }
  return img;
}

}  // namespace engine
