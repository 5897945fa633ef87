#include "app/KestoPopup.h"

#include <algorithm>

#include "engine/core/World.h"

namespace app {
namespace {

struct PopupStack : engine::WorldExtension {
  std::vector<engine::Handle<KestoPopup>> popups;
};

// The current world's stack, if it has one.
const std::vector<engine::Handle<KestoPopup>>* CurrentStack() {
  engine::World* w = engine::World::Current();
  auto* s = w ? w->FindExt<PopupStack>() : nullptr;
  if (!s) return nullptr;
  std::erase_if(s->popups, [](auto& h) { return !h; });
  return &s->popups;
}

}  // namespace

std::vector<engine::Handle<KestoPopup>>& KestoPopup::Stack(engine::World& world) {
  auto& stack = world.Ext<PopupStack>().popups;
  std::erase_if(stack, [](auto& h) { return !h; });
  return stack;
}

int KestoPopup::GetPopupCount() {
  const auto* stack = CurrentStack();
  return stack ? static_cast<int>(stack->size()) : 0;
}
bool KestoPopup::IsBlackFade() {
  const auto* stack = CurrentStack();
  return stack && !stack->empty();
}

}  // namespace app
