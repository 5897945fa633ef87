// Shapes painted at the size they are shown, in pixels: the face of an image without a
// sprite (rounded rectangle, ellipse, right triangle, rectangle) with smooth edges and, by
// its style, depth: a light-from-above gradient, a darker lower rim, a soft drop shadow and
// a gloss. Painted once per size and kept by the backends, so that any window size shows
// them crisp, and drawn as one textured rectangle (far cheaper than triangles on a
// software renderer).
//
// The face is painted in its tint (the colour at the top of the face, the rest a shade
// darker; the shadow stays black), so that a copy needs no colour modulation, the software
// renderer's slow path. The gloss is painted white, drawn over the face.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/resources/SpriteLibrary.h"
#include "engine/ui/Image.h"

namespace engine {

/// One painted shape: what and how big, in pixels.
struct ShapeKey {
  ImageShape shape = ImageShape::Rect;
  ImageStyle style = ImageStyle::Flat;
  int width = 0;  ///< the shape's own size in pixels (the canvas adds the padding)
  int height = 0;
  int radius = 0;            ///< corner radius of a rounded rectangle, pixels
  int pad = 0;               ///< canvas margin on every side (room for the shadow)
  int shadowOffset = 0;      ///< how far below the shape its shadow falls, pixels
  int shadowBlur = 0;        ///< how soft the shadow's edge is, pixels
  uint32_t tint = 0xFFFFFF;  ///< 0xRRGGBB the face is painted in (copies then need no tint)

  bool operator==(const ShapeKey&) const = default;
};

struct ShapeKeyHash {
  size_t operator()(const ShapeKey& k) const {
    uint64_t h = 1469598103934665603ull;
    for (int v : {int(k.shape), int(k.style), k.width, k.height, k.radius, k.pad, k.shadowOffset,
                  k.shadowBlur, static_cast<int>(k.tint)})
      h = (h ^ static_cast<uint32_t>(v)) * 1099511628211ull;
    return static_cast<size_t>(h);
  }
};

/// Shadow and padding of a style, for a shape of w × h pixels shown at `pixelsPerUnit`.
ShapeKey MakeShapeKey(ImageShape shape, ImageStyle style, int width, int height, int radius,
                      float pixelsPerUnit);

/// The face in its tint, with its shadow (canvas width + 2 pad by height + 2 pad).
PixelImage PaintShapeFace(const ShapeKey& key);
/// The gloss: white highlights over the face (empty for a flat style).
PixelImage PaintShapeGloss(const ShapeKey& key);
/// Whether a style paints a gloss.
inline bool HasGloss(ImageStyle style) {
  return style == ImageStyle::Raised || style == ImageStyle::Panel;
}

/// Signed distance from a point to the shape's edge in pixels, negative inside (points
/// measured from the shape's centre, y up).
float ShapeDistance(ImageShape shape, float halfWidth, float halfHeight, float radius, float x,
                    float y);

}  // namespace engine
