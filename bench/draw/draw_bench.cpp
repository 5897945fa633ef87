// Drawing one frame of a full field with SDL's software renderer at the logical size
// (720 × 1280): every cell of the field holds a block (every small kind, lives of one to
// four digits), 1,000 balls are in flight, laser beams cross the field and block-destroy
// bursts are under way. Only the drawing is timed: the tree stands still between draws, as
// it does between two frames of a busy volley. The target is half a 60 Hz frame (8.3 ms).
// A second figure draws the same frame at twice the size (a large window's letterbox); the
// same two with the display's accelerated renderer when there is a display.
// VOLLEY_BENCH_SHOT=file.png saves the frame drawn, to see what is measured.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/TemplatePool.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/ui/Image.h"
#include "game/PlayHelpers.h"
#include "game/field/BallManager.h"
#include "game/field/BlockScript.h"
#include "game/field/FieldGrid.h"
#include "tools/sim/PlaySession.h"

namespace {

// Every cell from the row above the bottom one to the buffer row, kinds and lives varied.
std::string FullFieldStage() {
  std::string s = R"({"items":[{"objectType":"MaxBall","maxBall":1000},)"
                  R"({"objectType":"MaxPoint","maxPoint":100000})";
  const int kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 21, 22};
  int n = 0;
  for (int y = -7; y <= 6; ++y)
    for (int x = -5; x <= 5; ++x, ++n) {
      const int kind = kinds[n % (sizeof kinds / sizeof kinds[0])];
      const int life = 1 + (n * 37) % (n % 3 == 0 ? 9999 : 99);
      s += R"(,{"objectType":"Block","blockType":)" + std::to_string(kind) + R"(,"life":)" +
           std::to_string(life) + R"(,"xPos":)" + std::to_string(x) + R"(,"yPos":)" +
           std::to_string(y) + "}";
    }
  return s + "]}";
}

struct Renderer {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* target = nullptr;
  std::unique_ptr<engine::SceneRenderer> scene;

  bool accelerated = false;
  bool setDriver = false, hadDriver = false;
  std::string driverBefore;

  // The software renderer on an offscreen window; or the display's accelerated renderer (the
  // GPU's, or the GL driver the display has) on a hidden window.
  bool Open(int scale, bool gpu = false) {
    accelerated = gpu;
    if (gpu) {
      // A display's renderer, not the offscreen driver's GL emulation.
      if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    } else {
      if (const char* driver = std::getenv("SDL_VIDEODRIVER")) driverBefore = driver;
      hadDriver = std::getenv("SDL_VIDEODRIVER") != nullptr;
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      setDriver = true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    window = SDL_CreateWindow("bench", 0, 0, 720, 1280, SDL_WINDOW_HIDDEN);
    if (!window) return false;
    renderer = SDL_CreateRenderer(
        window, -1,
        (gpu ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE) | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) return false;
    target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                               720 * scale, 1280 * scale);
    if (!target) return false;
    scene = std::make_unique<engine::SceneRenderer>(renderer);
    return true;
  }
  ~Renderer() {
    scene.reset();
    if (target) SDL_DestroyTexture(target);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (setDriver) {
      if (hadDriver)
        setenv("SDL_VIDEODRIVER", driverBefore.c_str(), 1);
      else
        unsetenv("SDL_VIDEODRIVER");
    }
  }
  void Frame(engine::World& world, int scale) {
    SDL_SetRenderTarget(renderer, target);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    engine::Camera camera = world.GetCamera();
    camera.screenSize = camera.screenSize * float(scale);
    camera.unitsPerPixel /= float(scale);
    scene->Draw(world, camera);
    SDL_RenderFlush(renderer);
    if (accelerated) {
      // The GPU draws behind the calls: reading a pixel waits until the frame is done.
      Uint32 pixel = 0;
      const SDL_Rect one{0, 0, 1, 1};
      SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    }
  }
  // The frame as a PNG, to look at what is measured.
  void Save(const std::string& path) {
    int w = 0, h = 0;
    SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!shot) return;
    SDL_SetRenderTarget(renderer, target);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) ==
        0)
      IMG_SavePNG(shot, path.c_str());
    SDL_FreeSurface(shot);
  }
};

// Balls strewn over the field, beams across it and bursts going off.
void FillFlight(tools::PlaySession& s) {
  engine::Random rng(7);
  int balls = 0;
  if (game::BallManager* bm = s.Balls())
    for (auto& child : bm->GetNode()->Children()) {
      if (balls >= 1000) break;
      child->SetActive(true);
      child->SetLocalPosition(rng.Range(-340.0f, 340.0f), rng.Range(-540.0f, 420.0f));
      ++balls;
    }
  engine::Node* effects = s.World().SceneRoot().FindPath("Field/EffectLayer");
  if (!effects) return;
  app::TemplatePool& pool = app::TemplatePool::Instance();
  // Beams that stay lit: neither their damage nor their flash runs.
  if (const engine::Node* laser = pool.Get(app::TemplatePool::GAME_LASER))
    for (int i = 0; i < 6; ++i) {
      engine::Node* beam = engine::Instantiate(*laser, effects);
      beam->SetLocalPosition(0, -400.0f + 150.0f * float(i));
      if (i % 2) beam->SetLocalRotation(90);
      for (auto& c : beam->Components())
        if (!dynamic_cast<engine::Image*>(c.get())) c->SetEnabled(false);
    }
  if (const engine::Node* burst = pool.Get(app::TemplatePool::EFFECT_BLOCK_DESTROY))
    for (int i = 0; i < 24; ++i)
      engine::Instantiate(*burst, effects)
          ->SetLocalPosition(rng.Range(-300.0f, 300.0f), rng.Range(-400.0f, 380.0f));
  s.Runner().Frames(3);  // the bursts spread out
}

void DrawFullField(benchmark::State& state, bool gpu) {
  const int scale = int(state.range(0));
  tools::PlaySession s(1);
  bench::AnswerPopups(s);
  if (!bench::OpenAndSettle(s, FullFieldStage())) {
    state.SkipWithError("the full field did not open");
    return;
  }
  engine::World::Scope scope(s.World());
  FillFlight(s);
  Renderer r;
  if (!r.Open(scale, gpu)) {
    state.SkipWithError(
        ((gpu ? "no accelerated renderer (a display is needed): " : "no software renderer: ") +
         std::string(SDL_GetError()))
            .c_str());
    return;
  }
  SDL_RendererInfo info{};
  if (gpu && SDL_GetRendererInfo(r.renderer, &info) == 0) state.SetLabel(info.name);
  r.Frame(s.World(), scale);  // sprites painted, texts rendered
  if (const char* shot = std::getenv("VOLLEY_BENCH_SHOT")) r.Save(shot);
  for (auto _ : state) r.Frame(s.World(), scale);
  state.counters["labels"] = double(r.scene->Texts().Size());
}

void BM_DrawFullField(benchmark::State& state) {
  DrawFullField(state, false);
}
// The same frame with the display's accelerated renderer; skipped without a display.
void BM_DrawFullFieldGpu(benchmark::State& state) {
  DrawFullField(state, true);
}

BENCHMARK(BM_DrawFullField)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DrawFullFieldGpu)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
