/*
 * Moves a content node by drag, wheel and glide, which all change contentPosition_ within the
 * range Clamp allows. Update takes press or drag first, then release, wheel and glide, so a finger
 * lifted or a wheel turned this frame already glides in it. Drag and wheel both leave their speed
 * in velocity_, which the glide step uses up. Place then carries the position to the node.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// A glide slower than this (units per second) stops.
constexpr float kStopSpeed = 1;
}  // namespace

// Content 3000 high in a viewport of 1000 lets y run from 0 to 2000; content smaller than the
// viewport has a range of 0 and stays at rest.
Vec2 ScrollView::Clamp(Vec2 p) const {
  float maxY = std::max(0.0f, contentSize.y - viewportSize.y);
  float maxX = std::max(0.0f, contentSize.x - viewportSize.x);
  return {horizontal ? std::clamp(p.x, -maxX, 0.0f) : 0.0f,
          vertical ? std::clamp(p.y, 0.0f, maxY) : 0.0f};
}

void ScrollView::SetContentPosition(Vec2 p) {
  contentPosition_ = Clamp(p);
  velocity_ = {};
  Place();
}

void ScrollView::Place() {
  if (Node* content = GetNode()->Find("Content")) {
    Vec3 lp = content->LocalPosition();
    content->SetLocalPosition(
        Vec3{contentRest.x + contentPosition_.x, contentRest.y + contentPosition_.y, lp.z});
  }
  if (onMoved) onMoved();
}

void ScrollView::OnEnable() {
  Place();
}

bool ScrollView::Inside(Vec2 scene) const {
  Vec2 local = GetNode()->SceneToLocal(scene);
  return std::fabs(local.x) <= viewportSize.x * 0.5f && std::fabs(local.y) <= viewportSize.y * 0.5f;
}

void ScrollView::Update() {
  World* w = GetWorld();
  if (!w) return;
  const InputFrame& in = w->Input();
  const float dt = w->UnscaledDeltaTime();
  const Vec2 scene = w->GetCamera().ScreenToScene(in.touchPosition);
  const Vec2 axes{horizontal ? 1.0f : 0.0f, vertical ? 1.0f : 0.0f};
  const Vec2 before = contentPosition_;

  if (in.touchDown && Inside(scene) && !w->CoveredAt(*GetNode(), scene)) {
    pressed_ = true;
    dragging_ = false;
    pressStart_ = lastTouch_ = scene;
    velocity_ = {};
  } else if (pressed_ && in.touchHeld) {
    const Vec2 moved = scene - pressStart_;
    // The threshold is in screen pixels and the movement in scene units: 12 pixels at 2 units each
    // make 24 units.
    const float threshold = dragThreshold * w->GetCamera().unitsPerPixel;
    if (!dragging_ &&
        (std::fabs(moved.x * axes.x) > threshold || std::fabs(moved.y * axes.y) > threshold)) {
      dragging_ = true;
      w->CancelPress();  // a drag scrolls; it does not press the button it started on
    }
    if (dragging_) {
      const Vec2 step{(scene.x - lastTouch_.x) * axes.x, (scene.y - lastTouch_.y) * axes.y};
      contentPosition_ = Clamp(contentPosition_ + step);
      if (dt > 0) {
        // The finger's recent speed, smoothed over a few frames.
        const Vec2 speed = step / dt;
        const float k = std::min(1.0f, dt * 10);
        velocity_ = velocity_ + (speed - velocity_) * k;
      }
    }
    // Followed before the drag starts too, so its first step covers one frame's movement and the
    // content does not jump by the threshold.
    lastTouch_ = scene;
  }
  if (pressed_ && (in.touchUp || !in.touchHeld)) {
    pressed_ = false;
    if (!dragging_) velocity_ = {};
    dragging_ = false;
  }

  if (in.wheel != 0 && Inside(scene) && !w->CoveredAt(*GetNode(), scene)) {
    // A glide that covers wheelStep per notch: distance = speed / ln(1 / rate).
    const float push = wheelStep * std::log(1.0f / std::clamp(decelerationRate, 0.001f, 0.99f));
    if (vertical)
      velocity_.y -= in.wheel * push;
    else if (horizontal)
      velocity_.x += in.wheel * push;
  }

  if (!pressed_ && (velocity_.x != 0 || velocity_.y != 0) && dt > 0) {
    const Vec2 target = contentPosition_ + velocity_ * dt;
    const Vec2 clamped = Clamp(target);
    // An axis that meets its end loses its speed; the other glides on.
    if (clamped.x != target.x) velocity_.x = 0;
    if (clamped.y != target.y) velocity_.y = 0;
    contentPosition_ = clamped;
    // The power keeps the slowing independent of frame rate: at 0.135, two half seconds keep about
    // 0.37 each, together 0.135.
    velocity_ = velocity_ * std::pow(decelerationRate, dt);
    if (std::fabs(velocity_.x) < kStopSpeed) velocity_.x = 0;
    if (std::fabs(velocity_.y) < kStopSpeed) velocity_.y = 0;
  }
  if (contentPosition_.x != before.x || contentPosition_.y != before.y) Place();
}

}  // namespace engine
