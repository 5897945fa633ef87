/*
 * Decides whether a click acts and which points hit a button, combining its own settings with the
 * canvas groups above it and the components on its node.
 */
#include "engine/ui/Button.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"

namespace engine {

bool Button::Interactable() const {
  return interactable && CanvasGroup::InteractableAt(*GetNode());
}

void Button::Click() {
  if (!IsActiveAndEnabled() || !Interactable()) return;
  auto handlers = onClick_;  // a handler may change the list
  for (auto& h : handlers) h();
}

Vec2 Button::HitSize() const {
  // Both sides must be positive to count: {50, 0} still takes the image's size, or failing that
  // the layout's.
  if (size.x > 0 && size.y > 0) return size;
  if (auto* img = GetNode()->GetComponent<Image>()) return img->size;
  if (auto* rect = GetNode()->GetComponent<RectLayout>()) return rect->size;
  return {0, 0};
}

bool Button::Contains(Vec2 scenePoint) const {
  Vec2 local = GetNode()->SceneToLocal(scenePoint);
  Vec2 half = HitSize() * 0.5f;
  return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y;
}

}  // namespace engine
