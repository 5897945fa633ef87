// The contract every backend fulfils (SDL2 window, headless). The game loop asks the backend
// for each frame's input and real frame time, runs the world's frame, then lets the backend
// present it. Update and draw are separate: backends only read the node tree.
#pragma once

#include <string>

#include "engine/input/Input.h"
#include "engine/platform/RgbImage.h"

namespace engine {

class World;

/// A window (or no window) the game runs in.
class Backend {
 public:
  virtual ~Backend() = default;
  /// Collects the input of the next frame; false when the program should stop.
  virtual bool BeginFrame(InputFrame& input) = 0;
  /// Real seconds the next frame covers.
  virtual double FrameSeconds() = 0;
  /// Draws the world's tree (nothing for a headless backend).
  virtual void Present(World& world) = 0;
  /// Saves the last presented frame as a PNG; false when there is nothing to save.
  virtual bool SaveScreenshot(const std::string& /*path*/) { return false; }
  /// Copies the last presented frame at its logical size; false when there is none.
  virtual bool CaptureFrame(RgbImage& /*out*/) { return false; }
  /// Writes an image as a JPEG file (the encoder's default quality); false on failure.
  virtual bool SaveJpeg(const RgbImage& /*image*/, const std::string& /*path*/) { return false; }
  /// Puts a text on the system clipboard; false when there is no clipboard.
  virtual bool SetClipboardText(const std::string& /*text*/) { return false; }
};

}  // namespace engine
