/*
 * Steps an index through the sprite names by adding up frame time in Update, and shows the sprite
 * at that index on the node's image. Each GoTo method sets the index, clears all timers and then
 * shows the frame. On the last frame Update either runs the loop pause and starts over, or calls
 * End once and stops.
 */
#include "ui/effects/AnimationScript.h"

#include <algorithm>

#include "audio/SFXManager.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace ui {
namespace {
// Frame times summed over frames that land exactly on a frame's length count as reaching it.
constexpr float kSlack = 1e-5f;
}  // namespace

void AnimationScript::OnCreate() {
  image.Reset(GetNode()->GetComponent<engine::Image>());
  if (framePerSecond == 0) framePerSecond = 12;
  if (playOnAwake) play = true;
}

// Falls to 0 for a negative rate, which makes each update advance a frame.
float AnimationScript::FrameTime() const {
  if (controlType == ControlType::DelayPerFrame) return delayPerFrame;
  return framePerSecond > 0 ? 1.0f / static_cast<float>(framePerSecond) : 0.0f;
}

bool AnimationScript::DelayCheck() const {
  return delay + kSlack >= FrameTime();
}

bool AnimationScript::LoopDelayCheck() const {
  if (controlType == ControlType::FramePerSecond)
    return static_cast<float>(loopFrame) >= loopDelayFrame;
  return loopDelay + kSlack >= loopDelayTime;
}

// Enabling the image here also undoes the hiding done during a loop pause.
void AnimationScript::Show() {
  engine::Image* img = image.Get();
  if (!img) return;
  if (index >= 0 && index < static_cast<int>(sprites.size())) img->sprite = sprites[index];
  img->SetEnabled(true);
}

void AnimationScript::DelayReset() {
  delay = 0;
  loopDelay = 0;
  loopFrame = 0;
}

void AnimationScript::GoToFirstFrame() {
  index = 0;
  DelayReset();
  Show();
}

void AnimationScript::Replay() {
  GoToFirstFrame();
  play = true;
}

void AnimationScript::GoToNextFrame() {
  index = std::min(index + 1, LastIndex());
  DelayReset();
  Show();
}

void AnimationScript::GoToPrevFrame() {
  index = std::max(index - 1, 0);
  DelayReset();
  Show();
}

void AnimationScript::GoToLastFrame() {
  index = LastIndex();
  DelayReset();
  Show();
}

void AnimationScript::Update() {
  if (!play) return;
  const engine::FrameTime& time = GetWorld()->Time();
  const float dt = static_cast<float>(
      timescaleType == TimeScaleType::Unscaled ? time.unscaledDeltaTime : time.deltaTime);
  if (!IsEnd()) {
    delay += dt;
    // At most one frame is advanced per update, and the time left over is dropped by DelayReset.
    // At 12 frames per second and 60 updates per second a frame lasts five updates; a single long
    // update still moves on by one frame only.
    if (DelayCheck()) GoToNextFrame();
    return;
  }
  if (!loop) {
    End();
    return;
  }
  // The delay is not reset on the last frame, so once its time is up the check below stays true
  // and every later update counts towards the pause.
  delay += dt;
  if (!DelayCheck()) return;
  if (HaveLoopDelay() && hideOnLoopDelay)
    if (engine::Image* img = image.Get()) img->SetEnabled(false);
  loopDelay += dt;
  // Turns pause time into whole frames, at most one per update, and keeps the remainder in
  // loopDelay. With loopDelayFrame at 0 the check below passes at once and there is no pause.
  if (controlType == ControlType::FramePerSecond && loopDelay - FrameTime() > kSlack) {
    loopDelay -= FrameTime();
    ++loopFrame;
  }
  if (LoopDelayCheck()) GoToFirstFrame();
}

void AnimationScript::End() {
  // The last frame was shown in an earlier update; its own length is not waited for.
  if (SFXCheck()) audio::SFXManager::Instance().PlayEffect(sfxName, 0, 0.05f);
  if (ActionCheck()) {
    const auto actions = actionName;  // an action may change the list
    for (const auto& action : actions)
      if (action) action();
  }
  if (destroyOnEnd) GetNode()->Destroy();
  // Cleared after the actions have run, so a Replay called by one of them does not keep the
  // sequence playing.
  play = false;
}

}  // namespace ui
