// Fits a screen-space panel into the display's safe area, once, when it starts: if the
// panel has a rectangle layout and the safe area is not as tall as the screen, the panel is
// stretched over the safe area (its anchors become the safe area in normalised screen
// coordinates). A safe area as tall as the screen leaves the panel as it is, even if it is
// narrower.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/services/INativeBridge.h"

namespace util {

/// Normalised anchors of a stretched panel.
struct SafeAnchors {
  engine::Vec2 min;  ///< lower-left corner (0..1)
  engine::Vec2 max;  ///< upper-right corner (0..1)
};

/// The anchors of the safe area, or nothing when it is as tall as the screen (or the screen
/// has no size).
std::optional<SafeAnchors> SafeAreaAnchors(const engine::DisplayArea& display);

/// The panel behaviour.
class KestoSafeArea : public engine::Behaviour {
 public:
  static constexpr const char* kClassName = "KestoSafeArea";

  void Start() override;
  /// Applies the safe area of `display` to the panel's layout (Start does this once).
  void Apply(const engine::DisplayArea& display);

  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<KestoSafeArea>(*this);
  }
};

}  // namespace util
