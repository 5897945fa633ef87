#include "app/KestoPopup.h"

#include <algorithm>
#include <string>

#include "app/TemplatePool.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/services/Platform.h"
#include "engine/services/Services.h"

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

KestoPopup* KestoPopup::Top() {
  const auto* stack = CurrentStack();
  return stack && !stack->empty() ? stack->back().Get() : nullptr;
}

int KestoPopup::GetPopupCount() {
  const auto* stack = CurrentStack();
  return stack ? static_cast<int>(stack->size()) : 0;
}
bool KestoPopup::IsBlackFade() {
  KestoPopup* top = Top();
  return top && !top->NoFadeBlack;
}

engine::Node* KestoPopup::PopupCanvas() {
  engine::World* w = engine::World::Current();
  if (!w) return nullptr;
  engine::Node& root = w->SceneRoot();
  if (engine::Node* canvas = root.Find("Canvas_Popup"); canvas && !canvas->IsDestroyed())
    return canvas;
  if (const engine::Node* templ = TemplatePool::Instance().Get(TemplatePool::POPUP_CANVAS)) {
    engine::Node* canvas = engine::Instantiate(*templ, &root);
    canvas->SetName("Canvas_Popup");
    return canvas;
  }
  return root.CreateChild("Canvas_Popup");
}

void KestoPopup::LogShown(const char* className) {
  if (auto& analytics = engine::Platform::Get().analytics)
    analytics->LogEvent(std::string("ShowPopup_") + className);
}

void KestoPopup::Start() {
  if (engine::World* w = GetWorld()) Stack(*w).push_back(engine::Handle<KestoPopup>(this));
}

void KestoPopup::Leave() {
  isClosed_ = true;
  if (engine::World* w = GetWorld())
    std::erase_if(Stack(*w), [this](auto& h) { return h.Get() == this; });
}

void KestoPopup::Close() {
  if (isClosed_) return;
  Leave();
  if (onClose) onClose();
  // The popup below shows again (a popup that was not stackable was hidden under this one).
  if (KestoPopup* top = Top()) top->GetNode()->SetActive(true);
  GetNode()->SetActive(false);
  GetNode()->Destroy();
  PlayButtonEffect();
}

void KestoPopup::PlayButtonEffect() {
  if (engine::World* w = GetWorld()) engine::Audio(*w).PlayEffect(kButtonClip);
}

void KestoPopup::OnDestroy() {
  if (isClosed_) return;
  Leave();
  if (KestoPopup* top = Top()) top->GetNode()->SetActive(true);
}

}  // namespace app
