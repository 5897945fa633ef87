// The volley program: the game in a window, or headless with --headless.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/log/Log.h"
#include "engine/openal/OpenAlDevice.h"
#include "engine/sdl/SdlBackend.h"
#include "program/AppOptions.h"
#include "program/VolleyApp.h"

int main(int argc, char** argv) {
  app::AppOptions options;
  // A value here means the program ends now with that exit code; an empty result means the options
  // are ready and the run goes on.
  if (auto code = app::ParseOptions(argc, argv, options)) return *code;

  // Declared before either backend, so it is destroyed after them.
  engine::World world;
  // The window plays sound when the machine has an output; headless runs are silent.
  std::string noSound;
  // A headless run skips this, so `noSound` stays empty and no message about missing sound is
  // logged later.
  if (!options.headless)
    if (auto device = engine::OpenOpenAlDevice(&noSound)) engine::Audio(world).SetDevice(device);
  if (!app::PrepareWorld(world, options, argv[0])) return 1;
  if (!noSound.empty()) engine::log::Info("Playing without sound: " + noSound);

  if (options.headless) {
    engine::HeadlessBackend backend;
    return app::RunApp(world, backend, options);
  }

  engine::SdlOptions sdl;
  sdl.vsync = options.vsync;
  sdl.hidden = options.hiddenWindow;
  engine::SdlOpenError error;
  std::unique_ptr<engine::Backend> backend = engine::MakeSdlBackend(sdl, error);
  if (!backend) {
    // A missing display gets its own message, since a virtual display or --headless gets round it.
    if (error.noDisplay) {
      std::fprintf(stderr,
                   "volley: no display to open the game window on (%s).\n"
                   "  Run it under a virtual display:  xvfb-run -a %s\n"
                   "  or without a window:            %s --headless --frames 600\n",
                   error.message.c_str(), argv[0], argv[0]);
    } else {
      std::fprintf(stderr, "volley: cannot open the game window: %s\n", error.message.c_str());
    }
    // A code of its own, so a script can tell a window that didn't open from a world that couldn't
    // be prepared (1).
    return 3;
  }
  return app::RunApp(world, *backend, options);
}
