#include "util/KestoSafeArea.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/services/Platform.h"
#include "engine/services/Services.h"
#include "engine/ui/RectLayout.h"

namespace util {
namespace {

// The size of the rectangle the panel hangs in: its nearest laid-out ancestor, else the
// screen.
engine::Vec2 ParentSize(const engine::Node& node, const engine::World* world) {
  for (const engine::Node* p = node.Parent(); p; p = p->Parent())
    if (auto* rect = p->GetComponent<engine::RectLayout>()) return rect->size;
  return world ? world->GetCamera().screenSize : engine::Vec2{720, 1280};
}

}  // namespace

std::optional<SafeAnchors> SafeAreaAnchors(const engine::DisplayArea& d) {
  if (d.screenWidth <= 0 || d.screenHeight <= 0) return std::nullopt;
  if (d.safeHeight >= d.screenHeight) return std::nullopt;
  return SafeAnchors{
      {d.safeX / d.screenWidth, d.safeY / d.screenHeight},
      {(d.safeX + d.safeWidth) / d.screenWidth, (d.safeY + d.safeHeight) / d.screenHeight}};
}

void KestoSafeArea::Start() {
  Apply(engine::Platform::Get().native->Display());
}

void KestoSafeArea::Apply(const engine::DisplayArea& display) {
  auto* rect = GetNode()->GetComponent<engine::RectLayout>();
  if (!rect) return;
  const auto anchors = SafeAreaAnchors(display);
  if (!anchors) return;
  // This layout hangs from one anchor point: a panel stretched between two anchors is the
  // rectangle between them, hung from its middle.
  const engine::Vec2 parent = ParentSize(*GetNode(), GetWorld());
  rect->anchor = {(anchors->min.x + anchors->max.x) / 2, (anchors->min.y + anchors->max.y) / 2};
  rect->anchoredPosition = {0, 0};
  rect->size = {(anchors->max.x - anchors->min.x) * parent.x,
                (anchors->max.y - anchors->min.y) * parent.y};
}

}  // namespace util
