// Event mapping onto the one primary touch: ownership, synthetic copies, letterboxing and
// what is left for the next frame. Events are built by hand; no window is needed.
#include <gtest/gtest.h>

#include <vector>

#include "engine/sdl/SdlInput.h"

namespace engine {
namespace {

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id = 1, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Key(SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// Input on a window the screen's size, fed one frame's events at a time, each taken.
struct OneFrameAtATime {
  InputFrame operator()(std::vector<SDL_Event> events) {
    input.BeginFrame({720, 1280}, box);
    for (auto& e : events) EXPECT_TRUE(input.Feed(e));
    return input.EndFrame();
  }
  SdlInput input;
  Letterbox box = Letterbox::Fit({720, 1280}, {720, 1280});
};

// Feeds events frame by frame the way the backend does: what a frame refuses opens the next.
std::vector<InputFrame> RunFrames(std::vector<SDL_Event> events, Vec2 window = {720, 1280},
                                  int minFrames = 1) {
  SdlInput input;
  Letterbox box = Letterbox::Fit(window, {720, 1280});
  std::vector<InputFrame> frames;
  size_t i = 0;
  while (i < events.size() || static_cast<int>(frames.size()) < minFrames) {
    input.BeginFrame(window, box);
    while (i < events.size() && input.Feed(events[i])) ++i;
    frames.push_back(input.EndFrame());
    if (frames.size() > events.size() + 8) break;  // a refused event must not stall
  }
  return frames;
}

TEST(SdlInputTest, FirstSourceOwnsTheTouch) {
  // A second finger, or the mouse under a held finger, neither presses nor releases.
  auto frames =
      RunFrames({Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1), Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 2),
                 Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), Mouse(SDL_MOUSEBUTTONUP, 10, 10),
                 Finger(SDL_FINGERUP, 0.1f, 0.1f, 2), Finger(SDL_FINGERMOTION, 0.25f, 0.5f, 2)});
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_TRUE(frames[0].touchDown);
  EXPECT_TRUE(frames[0].touchHeld);
  EXPECT_FALSE(frames[0].touchUp);
  EXPECT_FLOAT_EQ(frames[0].touchPosition.x, 360);
  EXPECT_FLOAT_EQ(frames[0].touchPosition.y, 640);
}

TEST(SdlInputTest, SyntheticCopiesAndOtherButtonsAreIgnored) {
  auto frames = RunFrames({Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID),
                           Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1, SDL_MOUSE_TOUCHID),
                           Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT)});
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_FALSE(frames[0].touchDown);
  EXPECT_FALSE(frames[0].touchHeld);
}

TEST(SdlInputTest, OneTapPerFrame) {
  // Down, up, down, up arriving together are two taps on two frames.
  auto frames =
      RunFrames({Mouse(SDL_MOUSEBUTTONDOWN, 100, 200), Mouse(SDL_MOUSEBUTTONUP, 100, 200),
                 Mouse(SDL_MOUSEBUTTONDOWN, 300, 400), Mouse(SDL_MOUSEBUTTONUP, 300, 400)});
  ASSERT_EQ(frames.size(), 2u);
  for (const InputFrame& f : frames) {
    EXPECT_TRUE(f.touchDown);
    EXPECT_TRUE(f.touchHeld);
    EXPECT_TRUE(f.touchUp);
  }
  EXPECT_FLOAT_EQ(frames[0].touchPosition.x, 100);
  EXPECT_FLOAT_EQ(frames[1].touchPosition.y, 400);
}

TEST(SdlInputTest, HeldAcrossFramesUntilReleased) {
  OneFrameAtATime frame;
  InputFrame down = frame({Finger(SDL_FINGERDOWN, 0.5f, 0.5f)});
  InputFrame held = frame({Finger(SDL_FINGERMOTION, 0.25f, 0.25f)});
  InputFrame up = frame({Finger(SDL_FINGERUP, 0.25f, 0.25f)});
  InputFrame after = frame({});
  EXPECT_TRUE(down.touchDown && down.touchHeld && !down.touchUp);
  EXPECT_TRUE(!held.touchDown && held.touchHeld && !held.touchUp);
  EXPECT_FLOAT_EQ(held.touchPosition.x, 180);
  EXPECT_TRUE(!up.touchDown && up.touchHeld && up.touchUp);
  EXPECT_TRUE(!after.touchDown && !after.touchHeld && !after.touchUp);
}

TEST(SdlInputTest, KeysAndBack) {
  auto frames = RunFrames({Key(SDLK_a), Key(SDLK_a, true), Key(SDLK_ESCAPE), Key(SDLK_AC_BACK)});
  ASSERT_EQ(frames.size(), 3u);  // the repeat is dropped; one new key per frame
  EXPECT_EQ(frames[0].keyPressed, SDLK_a);
  EXPECT_FALSE(frames[0].backPressed);
  EXPECT_EQ(frames[1].keyPressed, SDLK_ESCAPE);
  EXPECT_TRUE(frames[1].backPressed);
  EXPECT_EQ(frames[2].keyPressed, SDLK_AC_BACK);
  EXPECT_TRUE(frames[2].backPressed);
}

// The game's key codes are SDL's.
static_assert(keys::kTab == SDLK_TAB && keys::kReturn == SDLK_RETURN && keys::kSpace == SDLK_SPACE);
static_assert(keys::kEscape == SDLK_ESCAPE && keys::kKeypadEnter == SDLK_KP_ENTER);
static_assert(keys::kLeft == SDLK_LEFT && keys::kRight == SDLK_RIGHT && keys::kUp == SDLK_UP &&
              keys::kDown == SDLK_DOWN && keys::kA == SDLK_a && keys::kD == SDLK_d);

TEST(SdlInputTest, ShiftTabAndTheTurningKeysHeldUntilTheyGoUp) {
  OneFrameAtATime frame;
  SDL_Event shiftTab = Key(SDLK_TAB);
  shiftTab.key.keysym.mod = KMOD_LSHIFT;
  InputFrame tab = frame({shiftTab});
  EXPECT_EQ(tab.keyPressed, SDLK_TAB);
  EXPECT_TRUE(tab.shiftHeld);
  EXPECT_EQ(tab.keysHeld, 0u);

  InputFrame left = frame({Key(SDLK_LEFT)});
  EXPECT_EQ(left.keysHeld, keys::kHeldLeft);
  InputFrame both = frame({Key(SDLK_d, true), Key(SDLK_d)});  // a repeat changes nothing
  EXPECT_EQ(both.keysHeld, keys::kHeldLeft | keys::kHeldRight);
  SDL_Event up{};
  up.type = SDL_KEYUP;
  up.key.keysym.sym = SDLK_LEFT;
  InputFrame right = frame({up});
  EXPECT_EQ(right.keyPressed, 0);
  EXPECT_EQ(right.keysHeld, keys::kHeldRight) << "held across frames until its key goes up";
  SDL_Event away{};
  away.type = SDL_WINDOWEVENT;
  away.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  EXPECT_EQ(frame({away}).keysHeld, 0u) << "a window put away hears no key go up";
}

TEST(SdlInputTest, WheelNotchesAddUpInAFrame) {
  auto wheel = [](float y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.which = which;
    e.wheel.preciseY = y;
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.direction = direction;
    return e;
  };
  // A flipped wheel (natural scrolling) reports the other way round; a touch's copy is dropped.
  auto frames = RunFrames({wheel(1), wheel(0.5f), wheel(1, SDL_MOUSEWHEEL_FLIPPED),
                           wheel(3, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID)});
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_FLOAT_EQ(frames[0].wheel, 0.5f);
  EXPECT_FALSE(frames[0].touchDown);
}

TEST(SdlInputTest, PositionsGoThroughTheLetterbox) {
  // A 900 × 800 window shows the 720 × 1280 screen at 0.625 with 225-pixel bars left and right.
  struct Case {
    SDL_Event event;
    Vec2 logical;
  };
  const Case cases[] = {
      {Mouse(SDL_MOUSEBUTTONDOWN, 450, 400), {360, 640}},
      {Mouse(SDL_MOUSEBUTTONDOWN, 225, 0), {0, 0}},
      {Mouse(SDL_MOUSEBUTTONDOWN, 675, 800), {720, 1280}},
      {Finger(SDL_FINGERDOWN, 0.5f, 0.5f), {360, 640}},
      {Finger(SDL_FINGERDOWN, 0.25f, 1.0f), {0, 1280}},
      {Mouse(SDL_MOUSEBUTTONDOWN, 100, 400), {-200, 640}},  // in a bar: off the screen
  };
  for (const Case& c : cases) {
    auto frames = RunFrames({c.event}, {900, 800});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames[0].touchDown);
    EXPECT_NEAR(frames[0].touchPosition.x, c.logical.x, 1e-3f);
    EXPECT_NEAR(frames[0].touchPosition.y, c.logical.y, 1e-3f);
  }
}

TEST(SdlInputTest, WindowCloseQuits) {
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_TRUE(RunFrames({close})[0].quit);
  EXPECT_TRUE(RunFrames({quit})[0].quit);
  EXPECT_FALSE(RunFrames({Key(SDLK_q)})[0].quit);
}

}  // namespace
}  // namespace engine
