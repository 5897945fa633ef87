// A frame-by-frame sprite animation on an image: frames advance at a rate (frames per
// second, or seconds per frame) on the game's clock or on real time; a looping sequence may
// pause (optionally hidden) before it starts again, and a sequence that does not loop can,
// in the update after its last frame was shown, play a sound, run bound actions and
// destroy its node.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
}

namespace ui {

/// Plays a sprite sequence on its node's image.
class AnimationScript : public engine::Cloneable<AnimationScript, engine::Behaviour> {
 public:
  enum class ControlType { FramePerSecond = 0, DelayPerFrame = 1 };
  enum class TimeScaleType { Normal = 0, Unscaled = 1 };

  std::vector<std::string> sprites;  ///< the frames (sprite names)
  bool play = false;
  bool playOnAwake = true;
  bool loop = true;
  bool destroyOnEnd = false;
  bool sfxOnEnd = false;
  bool actionOnEnd = false;
  std::string sfxName;
  std::vector<std::function<void()>> actionName;  ///< actions run at the end
  ControlType controlType = ControlType::FramePerSecond;
  TimeScaleType timescaleType = TimeScaleType::Normal;
  float delayPerFrame = 0;   ///< seconds per frame (DelayPerFrame)
  float loopDelayTime = 0;   ///< pause before a loop restarts, seconds (DelayPerFrame)
  int framePerSecond = 0;    ///< frames per second (FramePerSecond); 0 becomes 12
  float loopDelayFrame = 0;  ///< pause before a loop restarts, in frames (FramePerSecond)
  bool hideOnLoopDelay = false;
  int index = 0;
  engine::Handle<engine::Image> image;
  float delay = 0;      ///< time on the current frame
  float loopDelay = 0;  ///< time in the loop pause
  int loopFrame = 0;    ///< frames counted in the loop pause

  void Play() { play = true; }
  void Stop() { play = false; }
  /// Back to the first frame, playing.
  void Replay();
  void GoToFirstFrame();
  void GoToNextFrame();
  void GoToPrevFrame();
  void GoToLastFrame();
  void DelayReset();

  bool IsPlay() const { return play; }
  bool IsLoop() const { return loop; }
  bool IsHide() const { return hideOnLoopDelay; }
  bool IsEnd() const { return index >= LastIndex(); }
  bool DestroyCheck() const { return destroyOnEnd; }
  bool SFXCheck() const { return sfxOnEnd && !sfxName.empty(); }
  bool ActionCheck() const { return actionOnEnd && !actionName.empty(); }
  /// The current frame has lasted its time.
  bool DelayCheck() const;
  bool HaveLoopDelay() const { return loopDelayTime > 0 || loopDelayFrame > 0; }
  /// The loop pause is over.
  bool LoopDelayCheck() const;
  /// Seconds one frame lasts.
  float FrameTime() const;

  const char* TypeName() const override { return "AnimationScript"; }
  void OnCreate() override;
  void Update() override;

 private:
  int LastIndex() const { return sprites.empty() ? 0 : static_cast<int>(sprites.size()) - 1; }
  void Show();
  void End();
};

}  // namespace ui
