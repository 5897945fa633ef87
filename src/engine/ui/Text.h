// A text label drawn centred on its node, with an optional outline.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

/// A text label.
class Text : public Cloneable<Text> {
 public:
  std::string text;  ///< UTF-8
  Color color{1, 1, 1, 1};
  float fontSize = 32;  ///< pixel height at scale 1
  bool outline = false;
  Color outlineColor{0, 0, 0, 1};
  float outlineWidth = 2;
  TextAlign align = TextAlign::Center;
  Vec2 box{0, 0};  ///< layout box (0 = unbounded); used for alignment
  /// The smallest height, in pixels of the window, a backend shows it at (0: no minimum): a
  /// small window scales the whole screen down, but not a text below this.
  float minScreenSize = 0;

  bool WantsUpdate() const override { return false; }
};

}  // namespace engine
