// The SDL2 window backend. Each frame is drawn into an off-screen target texture, which is
// then copied into the window letterboxed: at the logical size (720 × 1280) in a window too
// small for it, and at the letterbox's own size in pixels in a larger one, so that a big or
// resized window shows shapes and texts drawn at its resolution instead of stretched. The
// target keeps the last frame; screenshots and captures are that frame at the logical size. Input
// comes from SDL's event queue (SdlInput). When vsync is asked for but the renderer cannot wait for
// the display, frames are paced to 60 per second instead.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlInput.h"

namespace engine {

/// A window with a renderer, drawing the world's tree.
class SdlWindowBackend : public Backend {
 public:
  /// Opens the window; nullptr (and error filled) on failure.
  static std::unique_ptr<SdlWindowBackend> Open(const SdlOptions& options, SdlOpenError& error);
  ~SdlWindowBackend() override;
  SdlWindowBackend(const SdlWindowBackend&) = delete;
  SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

  bool BeginFrame(InputFrame& input) override;
  double FrameSeconds() override { return frameSeconds_; }
  void Present(World& world) override;
  bool SaveScreenshot(const std::string& path) override;
  bool CaptureFrame(RgbImage& out) override;
  bool SaveJpeg(const RgbImage& image, const std::string& path) override;
  bool SetClipboardText(const std::string& text) override;

  SDL_Window* Window() const { return window_; }
  SDL_Renderer* Renderer() const { return renderer_; }
  /// The text cache (which font was found, how many labels are cached).
  TextCache& Texts() { return scene_->Texts(); }
  /// Where the logical screen sits in the window, in window coordinates.
  Letterbox WindowLetterbox() const;

 private:
  explicit SdlWindowBackend(const SdlOptions& options) : options_(options) {}

  SdlOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  /// Makes the target fit the window's letterbox (recreated when the window is resized).
  bool FitTarget(int outputWidth, int outputHeight);
  /// Copies the last frame at the logical size into `logical_`, which becomes the render
  /// target; false when there is none.
  bool LogicalFrame();

  SDL_Texture* target_ = nullptr;
  int targetWidth_ = 0, targetHeight_ = 0;
  int maxTextureWidth_ = 0, maxTextureHeight_ = 0;
  SDL_Texture* logical_ = nullptr;  ///< the last frame at the logical size (screenshots)
  std::unique_ptr<SceneRenderer> scene_;
  SdlInput input_;
  std::deque<SDL_Event> carried_;  // events left for the next frame
  uint64_t lastFrameTicks_ = 0;
  double frameSeconds_ = 1.0 / 60;
  double pacing_ = 0;  // minimum seconds per frame when vsync cannot be had
  bool videoStarted_ = false;
  bool presented_ = false;
};

}  // namespace engine
