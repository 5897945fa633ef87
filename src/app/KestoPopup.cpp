#include "app/KestoPopup.h"

#include <algorithm>
#include <string>

#include "app/Indicator.h"
#include "app/TemplatePool.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/services/Platform.h"
#include "engine/services/Services.h"

namespace app {
namespace {

// What the popups of a world share: the stack, the time scale a pause saved, the layer.
struct PopupStack : engine::WorldExtension {
  std::vector<engine::Handle<KestoPopup>> popups;
  float lastTimeScale = 1;
  engine::Handle<engine::Node> canvas;
  std::function<void()> buttonEffect;
};

// The current world's stack, if it has one.
PopupStack* CurrentStack() {
  engine::World* w = engine::World::Current();
  auto* s = w ? w->FindExt<PopupStack>() : nullptr;
  if (!s) return nullptr;
  std::erase_if(s->popups, [](auto& h) { return !h; });
  return s;
}

bool Fading() {
  Indicator* indicator = Indicator::Live();
  return indicator && indicator->isFade;
}

}  // namespace

std::vector<engine::Handle<KestoPopup>>& KestoPopup::Stack(engine::World& world) {
  auto& stack = world.Ext<PopupStack>().popups;
  std::erase_if(stack, [](auto& h) { return !h; });
  return stack;
}

KestoPopup* KestoPopup::Top() {
  PopupStack* s = CurrentStack();
  return s && !s->popups.empty() ? s->popups.back().Get() : nullptr;
}

int KestoPopup::GetPopupCount() {
  PopupStack* s = CurrentStack();
  return s ? static_cast<int>(s->popups.size()) : 0;
}

bool KestoPopup::IsBlackFade() {
  KestoPopup* top = Top();
  return top && !top->NoFadeBlack;
}

bool KestoPopup::IsMenuLocked() {
  PopupStack* s = CurrentStack();
  return s &&
         std::any_of(s->popups.begin(), s->popups.end(), [](auto& h) { return h->IsLockMenu; });
}

void KestoPopup::BackButtonPressed() {
  if (KestoPopup* top = Top()) top->OnBackButtonPressed();
}

void KestoPopup::CheckPause() {
  PopupStack* s = CurrentStack();
  engine::World* w = engine::World::Current();
  if (!s || !w) return;
  if (std::none_of(s->popups.begin(), s->popups.end(), [](auto& h) { return h->IsPauseGame; }))
    return;
  if (w->TimeScale() == 0 || Fading()) return;
  s->lastTimeScale = w->TimeScale();
  w->SetTimeScale(0);
}

void KestoPopup::CheckResume() {
  engine::World* w = engine::World::Current();
  if (!w) return;
  PopupStack& s = w->Ext<PopupStack>();
  std::erase_if(s.popups, [](auto& h) { return !h; });
  const bool held =
      std::any_of(s.popups.begin(), s.popups.end(), [](auto& h) { return h->IsPauseGame; });
  if (held && !Fading()) return;
  w->SetTimeScale(s.lastTimeScale);
  s.lastTimeScale = 1;
}

engine::Node* KestoPopup::PopupCanvas() {
  engine::World* w = engine::World::Current();
  if (!w) return nullptr;
  PopupStack& s = w->Ext<PopupStack>();
  if (engine::Node* cached = s.canvas.Get(); cached && !cached->IsDestroyed()) return cached;
  engine::Node& root = w->SceneRoot();
  engine::Node* canvas = root.Find("Canvas_Popup");
  if (canvas && canvas->IsDestroyed()) canvas = nullptr;
  if (!canvas) {
    if (const engine::Node* templ = TemplatePool::Instance().Get(TemplatePool::POPUP_CANVAS)) {
      canvas = engine::Instantiate(*templ, &root);
      canvas->SetLocalPosition(engine::Vec3{0, 0, 0});
      canvas->SetLocalRotation(0);
    } else {
      canvas = root.CreateChild("Canvas_Popup");
    }
    canvas->SetName("Canvas_Popup");
  }
  s.canvas.Reset(canvas);
  return canvas;
}

void KestoPopup::LogShown(const char* className) {
  engine::World* w = engine::World::Current();
  if (!w) return;
  if (auto& analytics = engine::Platform::Of(*w).analytics)
    analytics->LogEvent(std::string("ShowPopup_") + className);
}

void KestoPopup::SetButtonEffect(engine::World& world, std::function<void()> effect) {
  world.Ext<PopupStack>().buttonEffect = std::move(effect);
}

void KestoPopup::PlayButtonEffect() {
  engine::World* w = GetWorld();
  if (!w) return;
  PopupStack* s = w->FindExt<PopupStack>();
  if (s && s->buttonEffect)
    s->buttonEffect();
  else
    engine::Audio(*w).PlayEffect(kButtonClip);
}

void KestoPopup::Start() {
  engine::World* w = GetWorld();
  if (!w || isClosed_) return;
  auto& stack = Stack(*w);
  stack.push_back(engine::Handle<KestoPopup>(this));
  CheckPause();
  // Popups below that are not stackable are hidden (they stay in the stack).
  for (size_t i = 0; i + 1 < stack.size(); ++i)
    if (KestoPopup* below = stack[i].Get(); below && !below->IsStackable)
      below->GetNode()->SetActive(false);
}

void KestoPopup::Leave() {
  isClosed_ = true;
  if (engine::World* w = GetWorld())
    std::erase_if(Stack(*w), [this](auto& h) { return !h || h.Get() == this; });
}

void KestoPopup::Close() {
  if (isClosed_) return;
  Leave();
  if (onClose) onClose();
  CheckResume();
  // The popup below shows again (one that was not stackable was hidden under this one).
  if (KestoPopup* top = Top()) top->GetNode()->SetActive(true);
  GetNode()->SetActive(false);
  GetNode()->Destroy();
  PlayButtonEffect();
}

void KestoPopup::OnDestroy() {
  if (isClosed_) return;
  Leave();
  CheckResume();
  if (KestoPopup* top = Top()) top->GetNode()->SetActive(true);
}

}  // namespace app
