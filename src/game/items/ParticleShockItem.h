// The shock charge released by a collected shock item: it falls towards the launch line while
// the volley is under way, and between volleys flies to the special button, where it adds a
// fifth of the full special gauge. Charges released together leave 0.1 s apart.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace game {

/// The behaviour of one shock charge.
class ParticleShockItem : public engine::Cloneable<ParticleShockItem, engine::Behaviour> {
 public:
  /// Name of the HUD node the charge flies to, when the scene has one.
  static constexpr const char* BUTTON_NODE = "Button_Special";
  /// Where the charge flies without that node: the bottom left of the screen (overlay units).
  static constexpr engine::Vec2 BUTTON_FALLBACK{-290, -600};
  /// How far above the launch point a falling charge comes to rest.
  static constexpr float FLOOR_ABOVE_LAUNCH = 12;

  engine::Handle<engine::Node> pos;  ///< the node the charge moves
  float speed = 0.2f;                ///< falling speed, in ball speeds; grows as it falls
  float delay = 0;                   ///< seconds to wait before flying to the button

  const char* TypeName() const override { return "ParticleShockItem"; }

  /// Gauge points a charge adds: ceil(SHOCK_GAUGE_MAX × 0.2).
  static int GaugePoints();
  /// The special button's position in the overlay layer's frame.
  static engine::Vec2 ButtonPoint();

  void OnCreate() override;
  void Update() override;

 private:
  void Fall(float dt);
  void FlyToButton(float dt);
};

}  // namespace game
