// Lets animation clips play effects: an event named "PlaySound:<clip>" on a state plays the
// clip on the editable source with a 0.05 s repeat window.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace audio {

/// Plays the sounds an animation asks for.
class SFXAnimatorPlayer : public engine::Cloneable<SFXAnimatorPlayer, engine::Behaviour> {
 public:
  static constexpr const char* kEventPrefix = "PlaySound:";

  void PlaySound(const std::string& filename);

  const char* TypeName() const override { return "SFXAnimatorPlayer"; }
  void OnAnimationEvent(const std::string& event) override;
  bool WantsUpdate() const override { return false; }
};

}  // namespace audio
