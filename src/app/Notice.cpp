/*
 * Builds a text panel on the persistent root and attaches a timer that destroys the whole node
 * after 8 seconds of unscaled time.
 */
#include "app/Notice.h"

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace app {
namespace {
// Removes the notice after a while, in real time (the game may be paused).
class NoticeTimer : public engine::Cloneable<NoticeTimer, engine::Behaviour> {
 public:
  float left = 8;
  void Update() override {
    left -= GetWorld()->UnscaledDeltaTime();
    if (left <= 0) GetNode()->Destroy();
  }
};
}  // namespace

// Each call adds another node, even under a name already in use. The timer destroys the returned
// node, so a caller must not keep the pointer beyond that.
engine::Node* ShowNotice(engine::World& world, const std::string& name, const std::string& text) {
  if (text.empty()) return nullptr;
  engine::Node* n = world.PersistentRoot().CreateChild(name);
  n->SetLocalPosition(0, 420);
  auto* bg = n->AddComponent<engine::Image>();
  bg->size = {680, 220};
  bg->color = {0.5f, 0.08f, 0.08f, 0.92f};
  bg->shape = engine::ImageShape::RoundedRect;
  auto* t = n->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = 28;
  t->outline = true;
  n->AddComponent<NoticeTimer>();
  return n;
}

}  // namespace app
