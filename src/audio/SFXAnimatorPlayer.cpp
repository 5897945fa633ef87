/*
 * Turns an animation event made of the prefix and a clip name into an effect request without
 * delay; other events are ignored.
 */
#include "audio/SFXAnimatorPlayer.h"

#include "audio/SFXManager.h"

namespace audio {

void SFXAnimatorPlayer::PlaySound(const std::string& filename) {
  SFXManager::Instance().PlayEffect(filename, 0, 0.05f, true, false);
}

void SFXAnimatorPlayer::OnAnimationEvent(const std::string& event) {
  const std::string prefix = kEventPrefix;
  if (event.size() > prefix.size() && event.compare(0, prefix.size(), prefix) == 0)
    PlaySound(event.substr(prefix.size()));
}

}  // namespace audio
