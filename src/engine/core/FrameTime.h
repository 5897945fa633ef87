// Frame timing: scaled game time and real (unscaled) time, the global time scale (which may
// be 0: popups pause the game with it) and the frame count.
#pragma once

#include <cstdint>

namespace engine {

/// Timing of the frame being run.
struct FrameTime {
  double deltaTime = 0;          ///< scaled seconds of this frame (real × timeScale)
  double unscaledDeltaTime = 0;  ///< real seconds of this frame
  double time = 0;               ///< scaled seconds since start
  double unscaledTime = 0;       ///< real seconds since start
  double timeScale = 1;          ///< global time scale; 0 stops game time
  uint64_t frameCount = 0;       ///< frames begun so far (1 during the first frame)
  double maxDelta = 1.0 / 3.0;   ///< a real frame longer than this is cut to it (pauses, debuggers)
  int targetFrameRate = 0;       ///< frames per second the game asks for (0: the display's)
};

}  // namespace engine
