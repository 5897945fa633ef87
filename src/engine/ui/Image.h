// An image drawn centred on its node: a named sprite, or a plain shape when no sprite is
// given, tinted by a colour, optionally filled only in part (fill amount).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

/// How the image is drawn when it has no sprite.
enum class ImageShape { Rect, RoundedRect, Circle, TriangleUL, TriangleUR, TriangleDL, TriangleDR };

/// How a shape without a sprite is finished: flat (smooth edges only), raised (a button or
/// block: lit from above, a darker lower rim, a soft shadow and a gloss), a panel (a popup's
/// frame: a gentler gradient, a wide soft shadow, an inner frame line) or a glow (a soft
/// disc that fades to its edge: sparkles, halos).
enum class ImageStyle { Flat, Raised, Panel, Glow };

/// How a partial fill is cut.
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// A sprite or shape with a colour. The pivot is the point of the image that sits on its node
/// ((0, 0) its bottom-left corner, (0.5, 0.5) its centre); rotation and scale turn about it.
/// A dashed image is drawn as pieces of dashLength along its height, one every dashPeriod
/// units from its bottom (a dotted line of any length keeps its period).
class Image : public Cloneable<Image> {
 public:
  std::string sprite;  ///< sprite name in the sprite library; empty = shape
  ImageShape shape = ImageShape::Rect;
  Vec2 size{100, 100};  ///< drawn size in local units, centred on the node
  Color color{1, 1, 1, 1};
  float fillAmount = 1;  ///< 0..1: part of the image drawn
  FillMethod fillMethod = FillMethod::Horizontal;
  float cornerRadius = 8;  ///< for RoundedRect
  int order = 0;           ///< draw order among siblings' images (higher on top)
  Vec2 pivot{0.5f, 0.5f};
  float dashPeriod = 0;                 ///< > 0: drawn as dashes up its height
  float dashLength = 0;                 ///< length of each dash
  ImageStyle style = ImageStyle::Flat;  ///< the finish of a shape (sprites keep their own)

  bool WantsUpdate() const override { return false; }
};

}  // namespace engine
