// The scene renderer on a software renderer over a plain surface (no window): a text's
// smallest size on the window (it grows about its centre when a small window would show it
// below its minimum, and only then), the keyboard focus's ring round the focused button, and
// sprites painted at the size they are shown, and a group's alpha over all drawn below it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <memory>

#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/resources/SpriteLibrary.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/SpriteTextures.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr int kW = 360, kH = 240;

// The rows and columns the bright pixels of a frame span.
struct Ink {
  int top = kH, bottom = -1, left = kW, right = -1;
  int Height() const { return bottom < top ? 0 : bottom - top + 1; }
  float MiddleY() const { return 0.5f * float(top + bottom); }
  float MiddleX() const { return 0.5f * float(left + right); }
};

class Canvas {
 public:
  Canvas() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_) scene_ = std::make_unique<SceneRenderer>(renderer_);
  }
  ~Canvas() {
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  bool Ok() const { return scene_ != nullptr; }
  SceneRenderer& Scene() { return *scene_; }

  // Draws the world on black and reads it back.
  void Draw(const World& world) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    scene_->Draw(world);
    SDL_RenderPresent(renderer_);
  }
  Uint32 At(int x, int y) const {
    return static_cast<const Uint32*>(surface_->pixels)[y * (surface_->pitch / 4) + x] & 0xFFFFFF;
  }
  Ink InkOf(int minLevel = 128) const {
    Ink ink;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Uint32 p = At(x, y);
        if (int((p >> 8) & 0xFF) < minLevel) continue;
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
      }
    return ink;
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneRenderer> scene_;
};

void UseCanvasCamera(World& w) {
  w.GetCamera().screenSize = {float(kW), float(kH)};
  w.GetCamera().unitsPerPixel = 1;
}

TEST(TextMinimumSizeTest, ATextGrowsOnlyWhenTheWindowWouldShowItBelowItsMinimum) {
  Canvas canvas;
  ASSERT_TRUE(canvas.Ok()) << SDL_GetError();
  if (!canvas.Scene().Texts().HasFont()) GTEST_SKIP() << "no font on this machine";
  World w;
  UseCanvasCamera(w);
  Node* n = w.SceneRoot().CreateChild("Life");
  n->SetLocalPosition(20, -10);
  auto* t = n->AddComponent<Text>();
  t->text = "88";
  t->color = {1, 1, 1, 1};

  // The height of its ink drawn with a minimum size at a window scale.
  auto inkFor = [&](float fontSize, float minimum, float windowScale) {
    t->fontSize = fontSize;
    t->minScreenSize = minimum;
    canvas.Scene().SetOutputScale(windowScale);
    canvas.Draw(w);
    return canvas.InkOf();
  };
  const Ink plain = inkFor(20, 0, 0.5f);
  ASSERT_GT(plain.Height(), 8);

  struct Case {
    float minimum, windowScale, grow;  // grow: how much taller it is drawn than plain
    const char* why;
  } cases[] = {
      {0, 0.5f, 1, "no minimum: it scales down with the window"},
      {8, 0.5f, 1, "shown at 10 window pixels, above its minimum of 8"},
      {20, 1, 1, "a full-size window shows it at its own 20 pixels"},
      {15, 0.5f, 1.5f, "shown at 10 window pixels, grown to 15"},
      {30, 0.5f, 3, "grown threefold to 30 window pixels"},
  };
  for (const Case& c : cases) {
    const Ink ink = inkFor(20, c.minimum, c.windowScale);
    EXPECT_NEAR(float(ink.Height()), plain.Height() * c.grow, 0.12f * plain.Height() * c.grow + 1)
        << c.why;
    // Grown about its label's centre (the digits' ink sits a little off it, in proportion).
    EXPECT_NEAR(ink.MiddleY(), plain.MiddleY(), 1.5f + 0.1f * plain.Height() * (c.grow - 1))
        << c.why;
    EXPECT_NEAR(ink.MiddleX(), plain.MiddleX(), 1.5f) << c.why;
  }
}

TEST(FocusRingTest, TheFocusedButtonIsRingedAndNothingElse) {
  Canvas canvas;
  ASSERT_TRUE(canvas.Ok()) << SDL_GetError();
  World w;
  UseCanvasCamera(w);
  Node* n = w.SceneRoot().CreateChild("Button_Go");
  n->SetLocalPosition(-60, 20);
  auto* b = n->AddComponent<Button>();
  b->size = {80, 40};
  b->Bind("Go", [] {});

  canvas.Draw(w);
  EXPECT_EQ(canvas.InkOf().Height(), 0) << "no focus, no ring";

  InputFrame tab;
  tab.keyPressed = keys::kTab;
  w.RunFrame(1.0 / 60, tab);
  ASSERT_EQ(w.Ext<KeyFocus>().Focused(), b);
  canvas.Draw(w);
  // The ring stands a few pixels round the button's 80 × 40 area, centred on it: the
  // button's centre is at (180 - 60, 120 - 20) on the canvas.
  const Ink ring = canvas.InkOf();
  EXPECT_NEAR(ring.MiddleX(), 120, 1);
  EXPECT_NEAR(ring.MiddleY(), 100, 1);
  EXPECT_GE(ring.right - ring.left + 1, 84);
  EXPECT_LE(ring.right - ring.left + 1, 100);
  EXPECT_GE(ring.Height(), 44);
  EXPECT_EQ(canvas.At(120, 100), 0u) << "a ring: the button's middle is left as it was";
  EXPECT_EQ(canvas.At(ring.left + 2, 100), 0xFFD646u);  // the ring's yellow

  b->interactable = false;  // it can no longer be pressed: no ring
  canvas.Draw(w);
  EXPECT_EQ(canvas.InkOf().Height(), 0);
}

// A sized sprite: a disc filling its canvas, painted at any size; the painter counts calls.
int g_paints = 0;
PixelImage Disc(int w, int h) {
  ++g_paints;
  PixelImage img;
  img.width = w;
  img.height = h;
  img.pixels.assign(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
      if (dx * dx + dy * dy <= 0.25f) img.Set(x, y, 255, 255, 255, 255);
    }
  return img;
}

TEST(SizedSpriteTest, ASpriteIsPaintedAtTheSizeItIsShown) {
  Canvas canvas;
  ASSERT_TRUE(canvas.Ok()) << SDL_GetError();
  SpriteLibrary::RegisterSized("test_sized_disc", 32, 16, Disc);
  SpriteTextures& sprites = canvas.Scene().Sprites();
  auto size = [](SDL_Texture* t) {
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    return std::make_pair(w, h);
  };
  sprites.BeginFrame();
  EXPECT_EQ(size(sprites.Get("test_sized_disc")), std::make_pair(32, 16)) << "its own size";
  EXPECT_EQ(size(sprites.Get("test_sized_disc", 96, 48)), std::make_pair(96, 48));
  // Its own proportions are kept: the longer side follows the larger scale.
  EXPECT_EQ(size(sprites.Get("test_sized_disc", 40, 40)), std::make_pair(80, 40));
  // Steps of a few per cent above 48 pixels, rounded up: nearby sizes share a texture.
  SDL_Texture* a = sprites.Get("test_sized_disc", 201, 100);
  SDL_Texture* b = sprites.Get("test_sized_disc", 203, 101);
  EXPECT_EQ(a, b);
  EXPECT_GE(size(a).first, 203);
  EXPECT_LE(size(a).first, 216);
  const int before = g_paints;
  sprites.Get("test_sized_disc", 96, 48);
  EXPECT_EQ(g_paints, before) << "a size painted once is kept";

  // A frame paints a few new sizes at most; the rest make do until the next frame.
  sprites.BeginFrame();
  for (int i = 0; i < SpriteTextures::kPaintsPerFrame + 3; ++i)
    sprites.Get("test_sized_disc", float(300 + 40 * i), 10);
  EXPECT_EQ(g_paints, before + SpriteTextures::kPaintsPerFrame);
  SDL_Texture* late = sprites.Get("test_sized_disc", 900, 450);
  EXPECT_NE(late, nullptr) << "a size over the budget is drawn from one painted before";
  EXPECT_EQ(size(late), size(sprites.Get("test_sized_disc", float(300 + 40 * 7), 10)));
  sprites.BeginFrame();
  EXPECT_EQ(size(sprites.Get("test_sized_disc", 900, 450)), std::make_pair(912, 456))
      << "painted on the next frame (900 rounded up to a step of 57)";

  // A plain sprite keeps its one image at any size.
  SpriteLibrary::Register("test_plain_disc", [] { return Disc(20, 20); });
  EXPECT_EQ(size(sprites.Get("test_plain_disc", 200, 200)), std::make_pair(20, 20));
  // Sizes out of range, or a painter that paints the wrong size, are not drawn from.
  EXPECT_FALSE(SpriteLibrary::PaintSized("test_sized_disc", 0, 10));
  EXPECT_FALSE(SpriteLibrary::PaintSized("test_sized_disc", 5000, 10));
  SpriteLibrary::RegisterSized("test_sized_wrong", 10, 10, [](int, int) { return Disc(3, 3); });
  EXPECT_FALSE(SpriteLibrary::PaintSized("test_sized_wrong", 40, 40));
  sprites.BeginFrame();
  EXPECT_EQ(size(sprites.Get("test_sized_wrong", 40, 40)), std::make_pair(3, 3))
      << "its own image (painted at its own size by the same painter) stands in";
}

// A particle system with a sprite draws it painted at the size of its largest particle on the
// window, not the sprite's own small image scaled up.
TEST(SizedSpriteTest, ParticlesAreDrawnFromTheSpritePaintedAtTheirSize) {
  Canvas canvas;
  ASSERT_TRUE(canvas.Ok()) << SDL_GetError();
  SpriteLibrary::RegisterSized("test_particle_disc", 8, 8, Disc);
  World w;
  UseCanvasCamera(w);
  w.GetCamera().unitsPerPixel = 0.5f;  // a window twice the scene's size
  Node* fx = w.SceneRoot().CreateChild("Sparks");
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->sprite = "test_particle_disc";
  ps->startSize = {40, 40};
  ps->startSpeed = {0, 0};
  ps->burst = 3;
  ps->lifetime = 10;
  ps->Play();
  const int before = g_paints;
  canvas.Draw(w);
  EXPECT_EQ(g_paints, before + 1) << "one size painted for the whole system";
  EXPECT_EQ(canvas.Scene().Sprites().SizedCount(), 1u);
  // The disc covers its 80 window pixels, edge to edge.
  const Ink ink = canvas.InkOf();
  EXPECT_NEAR(ink.right - ink.left + 1, 80, 2);
  EXPECT_NEAR(ink.Height(), 80, 2);
}

// A group fades everything drawn at and below its node, whatever it is (a flat rectangle, a
// painted rounded shape, a text), groups inside groups multiply, and a group faded out or
// one switched off leaves nothing drawn and nothing faded.
TEST(CanvasGroupDrawTest, AGroupFadesEverythingDrawnBelowIt) {
  Canvas canvas;
  ASSERT_TRUE(canvas.Ok()) << SDL_GetError();
  World w;
  UseCanvasCamera(w);
  Node* popup = w.SceneRoot().CreateChild("Popup");
  auto* group = popup->AddComponent<CanvasGroup>();
  Node* inner = popup->CreateChild("Inner");
  Node* flat = inner->CreateChild("Flat");
  flat->SetLocalPosition(-100, 0);
  auto* rect = flat->AddComponent<Image>();
  rect->size = {60, 60};
  Node* round = inner->CreateChild("Round");
  round->SetLocalPosition(0, 0);
  auto* shape = round->AddComponent<Image>();
  shape->size = {60, 60};
  shape->shape = ImageShape::RoundedRect;
  shape->style = ImageStyle::Panel;
  const bool font = canvas.Scene().Texts().HasFont();
  Node* label = inner->CreateChild("Label");
  label->SetLocalPosition(100, 0);
  auto* text = label->AddComponent<Text>();
  text->text = "8";
  text->fontSize = 60;
  // The brightest green of a region around a point of the canvas (the scene's origin is its
  // centre, y up).
  auto level = [&](int cx, int cy) {
    int best = 0;
    for (int y = cy - 20; y <= cy + 20; ++y)
      for (int x = cx - 20; x <= cx + 20; ++x)
        best = std::max(best, int((canvas.At(x, y) >> 8) & 0xFF));
    return best;
  };
  auto levels = [&] {
    canvas.Draw(w);
    return std::array<int, 3>{level(kW / 2 - 100, kH / 2), level(kW / 2, kH / 2),
                              level(kW / 2 + 100, kH / 2)};
  };
  const std::array<int, 3> full = levels();
  for (int v : full) ASSERT_GT(v, 150);

  struct Case {
    float outer, nested;
    bool outerOn;
    float fraction;  // of the full level
    const char* why;
  } cases[] = {
      {1, 1, true, 1, "a group at full alpha changes nothing"},
      {0.5f, 1, true, 0.5f, "half the group's alpha, half as bright"},
      {0.5f, 0.5f, true, 0.25f, "a group inside a group: the alphas multiply"},
      {0, 1, true, 0, "faded out: nothing below it is drawn"},
      {0, 1, false, 1, "a group switched off fades nothing"},
  };
  auto* nested = inner->AddComponent<CanvasGroup>();
  for (const Case& c : cases) {
    group->alpha = c.outer;
    group->SetEnabled(c.outerOn);
    nested->alpha = c.nested;
    const std::array<int, 3> got = levels();
    for (int i = 0; i < 3; ++i) {
      if (i == 2 && !font) continue;
      EXPECT_NEAR(got[static_cast<size_t>(i)], full[static_cast<size_t>(i)] * c.fraction, 6)
          << c.why << " (part " << i << ")";
    }
  }
}

}  // namespace
}  // namespace engine
