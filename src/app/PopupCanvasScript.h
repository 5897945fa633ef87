// The popup layer's own behaviour: the dimming backdrop behind the popups, which fades in
// real time (the game's time may stand still) to 0.7 while the top popup dims the screen and
// out again when none does, and the back key, which goes to the top popup at most once every
// 0.2 s and only while a popup is open. While a popup dims the screen the backdrop also
// takes the touches that would reach what lies under it (not while it fades out after).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace app {

/// Behaviour of the popup layer node ("Canvas_Popup").
class PopupCanvasScript : public engine::Cloneable<PopupCanvasScript, engine::Behaviour> {
 public:
  static constexpr float BLACK_ALPHA = 0.7f;
  static constexpr float DEFAULT_COOL_TIME = 0.2f;
  /// Alpha the backdrop gains or loses per real second (0 to 0.7 in 1/3 s).
  static constexpr float FADE_SPEED = 2.1f;

  engine::Handle<engine::Image> image;  ///< the backdrop: the layer's own image
  bool isPopupOpened = false;           ///< a popup is open (guards the back key)
  float backButtonCooltime = DEFAULT_COOL_TIME;

  /// The back key through the layer: ignored during the cool-down or with no popup open,
  /// else the cool-down starts and the top popup gets it.
  void BackButtonPress();

  const char* TypeName() const override { return "PopupCanvasScript"; }
  void OnCreate() override;
  void Update() override;

 private:
  engine::Handle<engine::Button> blocker_;
};

}  // namespace app
