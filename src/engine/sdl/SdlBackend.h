// The SDL2 backend: a resizable portrait window (logical 720 × 1280, letterboxed) that draws
// the active node tree each frame and feeds mouse, touch and the back key to the game as the
// primary touch and back key. Only this folder and the program's main include SDL.
#pragma once

#include <memory>
#include <string>

#include "engine/math/Vec.h"
#include "engine/platform/Backend.h"

namespace engine {

/// Settings of the window.
struct SdlOptions {
  std::string title = "Volley";
  int logicalWidth = 720;
  int logicalHeight = 1280;
  int windowWidth = 450;  ///< initial window size in screen pixels (portrait)
  int windowHeight = 800;
  bool vsync = true;
  bool hidden = false;           ///< no visible window (offscreen rendering for screenshots)
  Color clearColor{0, 0, 0, 1};  ///< what the frame shows where nothing is drawn
};

/// Why a window could not be opened.
struct SdlOpenError {
  bool noDisplay = false;  ///< no display server could be reached
  std::string message;
};

/// Opens the window; on failure returns nullptr and fills error.
std::unique_ptr<Backend> MakeSdlBackend(const SdlOptions& options, SdlOpenError& error);

}  // namespace engine
