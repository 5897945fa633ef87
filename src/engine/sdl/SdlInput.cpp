/*
 * Folds a run of SDL events into one InputFrame. BeginFrame clears the per-frame flags, Feed
 * applies events in order until one is refused, and EndFrame fills in the held state and position.
 * The touch owner, its position and the held keys live outside frame_, so a press or key carries
 * over from frame to frame.
 */
#include "engine/sdl/SdlInput.h"

namespace engine {

void SdlInput::BeginFrame(Vec2 windowSize, const Letterbox& box) {
  window_ = windowSize;
  box_ = box;
  frame_ = InputFrame{};
  // Remembered before any event is fed, so that a touch released during this frame still counts as
  // held in it.
  heldAtStart_ = held_;
}

bool SdlInput::Feed(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      frame_.quit = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) frame_.quit = true;
      // Put away or left: the player may not come back soon.
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN ||
          e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        frame_.paused = true;
        keysHeld_ = 0;  // their key-ups go to another window
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      frame_.paused = true;
      break;
    case SDL_KEYDOWN: {
      if (e.key.repeat) break;
      // Refused before anything is changed, so the same event can be fed again to the next frame,
      // where keyPressed is zero.
      if (frame_.keyPressed != 0) return false;
      SDL_Keycode key = e.key.keysym.sym;
      frame_.keyPressed = static_cast<int>(key);
      frame_.shiftHeld = (e.key.keysym.mod & KMOD_SHIFT) != 0;
      keysHeld_ |= keys::HeldBit(static_cast<int>(key));
      if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) frame_.backPressed = true;
      break;
    }
    case SDL_KEYUP:
      keysHeld_ &= ~keys::HeldBit(static_cast<int>(e.key.keysym.sym));
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      return Press(Source::Mouse, 0, {float(e.button.x), float(e.button.y)});
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      Release(Source::Mouse, 0, {float(e.button.x), float(e.button.y)});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      Move(Source::Mouse, 0, {float(e.motion.x), float(e.motion.y)});
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      float notches = e.wheel.preciseY;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      frame_.wheel += notches;
      break;
    }
    case SDL_FINGERDOWN:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      return Press(Source::Finger, e.tfinger.fingerId,
                   {e.tfinger.x * window_.x, e.tfinger.y * window_.y});
    case SDL_FINGERUP:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      Release(Source::Finger, e.tfinger.fingerId,
              {e.tfinger.x * window_.x, e.tfinger.y * window_.y});
      break;
    case SDL_FINGERMOTION:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      Move(Source::Finger, e.tfinger.fingerId, {e.tfinger.x * window_.x, e.tfinger.y * window_.y});
      break;
    default:
      break;
  }
  return true;
}

bool SdlInput::Press(Source source, SDL_FingerID finger, Vec2 window) {
  // This test must come before the touchUp test: an extra finger is consumed and forgotten,
  // whereas a refused press would come back in the next frame.
  if (held_) return true;            // a second finger (or the mouse under a finger)
  if (frame_.touchUp) return false;  // this frame already had its tap
  held_ = true;
  owner_ = source;
  finger_ = finger;
  position_ = box_.ToLogical(window);
  frame_.touchDown = true;
  return true;
}

void SdlInput::Release(Source source, SDL_FingerID finger, Vec2 window) {
  // Lifting a finger that does not own the touch changes nothing, so the owner's press goes on.
  if (!Owns(source, finger)) return;
  held_ = false;
  owner_ = Source::None;
  position_ = box_.ToLogical(window);
  frame_.touchUp = true;
}

void SdlInput::Move(Source source, SDL_FingerID finger, Vec2 window) {
  // A hovering mouse moves the position too, so tools can read where it points.
  if (Owns(source, finger) || (!held_ && source == Source::Mouse))
    position_ = box_.ToLogical(window);
}

InputFrame SdlInput::EndFrame() {
  // A tap that goes down and up within one frame reports touchDown, touchHeld and touchUp
  // together.
  frame_.touchHeld = heldAtStart_ || frame_.touchDown;
  frame_.touchPosition = position_;
  frame_.keysHeld = keysHeld_;
  // With no key press this frame, Shift is read live; otherwise the value stored with the key
  // stays, as Shift may have been let go since.
  if (frame_.keyPressed == 0) frame_.shiftHeld = (SDL_GetModState() & KMOD_SHIFT) != 0;
  return frame_;
}

}  // namespace engine
