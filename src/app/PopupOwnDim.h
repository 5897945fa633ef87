// A popup's own dim over its panel ("Image_Black"), for popups that stay visible under a
// newer one (the store, the result popup): while a popup stands above, it copies the popup
// layer's backdrop, so the covered popup dims with the screen behind it; once the popup is
// on top again its dim fades out in real time (1 per second).
#pragma once

#include "engine/ui/Image.h"

namespace app {

/// One frame of the dim: `covered` when a popup stands above; `layer` the popup layer's own
/// backdrop (may be missing); `dt` the frame's unscaled time.
inline void UpdatePopupOwnDim(engine::Image& dim, const engine::Image* layer, bool covered,
                              float dt) {
  if (covered) {
    if (layer) {
      dim.color = layer->color;
      dim.SetEnabled(layer->color.a > 0);
    }
  } else if (dim.Enabled() && dim.color.a > 0) {
    dim.color.a -= dt;
    if (dim.color.a <= 0) {
      dim.color.a = 0;
      dim.SetEnabled(false);
    }
  }
}

}  // namespace app
