// The overlay that changes scenes: FadeScene covers the screen, loads the next scene behind
// the cover and uncovers it. (For now the cover is not drawn: the scene changes at the end
// of the frame.)
#pragma once

#include <functional>
#include <string>

#include "app/KestoSingleton.h"
#include "engine/seq/Tween.h"

namespace engine {
class Image;
}

namespace app {

/// Scene changes and screen-wide indicators.
class Indicator : public KestoSingleton<Indicator> {
 public:
  static constexpr const char* kClassName = "Indicator";

  bool isFade = false;  ///< a scene fade is running

  /// Changes the scene; callers pass delay 0, fade 0 → 1 over 0.5 s and no callback.
  void FadeScene(const std::string& sceneName, float delay, float fadeFrom, float fadeTo,
                 float duration, std::function<void()> callback = nullptr);
  /// Whether the active scene has this name.
  static bool SceneNameIs(const std::string& name);
  /// A white flash over everything: up to alpha `value` over `duration` real seconds after
  /// `delay`, then back to 0 as long (a flash already running is replaced).
  void ShowWhiteEffect(float value, float duration, float delay);
  /// The flash's image, made with the indicator.
  engine::Image* WhiteImage() const { return imgWhite_.Get(); }

  /// Adds what a scene change resets in a world (run as each fade begins): the layers above
  /// the frame register their part here.
  static void OnFadeScene(engine::World& world, std::function<void()> hook);

  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<Indicator>();
  }
  void OnCreate() override;

 private:
  void MakeWhiteImage();
  engine::Handle<engine::Image> imgWhite_;
  engine::TweenId whiteTween_;
};

}  // namespace app
