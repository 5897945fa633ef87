/*
 * Opens an SDL window and runs its frames. BeginFrame paces and times the frame and collects
 * input; Present draws the world into target_ and copies that texture to the window.
 * SaveScreenshot and CaptureFrame read target_ back through LogicalFrame, so they need a Present
 * first, which presented_ records. Replacing target_ clears that flag until the next Present.
 */
#include "engine/sdl/SdlWindowBackend.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  // A variable that is set but empty counts as not set.
  return v && *v;
}

std::string Lower(std::string s) {
  // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
  // char can hold for bytes above 127.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Whether a failure to start video or open the window comes from having no display.
bool IsDisplayFailure(const std::string& sdlMessage) {
  std::string msg = Lower(sdlMessage);
  if (msg.find("display") != std::string::npos || msg.find("video device") != std::string::npos)
    return true;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  std::string d = driver ? Lower(driver) : "";
  // These drivers work without a display server, so a failure with one of them is not blamed on a
  // missing one. An unset variable leaves d empty, which counts as needing a server.
  bool needsServer = d != "offscreen" && d != "dummy" && d != "evdev" && d != "kmsdrm";
#if defined(__linux__)
  return needsServer && !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY");
#else
  (void)needsServer;
  return false;
#endif
}

void Fail(SdlOpenError& error, const std::string& what, bool checkDisplay) {
  // Read first, before another SDL call can replace the message.
  std::string sdl = SDL_GetError();
  error.noDisplay = checkDisplay && IsDisplayFailure(sdl);
  error.message = what + (sdl.empty() ? "" : ": " + sdl);
}

// Tries for a renderer with the wanted vsync, then falls back to software without asking for
// vsync. Open therefore checks the flags of the renderer it got instead of assuming that vsync was
// granted.
SDL_Renderer* CreateRenderer(SDL_Window* window, bool vsync) {
  Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags)) return r;
  // No accelerated renderer with target textures: the software one always has them.
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

}  // namespace

// Builds the backend step by step inside a unique_ptr. Any early return destroys it, and the
// destructor releases just the parts that were already made, so the failure paths need no cleanup
// of their own.
std::unique_ptr<SdlWindowBackend> SdlWindowBackend::Open(const SdlOptions& options,
                                                         SdlOpenError& error) {
  error = SdlOpenError{};
  std::unique_ptr<SdlWindowBackend> b(new SdlWindowBackend(options));
  // Android's back key arrives as SDLK_AC_BACK instead of closing the activity.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Fail(error, "SDL video could not start", true);
    return nullptr;
  }
  // Set straight after the start succeeds, so that each return below shuts video down again
  // through the destructor.
  b->videoStarted_ = true;
  // With no display server SDL falls back to its offscreen driver: a window nobody can see.
  // That is what a hidden window or an explicit request wants, and a missing display for
  // anyone else.
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string current = driver ? Lower(driver) : "";
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  // The hint may name several drivers, so it is searched rather than compared: "x11,offscreen"
  // counts as asking for offscreen.
  if ((current == "offscreen" || current == "dummy") && !options.hidden &&
      !(asked && Lower(asked).find(current) != std::string::npos)) {
    error.noDisplay = true;
    error.message = "no display server to open a window on";
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                 (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  b->window_ =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(1, options.windowWidth), std::max(1, options.windowHeight), flags);
  if (!b->window_) {
    Fail(error, "the window could not be created", true);
    return nullptr;
  }
  b->renderer_ = CreateRenderer(b->window_, options.vsync);
  if (!b->renderer_) {
    Fail(error, "no renderer for the window", false);
    return nullptr;
  }
  // A limit left at zero makes FitTarget skip the cap for that side.
  SDL_RendererInfo limits{};
  SDL_GetRendererInfo(b->renderer_, &limits);
  b->maxTextureWidth_ = limits.max_texture_width;
  b->maxTextureHeight_ = limits.max_texture_height;
  // Makes a first target at the logical size, so target_ is set from here on. Present refits it to
  // the real output size.
  if (!b->FitTarget(options.logicalWidth, options.logicalHeight)) {
    Fail(error, "no off-screen target for the frame", false);
    return nullptr;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(b->renderer_, &info);
  // A positive pacing_ means that vsync was wanted but not granted. BeginFrame then does the
  // waiting, and Present may change the rate.
  if (options.vsync && !(info.flags & SDL_RENDERER_PRESENTVSYNC)) b->pacing_ = 1.0 / 60;
  b->scene_ = std::make_unique<SceneRenderer>(b->renderer_);
  const char* pace = !options.vsync ? "off" : b->pacing_ > 0 ? "paced to 60 fps" : "on";
  log::Info("Window open: video " + current + ", renderer " + (info.name ? info.name : "?") +
            ", vsync " + pace);
  const FontFace& font = b->scene_->Texts().Face();
  if (b->scene_->Texts().HasFont())
    log::Info("Text font: " + font.path + " #" + std::to_string(font.index) +
              (font.korean ? "" : " (no Korean glyphs)"));
  else
    log::Error("No usable font found: texts are not drawn");
  return b;
}

// Releases in reverse order of creation: textures before their renderer, the renderer before its
// window, and the video subsystem last.
SdlWindowBackend::~SdlWindowBackend() {
  scene_.reset();  // its textures belong to the renderer
  if (target_) SDL_DestroyTexture(target_);
  if (logical_) SDL_DestroyTexture(logical_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Uses the window size, not the renderer's output size. On a high-DPI display the two differ, and
// SDL reports the mouse in window coordinates, which is what SdlInput converts with this
// letterbox.
Letterbox SdlWindowBackend::WindowLetterbox() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return Letterbox::Fit({float(w), float(h)},
                        {float(options_.logicalWidth), float(options_.logicalHeight)});
}

// Waits if frames are paced, measures the time since the last call, then builds the input. Returns
// false once the player has asked to quit.
bool SdlWindowBackend::BeginFrame(InputFrame& input) {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  uint64_t now = SDL_GetPerformanceCounter();
  if (lastFrameTicks_ != 0 && pacing_ > 0) {
    double elapsed = static_cast<double>(now - lastFrameTicks_) / freq;
    if (elapsed < pacing_) {
      // The cast drops the fraction of a millisecond: with 16.67 ms per frame and 10 ms elapsed it
      // asks for 6 ms, not 6.67. The clock is read again afterwards so that frameSeconds_ includes
      // the wait.
      SDL_Delay(static_cast<Uint32>((pacing_ - elapsed) * 1000.0));
      now = SDL_GetPerformanceCounter();
    }
  }
  // The first frame has no predecessor to measure from, so it is given a nominal sixtieth of a
  // second.
  frameSeconds_ =
      lastFrameTicks_ == 0 ? 1.0 / 60 : static_cast<double>(now - lastFrameTicks_) / freq;
  lastFrameTicks_ = now;

  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  input_.BeginFrame({float(w), float(h)}, WindowLetterbox());
  // Events left from the last frame go ahead of newly polled ones, which keeps their order.
  // Feeding stops at the first refused event, and it and all behind it wait in carried_. For down,
  // up, down, up, the first frame takes two events and the next frame the other two. A fresh frame
  // has no key or release yet, so the event at the front is accepted and the queue moves on.
  std::deque<SDL_Event> queue;
  queue.swap(carried_);
  SDL_Event e;
  while (SDL_PollEvent(&e)) queue.push_back(e);
  while (!queue.empty() && input_.Feed(queue.front())) queue.pop_front();
  carried_.swap(queue);
  input = input_.EndFrame();
  return !input.quit;
}

bool SdlWindowBackend::FitTarget(int outputWidth, int outputHeight) {
  const int lw = std::max(1, options_.logicalWidth), lh = std::max(1, options_.logicalHeight);
  Letterbox box = Letterbox::Fit({float(outputWidth), float(outputHeight)}, {float(lw), float(lh)});
  // Never below the logical size (a small window gets the frame scaled down), never above
  // what the renderer can hold.
  float scale = std::max(1.0f, box.scale);
  if (maxTextureWidth_ > 0) scale = std::min(scale, float(maxTextureWidth_) / float(lw));
  if (maxTextureHeight_ > 0) scale = std::min(scale, float(maxTextureHeight_) / float(lh));
  // Applied again after the caps, so that they cannot push the target below the logical size.
  scale = std::max(scale, 1.0f);
  const int w = std::max(lw, static_cast<int>(std::lround(lw * scale)));
  const int h = std::max(lh, static_cast<int>(std::lround(lh * scale)));
  // Called on every Present, so an unchanged size must return here without making a new texture.
  if (target_ && w == targetWidth_ && h == targetHeight_) return true;
  SDL_Texture* made =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  // The old target is destroyed only after the new one exists, so a failed resize still leaves
  // something to draw into.
  if (!made) return target_ != nullptr;  // keep drawing at the old size
  if (target_) SDL_DestroyTexture(target_);
  target_ = made;
  targetWidth_ = w;
  targetHeight_ = h;
  SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
  // The new texture holds no frame yet, so captures are refused until Present has drawn one.
  presented_ = false;
  return true;
}

// Draws the world into target_ at the target's resolution, then copies it between the bars of the
// window.
void SdlWindowBackend::Present(World& world) {
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  FitTarget(ow, oh);
  // The world's frame rate counts just when pacing is already in use: a rate of 30 gives 1/30 s
  // per frame. Zero or less leaves the current pacing alone, and with real vsync or vsync off the
  // rate has no effect here.
  if (int rate = world.Time().targetFrameRate; rate > 0 && options_.vsync && pacing_ > 0)
    pacing_ = 1.0 / rate;

  SDL_SetRenderTarget(renderer_, target_);
  Color c = options_.clearColor;
  // Clamps, then rounds to the nearest byte: 0.5 becomes 128.
  auto ch = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  SDL_SetRenderDrawColor(renderer_, ch(c.r), ch(c.g), ch(c.b), 255);
  SDL_RenderClear(renderer_);
  // The world's camera, spread over the target's pixels.
  Camera camera = world.GetCamera();
  // Target pixels per logical pixel. The screen size is multiplied by k and the units per pixel
  // divided by it, so their product, the visible part of the world, stays the same while more
  // pixels cover it.
  const float k = float(targetWidth_) / float(std::max(1, options_.logicalWidth));
  camera.screenSize = camera.screenSize * k;
  camera.unitsPerPixel /= k;
  const Letterbox shown = Letterbox::Fit(
      {float(ow), float(oh)}, {float(options_.logicalWidth), float(options_.logicalHeight)});
  // The scaling still to come when the target is copied to the window: 0.625 for a 450 × 800
  // output with a 720-wide target, and 1 for a 1080 × 1920 output with a 1080-wide one.
  scene_->SetOutputScale(shown.scale / k);
  scene_->Draw(world, camera);
  SDL_SetRenderTarget(renderer_, nullptr);

  // The window: bars in black, the frame in the middle.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  Letterbox box = Letterbox::Fit({float(ow), float(oh)},
                                 {float(options_.logicalWidth), float(options_.logicalHeight)});
  // Rounded to whole pixels so that the frame's edges do not fall between two pixels.
  SDL_FRect dst{std::round(box.offset.x), std::round(box.offset.y), std::round(box.size.x),
                std::round(box.size.y)};
  SDL_RenderCopyF(renderer_, target_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
  presented_ = true;
}

// Makes a texture holding the last frame at the logical size the current render target, ready for
// reading. It stays bound, so the caller must set the target back to the window whatever the
// result.
bool SdlWindowBackend::LogicalFrame() {
  if (!presented_) return false;
  const int lw = options_.logicalWidth, lh = options_.logicalHeight;
  // At the logical size already, target_ can be read directly without a copy.
  if (targetWidth_ == lw && targetHeight_ == lh) {
    SDL_SetRenderTarget(renderer_, target_);
    return true;
  }
  // Made on first need and then kept, since the logical size does not change with the window.
  if (!logical_) {
    logical_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, lw, lh);
    if (!logical_) return false;
  }
  SDL_SetRenderTarget(renderer_, logical_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // With blending off the copy overwrites every pixel, so nothing of an earlier capture left in
  // logical_ can show through. Blending is put back afterwards for later copies of target_.
  SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
  SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  return true;
}

bool SdlWindowBackend::SaveScreenshot(const std::string& path) {
  if (!presented_) return false;
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(
      0, options_.logicalWidth, options_.logicalHeight, 24, SDL_PIXELFORMAT_RGB24);
  if (!shot) return false;
  // SDL reads from the current render target, so LogicalFrame has to run first; if it fails, the
  // read is skipped. The surface's own pitch is passed because its rows may be padded.
  bool ok = LogicalFrame() && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24,
                                                   shot->pixels, shot->pitch) == 0;
  SDL_SetRenderTarget(renderer_, nullptr);
  ok = ok && IMG_SavePNG(shot, path.c_str()) == 0;
  SDL_FreeSurface(shot);
  return ok;
}

bool SdlWindowBackend::CaptureFrame(RgbImage& out) {
  if (!presented_) return false;
  RgbImage image;
  image.width = options_.logicalWidth;
  image.height = options_.logicalHeight;
  // Rows are packed without padding, three bytes per pixel, which is why the pitch below is width
  // * 3. SaveJpeg expects the same layout.
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  const bool ok = LogicalFrame() && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24,
                                                         image.pixels.data(), image.width * 3) == 0;
  SDL_SetRenderTarget(renderer_, nullptr);
  // The caller's image is replaced only on success; a failed capture leaves it as it was.
  if (ok) out = std::move(image);
  return ok;
}

bool SdlWindowBackend::SaveJpeg(const RgbImage& image, const std::string& path) {
  // The buffer must hold exactly width × height × 3 bytes, because SDL reads it by these
  // dimensions and cannot check its length.
  if (image.Empty() ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 3)
    return false;
  // The surface borrows the image's pixels instead of copying them, so the image must outlive it,
  // and freeing the surface leaves them alone. SDL asks for a non-const pointer, hence the cast.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(image.pixels.data()), image.width, image.height, 24,
      image.width * 3, SDL_PIXELFORMAT_RGB24);
  if (!surface) return false;
  constexpr int kDefaultQuality = 75;
  const bool ok = IMG_SaveJPG(surface, path.c_str(), kDefaultQuality) == 0;
  SDL_FreeSurface(surface);
  return ok;
}

bool SdlWindowBackend::SetClipboardText(const std::string& text) {
  return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace engine
