#include "app/PopupCanvasScript.h"

#include <algorithm>

#include "app/KestoPopup.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/services/Platform.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace app {

void PopupCanvasScript::OnCreate() {
  engine::Node* node = GetNode();
  auto* own = node->GetComponent<engine::Image>();
  if (!own) {
    own = node->AddComponent<engine::Image>();
    own->size = {720, 1280};
    own->color = {0, 0, 0, 0};
    own->order = 100;
  }
  image.Reset(own);
  auto* blocker = node->GetComponent<engine::Button>();
  if (!blocker) blocker = node->AddComponent<engine::Button>();
  blocker_.Reset(blocker);
  own->SetEnabled(own->color.a > 0);
  blocker->SetEnabled(own->Enabled());
}

void PopupCanvasScript::Update() {
  engine::World* w = GetWorld();
  const float dt = w->UnscaledDeltaTime();
  engine::World::Scope scope(*w);
  if (engine::Image* backdrop = image.Get()) {
    float& a = backdrop->color.a;
    if (KestoPopup::IsBlackFade()) {
      isPopupOpened = true;
      if (a < BLACK_ALPHA) {
        a += FADE_SPEED * dt;
        if (a >= BLACK_ALPHA) a = BLACK_ALPHA;
        backdrop->SetEnabled(true);
      }
    } else {
      isPopupOpened = KestoPopup::GetPopupCount() > 0;
      if (a > 0) {
        a -= FADE_SPEED * dt;
        if (a <= 0) {
          a = 0;
          backdrop->SetEnabled(false);
        }
      } else {
        backdrop->SetEnabled(false);
      }
    }
    // What the backdrop covers takes no touch while a popup dims it; fading out after the
    // last one has gone, the screen below takes touches again at once.
    if (engine::Button* blocker = blocker_.Get())
      blocker->SetEnabled(backdrop->Enabled() && KestoPopup::IsBlackFade());
  }
  if (backButtonCooltime > 0) backButtonCooltime = std::max(0.0f, backButtonCooltime - dt);
  // While a simulated video is on screen the back key is the video's.
  if (w->Input().backPressed && !engine::Platform::Of(*w).SimulatedVideoOnScreen())
    BackButtonPress();
}

void PopupCanvasScript::BackButtonPress() {
  if (backButtonCooltime > 0 || !isPopupOpened) return;
  backButtonCooltime = DEFAULT_COOL_TIME;
  KestoPopup::BackButtonPressed();
}

}  // namespace app
