/*
 * Plays the click sound for the button on its node, through a callback that does nothing once the
 * script is gone.
 */
#include "audio/ButtonClickSound.h"

#include "audio/SFXManager.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"

namespace audio {

void ButtonClickSound::OnCreate() {
  if (auto* button = GetNode()->GetComponent<engine::Button>()) {
    engine::Handle<ButtonClickSound> self(this);
    button->AddClick([self] {
      if (ButtonClickSound* s = self.Get()) s->OnClick();
    });
  }
}

void ButtonClickSound::OnClick() {
  engine::Button* button = GetNode()->GetComponent<engine::Button>();
  // A button already disabled when its click gets here stays silent.
  if (!button || button->Enabled()) SFXManager::Instance().PlayButtonEffect();
}

}  // namespace audio
