// The long-lived overlay of the application, built from its template: the only way the game
// changes scenes (FadeScene covers the screen, loads the next scene behind the cover and
// uncovers it), the white flash of the rewind effect, the busy and network indicators and a
// floating message. The layers above the frame add what a scene change resets in their
// world (OnFadeScene), so the frame never includes them.
#pragma once

#include <functional>
#include <string>

#include "app/KestoSingleton.h"
#include "engine/core/Handle.h"
#include "engine/seq/SequenceRunner.h"
#include "engine/seq/Tween.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace app {

/// Scene changes and screen-wide indicators.
class Indicator : public KestoSingleton<Indicator> {
 public:
  static constexpr const char* kClassName = "Indicator";
  /// Alpha of the busy indicator's dimming image (50 of 255).
  static constexpr float kBusyDim = 50.0f / 255.0f;

  // Nodes of the template, found by name when the indicator is created.
  engine::Handle<engine::Node> canvas;            ///< "Canvas": the overlay
  engine::Handle<engine::Node> indicator;         ///< "Indicator": busy spinner
  engine::Handle<engine::Node> networkIndicator;  ///< "NetworkIndicator"
  engine::Handle<engine::Image> imgBlack;         ///< "Indicator/Image_Black": its dimming
  engine::Handle<engine::Image> imgWhite;         ///< "Image_White": the flash
  engine::Handle<engine::Image> cgFade;           ///< "Fade": the black cover of a scene fade
  engine::Handle<engine::Text> txtMessage;        ///< "Text_Message": the floating message
  bool isFade = false;                            ///< a scene fade is running

  /// Changes the scene behind a fade: the cover goes from fadeFrom to fadeTo over duration
  /// (scaled time), stays as long again, the scene loads, the cover goes back to 0 over
  /// duration, then the callback runs. Callers pass delay 0, 0 → 1, 0.5 s and no callback;
  /// the delay is not used. Returns at once; a second call starts a second fade.
  void FadeScene(const std::string& sceneName, float delay, float fadeFrom, float fadeTo,
                 float duration, std::function<void()> callback = nullptr);
  /// Whether the active scene has this name.
  static bool SceneNameIs(const std::string& name);
  /// Adds what a scene change resets in a world (run as each fade begins).
  static void OnFadeScene(engine::World& world, std::function<void()> hook);

  /// The white flash: up to alpha `value` over duration after delay, then back to 0.
  void ShowWhiteEffect(float value, float duration, float delay);
  /// The busy indicator, over a dimmed screen if `black`.
  void Show(bool black);
  void Hide();
  bool IsActive() const;
  void ShowNetwork();
  void HideNetwork();
  /// A floating message: fades in, stays `duration` seconds, fades out.
  void ShowMessage(const std::string& msg, float fadeIn, float duration, float fadeOut);
  /// Whether a message is being shown.
  bool MessageShowing() const { return static_cast<bool>(message_); }

  void OnCreate() override;
  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<Indicator>();
  }
  bool WantsUpdate() const override { return false; }

 private:
  engine::Sequence Fade(std::string sceneName, float fadeFrom, float fadeTo, float duration,
                        std::function<void()> callback);
  engine::Sequence Message(float fadeIn, float duration, float fadeOut);
  /// Tweens the cover's alpha; the returned flag turns true when it is done.
  std::shared_ptr<bool> FadeCover(float to, float duration);

  engine::SequenceId message_;
  engine::TweenId white_, messageTween_;
};

}  // namespace app
