/*
 * Keeps a stack of open popups for each world, with the pause and the hiding that follow from it.
 * Start adds a popup, stops time if one in the stack asks for it and hides those below; Close or
 * OnDestroy takes it out, lets time resume and shows the new top. The static methods work on the
 * current world, so these three first make the popup's own world current.
 */
#include "app/KestoPopup.h"

#include <algorithm>

#include "app/Indicator.h"
#include "app/PopupCanvasScript.h"
#include "app/TemplatePool.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/services/Platform.h"
#include "engine/services/Services.h"

namespace app {
namespace {

// The popups of one world.
struct PopupState : engine::WorldExtension {
  // Oldest first, so the back is the top popup.
  std::vector<engine::Handle<KestoPopup>> popups;
  float lastTimeScale = 1;
  engine::Handle<engine::Node> canvas;
};

PopupState* CurrentState() {
  engine::World* w = engine::World::Current();
  return w ? &w->Ext<PopupState>() : nullptr;
}

// Drops the handles of destroyed popups before each use, so the loops over the stack can call
// through them without a null test.
std::vector<engine::Handle<KestoPopup>>& Alive(PopupState& s) {
  std::erase_if(s.popups, [](auto& h) { return !h; });
  return s.popups;
}

bool Fading() {
  Indicator* indicator = Indicator::Live();
  return indicator && indicator->isFade;
}

}  // namespace

std::vector<engine::Handle<KestoPopup>>& KestoPopup::Stack(engine::World& world) {
  return Alive(world.Ext<PopupState>());
}

KestoPopup* KestoPopup::Top() {
  PopupState* s = CurrentState();
  if (!s) return nullptr;
  auto& stack = Alive(*s);
  return stack.empty() ? nullptr : stack.back().Get();
}

int KestoPopup::GetPopupCount() {
  PopupState* s = CurrentState();
  return s ? static_cast<int>(Alive(*s).size()) : 0;
}

bool KestoPopup::IsMenuLocked() {
  PopupState* s = CurrentState();
  if (!s) return false;
  for (auto& p : Alive(*s))
    if (p->IsLockMenu) return true;
  return false;
}

// Only the top popup decides here, while IsMenuLocked asks the whole stack.
bool KestoPopup::IsBlackFade() {
  KestoPopup* top = Top();
  return top && !top->NoFadeBlack;
}

void KestoPopup::BackButtonPressed() {
  // A popup already on its way out has nothing left to do with it.
  if (KestoPopup* top = Top(); top && !top->IsClosing()) top->OnBackButtonPressed();
}

// A scale already at 0 is not stored, or a second pausing popup would overwrite the one to go back
// to. From 2, the first popup stores 2 and sets 0, the second changes nothing, and CheckResume
// gives back 2.
void KestoPopup::CheckPause() {
  engine::World* w = engine::World::Current();
  if (!w) return;
  PopupState& s = w->Ext<PopupState>();
  auto& stack = Alive(s);
  if (std::none_of(stack.begin(), stack.end(), [](auto& p) { return p->IsPauseGame; })) return;
  if (w->TimeScale() == 0 || Fading()) return;
  s.lastTimeScale = w->TimeScale();
  w->SetTimeScale(0);
}

void KestoPopup::CheckResume() {
  engine::World* w = engine::World::Current();
  if (!w) return;
  PopupState& s = w->Ext<PopupState>();
  auto& stack = Alive(s);
  const bool pausing =
      std::any_of(stack.begin(), stack.end(), [](auto& p) { return p->IsPauseGame; });
  // Time stays stopped while another pausing popup is left, except during a fade.
  if (pausing && !Fading()) return;
  w->SetTimeScale(s.lastTimeScale);
  s.lastTimeScale = 1;
}

float KestoPopup::LastTimeScale() {
  PopupState* s = CurrentState();
  return s ? s->lastTimeScale : 1.0f;
}

// Takes the cached canvas, else one found by name in the scene, else builds one under the scene
// root; a node already marked destroyed counts as none.
engine::Node* KestoPopup::PopupCanvas() {
  engine::World* w = engine::World::Current();
  if (!w) return nullptr;
  PopupState& s = w->Ext<PopupState>();
  if (engine::Node* cached = s.canvas.Get(); cached && !cached->IsDestroyed()) return cached;
  engine::Node& root = w->SceneRoot();
  engine::Node* canvas = root.Find("Canvas_Popup");
  if (canvas && canvas->IsDestroyed()) canvas = nullptr;
  if (!canvas) {
    if (const engine::Node* templ = TemplatePool::Instance().Get(TemplatePool::POPUP_CANVAS)) {
      canvas = engine::Instantiate(*templ, &root);
    } else {
      // No template: a bare layer that still dims and takes the back key.
      canvas = root.CreateChild("Canvas_Popup");
      canvas->AddComponent<PopupCanvasScript>();
    }
    canvas->SetLocalPosition(engine::Vec3{0, 0, 0});
    canvas->SetLocalRotation(0);
  }
  s.canvas.Reset(canvas);
  return canvas;
}

void KestoPopup::LogShown(const char* className) {
  if (auto& analytics = engine::Platform::Get().analytics)
    analytics->LogEvent(std::string("ShowPopup_") + className);
}

void KestoPopup::PlayButtonEffect() {
  if (engine::World* w = GetWorld()) engine::Audio(*w).PlayEffect(kButtonClip);
}

void KestoPopup::Start() {
  engine::World* w = GetWorld();
  if (!w || isClosed_) return;
  engine::World::Scope scope(*w);
  auto& stack = Stack(*w);
  stack.emplace_back(this);
  // Comes after the push, since CheckPause looks for a pausing popup in the stack.
  CheckPause();
  // The popups below are hidden unless they stay visible under newer ones (they keep their
  // place in the stack).
  for (size_t i = 0; i + 1 < stack.size(); ++i)
    if (KestoPopup* below = stack[i].Get(); below && !below->IsStackable && !below->IsClosing())
      below->GetNode()->SetActive(false);
}

// Looks ahead from the current animation state. A one-shot state followed by "PopupClose" counts
// as closing on the second step; one that leads into a looping state does not.
bool KestoPopup::IsClosing() const {
  const auto* animator = GetNode()->GetComponent<engine::Animator>();
  if (!animator || !animator->Controller()) return false;
  const engine::AnimController& clip = *animator->Controller();
  int state = clip.Find(animator->CurrentState());
  // Along the states that follow it (a short chain; a loop never ends in a close).
  for (int steps = 0; state >= 0 && steps < 8; ++steps) {
    const std::string& name = clip.State(state).name;
    if (name == "PopupClose" || name == "PopupClosed") return true;
    if (clip.State(state).loop) return false;
    state = clip.Next(state);
  }
  return false;
}

void KestoPopup::Leave(engine::World& world) {
  // Makes the OnDestroy that follows a Close return at once, so the stack and the time scale are
  // not handled twice.
  isClosed_ = true;
  std::erase_if(Stack(world), [this](auto& h) { return h.Get() == this; });
}

void KestoPopup::Close() {
  if (isClosed_) return;
  engine::World* w = GetWorld();
  if (!w) return;
  engine::World::Scope scope(*w);
  // Leaves the stack first, so that CheckResume and Top no longer count this popup and a Close
  // called from onClose returns at once. onClose runs before time resumes.
  Leave(*w);
  if (onClose) onClose();
  CheckResume();
  // The popup below shows again (one that was not stackable was hidden under this one).
  if (KestoPopup* top = Top()) top->GetNode()->SetActive(true);
  GetNode()->SetActive(false);
  GetNode()->Destroy();
  PlayButtonEffect();
}

// Covers a popup destroyed without Close: it leaves the stack in the same way, but without onClose
// or the button effect.
void KestoPopup::OnDestroy() {
  if (isClosed_) return;
  engine::World* w = GetWorld();
  if (!w) return;
  engine::World::Scope scope(*w);
  Leave(*w);
  CheckResume();
  if (KestoPopup* top = Top()) top->GetNode()->SetActive(true);
}

}  // namespace app
