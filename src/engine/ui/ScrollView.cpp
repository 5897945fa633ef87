#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace engine {

Vec2 ScrollView::Clamp(Vec2 p) const {
  float maxY = std::max(0.0f, contentSize.y - viewportSize.y);
  float maxX = std::max(0.0f, contentSize.x - viewportSize.x);
  return {horizontal ? std::clamp(p.x, -maxX, 0.0f) : 0.0f,
          vertical ? std::clamp(p.y, 0.0f, maxY) : 0.0f};
}

void ScrollView::SetContentPosition(Vec2 p) {
  contentPosition_ = Clamp(p);
  if (Node* content = GetNode()->Find("Content")) {
    Vec3 lp = content->LocalPosition();
    content->SetLocalPosition(Vec3{contentPosition_.x, contentPosition_.y, lp.z});
  }
}

void ScrollView::Update() {
  World* w = GetWorld();
  if (!w) return;
  const InputFrame& in = w->Input();
  Vec2 scene = w->GetCamera().ScreenToScene(in.touchPosition);
  Vec2 local = GetNode()->SceneToLocal(scene);
  bool inside =
      std::fabs(local.x) <= viewportSize.x * 0.5f && std::fabs(local.y) <= viewportSize.y * 0.5f;
  if (in.touchDown && inside) {
    dragging_ = true;
    lastTouch_ = scene;
  } else if (dragging_ && in.touchHeld) {
    SetContentPosition(contentPosition_ + (scene - lastTouch_));
    lastTouch_ = scene;
  }
  if (in.touchUp || !in.touchHeld) dragging_ = false;
}

}  // namespace engine
