#include "app/KestoPopup.h"

#include <algorithm>
#include <string>

#include "app/Platform.h"
#include "app/TemplatePool.h"
#include "audio/SFXManager.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "game/field/Define.h"

namespace app {

std::vector<engine::Handle<KestoPopup>>& KestoPopup::Stack() {
  static std::vector<engine::Handle<KestoPopup>> stack;
  std::erase_if(stack, [](auto& h) { return !h; });
  return stack;
}

KestoPopup* KestoPopup::Top() {
  auto& stack = Stack();
  return stack.empty() ? nullptr : stack.back().Get();
}

int KestoPopup::GetPopupCount() {
  return static_cast<int>(Stack().size());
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
  if (auto& analytics = Platform::Get().analytics)
    analytics->LogEvent(std::string("ShowPopup_") + className);
}

void KestoPopup::Start() {
  Stack().push_back(engine::Handle<KestoPopup>(this));
}

void KestoPopup::Leave() {
  isClosed_ = true;
  std::erase_if(Stack(), [this](auto& h) { return h.Get() == this; });
}

void KestoPopup::Close() {
  if (isClosed_) return;
  Leave();
  if (onClose) onClose();
  // The popup below shows again (a popup that was not stackable was hidden under this one).
  if (KestoPopup* top = Top()) top->GetNode()->SetActive(true);
  GetNode()->SetActive(false);
  GetNode()->Destroy();
  audio::SFXManager::Instance().PlayEffect(game::Define::SFX_BUTTON);
}

void KestoPopup::OnDestroy() {
  if (isClosed_) return;
  Leave();
  if (KestoPopup* top = Top()) top->GetNode()->SetActive(true);
}

}  // namespace app
