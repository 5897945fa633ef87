// The application's own speed around the game:
//  - start-up, as the program does it, to the first interactive frame of the menu: the
//    profile file opened, the services, every long-lived object, the Splash scene's start-up
//    with each of its frames drawn, then the Menu scene built and its first frame drawn
//    (every sprite painted and every text rendered, in a hidden window on SDL's offscreen
//    driver with the software renderer). The logo's two seconds are not counted, nor the
//    opening of the window (the video driver's start, the system's own). The sprites are
//    painted once for the process: only a fresh process measures them, so scripts/bench.sh
//    runs this one in a process of its own each time;
//  - a scene change's own work, the fade excluded: the Menu scene with 300 stages (its grid
//    built) and the Game scene (its field built), each with its first frame;
//  - a frame of the menu while its grid of 300 stages glides (the scroll and the culling).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Indicator.h"
#include "content/Content.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/services/FakeServices.h"
#include "engine/services/Platform.h"
#include "engine/ui/ScrollView.h"
#include "game/field/StageFile.h"
#include "profile/GameData.h"
#include "program/AppOptions.h"
#include "program/VolleyApp.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A small stage: five blocks and one ball.
const char* kStage =
    R"({"items":[{"objectType":"MaxBall","maxBall":10},{"objectType":"MaxPoint","maxPoint":100},)"
    R"({"objectType":"Block","blockType":0,"life":3,"xPos":-4,"yPos":4},)"
    R"({"objectType":"Block","blockType":0,"life":3,"xPos":-2,"yPos":4},)"
    R"({"objectType":"Block","blockType":0,"life":3,"xPos":0,"yPos":4},)"
    R"({"objectType":"Block","blockType":0,"life":3,"xPos":2,"yPos":4},)"
    R"({"objectType":"Block","blockType":0,"life":3,"xPos":4,"yPos":4}]})";

std::string AssetsFolder() {
  if (const char* dir = std::getenv("VOLLEY_BENCH_ASSETS")) return dir;
  auto found = engine::Resources::Locate("");
  return found ? *found : "assets";
}

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

void BM_StartUpToFirstMenuFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const fs::path scratch =
      fs::temp_directory_path() / ("volley_bench_menu_" + std::to_string(getpid()));
  for (auto _ : state) {
    fs::remove_all(scratch);
    app::AppOptions options;
    options.dataDir = (scratch / "data").string();
    options.assetsDir = AssetsFolder();
    options.hiddenWindow = true;
    options.configUrl = "";
    options.logUrl = "";
    // A later start: stage 1 has its stars, so the menu follows the logo.
    options.settings.push_back({"SCORE3_STAGE", std::string(R"({"items":[1]})")});
    engine::SdlOptions sdl;
    sdl.hidden = true;
    sdl.vsync = false;
    engine::SdlOpenError error;
    std::unique_ptr<engine::Backend> window = engine::MakeSdlBackend(sdl, error);
    if (!window) {
      state.SkipWithError(("no window: " + error.message).c_str());
      return;
    }
    double counted = 0, updates = 0, draws = 0, menuFrame = 0;
    const auto start = Clock::now();
    {
      auto world = std::make_unique<engine::World>();
      if (!app::PrepareWorld(*world, options, nullptr)) {
        state.SkipWithError("the world could not be prepared");
        return;
      }
      engine::World::Scope scope(*world);
      const double prepared = Seconds(start, Clock::now());
      auto frame = [&](bool draw) {
        const auto t0 = Clock::now();
        world->RunFrame(1.0 / 60, {});
        const auto t1 = Clock::now();
        if (draw) window->Present(*world);
        updates += Seconds(t0, t1);
        draws += Seconds(t1, Clock::now());
      };
      // The start-up up to the logo, each frame drawn.
      auto* logo = world->SceneRoot().FindPath("Logo");
      for (int i = 0; i < 600 && !(logo && logo->ActiveInHierarchy()); ++i) frame(true);
      const auto logoShown = Clock::now();
      counted += Seconds(start, logoShown);
      const double beforeLogo = updates;
      // The logo's two seconds: not counted.
      for (int i = 0; i < 600 && world->Scenes().ActiveName() != "Menu"; ++i) frame(false);
      updates = beforeLogo;
      // The Menu scene: its first frame builds the grid; drawing it paints and renders all.
      const auto menu = Clock::now();
      frame(true);
      menuFrame = Seconds(menu, Clock::now());
      counted += menuFrame;
      state.counters["prepare_ms"] = prepared * 1e3;
      state.counters["updates_ms"] = updates * 1e3;
      state.counters["draws_ms"] = draws * 1e3;
      state.counters["menu_frame_ms"] = menuFrame * 1e3;
      if (world->Scenes().ActiveName() != "Menu" || !world->SceneRoot().FindPath("Canvas_Menu")) {
        state.SkipWithError("the menu did not open");
        return;
      }
      state.PauseTiming();
      world.reset();
    }
    window.reset();
    state.ResumeTiming();
    state.SetIterationTime(counted);
  }
  fs::remove_all(scratch);
}
BENCHMARK(BM_StartUpToFirstMenuFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A world with the game's content and 300 stage files, the profile in memory.
struct MenuWorld {
  engine::MemoryPreferenceStore store;
  engine::FakeServices fakes = engine::MakeFakeServices();
  engine::HeadlessRunner runner;
  engine::World& world = runner.GetWorld();
  engine::World::Scope scope{world};

  explicit MenuWorld(int stages, int cleared) {
    profile::GameData::SetStore(world, &store);
    engine::Platform::Install(&fakes.services, world);
    content::RegisterAll(world);
    for (int n = 1; n <= stages; ++n) engine::Resources::AddText(world, game::StagePath(n), kStage);
    // The day's rewards taken: no popup opens with a scene.
    store.SetString("DAILY_BONUS_DAY", "9000000000000000000");
    store.SetString("DAILY_GIFT_DAY", "9000000000000000000");
    std::string list = R"({"items":[)";
    for (int n = 1; n <= cleared; ++n) list += (n > 1 ? "," : "") + std::to_string(n);
    store.SetString("SCORE3_STAGE", list + "]}");
    profile::GameData::Instance().StartUp();
  }
  ~MenuWorld() { engine::Platform::Uninstall(world); }
};

void BM_SceneChange(benchmark::State& state) {
  const bool menu = state.range(0) == 0;
  MenuWorld w(300, 150);
  auto& gd = profile::GameData::Instance();
  w.world.Scenes().LoadNow("Menu");
  w.runner.Frames(2);
  for (auto _ : state) {
    gd.NowStage = menu ? 0 : 151;
    const auto start = Clock::now();
    w.world.Scenes().LoadNow(menu ? "Menu" : "Game");
    w.runner.Frames(1);  // its first frame: the grid or the field is built
    const auto end = Clock::now();
    state.SetIterationTime(Seconds(start, end));
  }
  state.SetLabel(menu ? "Menu with 300 stages" : "Game");
}
BENCHMARK(BM_SceneChange)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_GridScrollFrame(benchmark::State& state) {
  MenuWorld w(300, 0);
  w.world.Scenes().LoadNow("Menu");
  w.runner.Frames(2);
  auto* scroll = w.world.SceneRoot()
                     .FindPath("Canvas_Menu/StageList/Viewport")
                     ->GetComponent<engine::ScrollView>();
  engine::HeadlessBackend& input = w.runner.Backend();
  input.Move({360, 640});
  float direction = -1;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (scroll->Velocity().y == 0) {
      // A push of the wheel a way down the grid, then back up.
      const float y = scroll->ContentPosition().y;
      if (y <= 0) direction = -1;
      if (y >= scroll->contentSize.y - scroll->viewportSize.y) direction = 1;
      input.Wheel(direction * 12);
    }
    state.ResumeTiming();
    w.runner.Frames(1);
    ++frames;
  }
  state.counters["content_height"] = scroll->contentSize.y;
}
BENCHMARK(BM_GridScrollFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
