// The SDL window backend on SDL's offscreen video driver with the software renderer: what a
// presented frame shows (read back from the saved screenshot) and how pushed SDL events
// reach the game as input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/resources/SpriteLibrary.h"
#include "engine/sdl/SdlWindowBackend.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Channels run from 0 to 255 but are kept as int, so that Near can subtract them without wrapping.
struct Rgb {
  int r, g, b;
};

const Color kClear{0.1f, 0.2f, 0.3f, 1};
// kClear times 255, rounded: 25.5 to 26, 51, and 76.5 to 77. The two constants have to change
// together, since many probes expect the background here.
const Rgb kClearRgb{26, 51, 77};

// A saved screenshot loaded back.
class Shot {
 public:
  // Whatever format the PNG loads in, it is converted to RGBA32, whose bytes lie in the order r,
  // g, b, a on any machine; At depends on that. If loading or converting fails, surface_ stays
  // null and Ok() is false, and the other accessors must then not be called.
  explicit Shot(const std::string& path) {
    if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
      surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Shot() {
    if (surface_) SDL_FreeSurface(surface_);
  }
  bool Ok() const { return surface_ != nullptr; }
  int Width() const { return surface_->w; }
  int Height() const { return surface_->h; }
  Rgb At(int x, int y) const {
    // Rows are pitch bytes apart, which may be more than width × 4. The coordinates are not
    // checked, so they must lie inside the picture.
    const Uint8* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

// Each channel may differ by the tolerance on its own, which absorbs rounding in blending and
// conversion.
bool Near(Rgb a, Rgb b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::string Describe(Rgb c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// A pixel of the screen (y down) and the colour it should have.
struct Probe {
  const char* what;
  int x, y;
  Rgb expected;
};

// Each probed pixel of the shot has its colour (near enough).
void ExpectProbes(const Shot& shot, std::initializer_list<Probe> probes) {
  // The check does not stop at the first mismatch, so one run reports every wrong pixel with its
  // label.
  for (const Probe& p : probes) {
    Rgb got = shot.At(p.x, p.y);
    EXPECT_TRUE(Near(got, p.expected)) << p.what << " at " << p.x << "," << p.y << ": got "
                                       << Describe(got) << ", expected " << Describe(p.expected);
  }
}

// pos is relative to the parent, with y up, and marks the image's centre unless a test changes the
// pivot. Siblings are drawn in the order they are added. The node is returned so that callers can
// turn it, hide it or fetch its Image.
Node* AddImage(Node& parent, Vec2 pos, Vec2 size, Color color,
               ImageShape shape = ImageShape::Rect) {
  Node* n = parent.CreateChild("Image");
  n->SetLocalPosition(pos.x, pos.y);
  auto* img = n->AddComponent<Image>();
  img->size = size;
  img->color = color;
  img->shape = shape;
  return n;
}

// Opens a fresh backend for each test and wraps its two directions: Capture presents a world and
// reads the pixels back, while the Push helpers queue SDL events that the next Frame call turns
// into one InputFrame.
class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads these variables when its video and renderer start, so they must be set before
    // Open. The 1 overwrites any value from the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    SdlOptions options;
    // Presenting then does not wait for a display refresh.
    options.vsync = false;
    options.clearColor = kClear;
    SdlOpenError error;
    backend_ = SdlWindowBackend::Open(options, error);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use backend_
    // without checking it.
    ASSERT_TRUE(backend_) << error.message;
    EXPECT_FALSE(error.noDisplay);
  }

  // Presents the world and reads the frame back through a screenshot.
  std::unique_ptr<Shot> Capture(World& world) {
    // The order matters: a screenshot can be saved only once a frame has been presented, as
    // NoScreenshotBeforeTheFirstFrame shows.
    backend_->Present(world);
    // One file per test process: ctest runs the tests side by side.
    std::string path =
        ::testing::TempDir() + "volley_sdl_backend_shot_" + std::to_string(getpid()) + ".png";
    EXPECT_TRUE(backend_->SaveScreenshot(path));
    auto shot = std::make_unique<Shot>(path);
    EXPECT_TRUE(shot->Ok()) << IMG_GetError();
    // The pixels are already in memory, so the file can go. Setting VOLLEY_KEEP_SHOT to anything
    // leaves it for a look by eye.
    if (!std::getenv("VOLLEY_KEEP_SHOT")) std::remove(path.c_str());
    // The shot is returned even if it failed to load; callers assert Ok() before reading from it.
    return shot;
  }

  // Starts from a blank InputFrame each time, so a flag seen in the result was set by this call.
  // The backend's answer whether to go on is kept in last_.
  InputFrame Frame() {
    InputFrame f;
    last_ = backend_->BeginFrame(f);
    return f;
  }

  // SDL copies the event into its queue and returns 1 when it was added; 0 means that a filter
  // dropped it. The assertion leaves only this helper, so the calling test carries on after a
  // failure.
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // x and y are window pixels, not the 720 × 1280 logical units. The argument which separates a
  // real mouse (0) from the copies SDL makes of touches (SDL_TOUCH_MOUSEID).
  void PushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(backend_->Window());
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
  // x and y are fractions of the window from 0 to 1, as SDL reports fingers. The default touch id
  // only has to differ from SDL_MOUSE_TOUCHID, which marks copies of mouse events.
  void PushFinger(Uint32 type, float x, float y, SDL_TouchID touch = 3) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = 1;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  }
  void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    Push(e);
  }

  std::unique_ptr<SdlWindowBackend> backend_;
  bool last_ = true;
};

TEST_F(SdlBackendTest, DrawsShapesFillsAndTreeOrder) {
  World world;
  Node& root = world.SceneRoot();
  AddImage(root, {-200, 400}, {200, 100}, {1, 0, 0, 1});                     // red rect
  AddImage(root, {200, 400}, {160, 160}, {0, 0, 1, 1}, ImageShape::Circle);  // blue circle
  // The bar spans screen x 160 to 560 and fills from the left, so the colour ends at 360, between
  // the probes at 260 and 460.
  AddImage(root, {0, 0}, {400, 60}, {0, 1, 0, 1})->GetComponent<Image>()->fillAmount = 0.5f;
  auto* tall = AddImage(root, {-300, 100}, {60, 200}, {1, 1, 0, 1})->GetComponent<Image>();
  // The bar spans scene y 0 to 200. A quarter filled from the bottom covers 0 to 50, which is
  // screen y 590 to 640.
  tall->fillAmount = 0.25f;
  tall->fillMethod = FillMethod::Vertical;
  AddImage(root, {-200, -300}, {200, 200}, {1, 0, 1, 1}, ImageShape::TriangleUL);
  auto* pie = AddImage(root, {200, -300}, {200, 200}, {0, 1, 1, 1}, ImageShape::Circle)
                  ->GetComponent<Image>();
  // The pie's centre is at screen (560, 940) and its filled quarter is the lower left. The
  // quarters on either side of it are probed too, which pins both where the fill starts and where
  // it ends.
  pie->fillAmount = 0.25f;
  pie->fillMethod = FillMethod::Radial360;
  // Turned by 90 degrees, the 200 × 40 bar is 40 wide and 200 tall round screen (360, 1140). A
  // probe 60 to the side would still hit an unturned bar.
  AddImage(root, {0, -500}, {200, 40}, {1, 1, 1, 1})->SetLocalRotation(90);
  AddImage(root, {300, -600}, {100, 100}, {1, 0, 0, 1})->SetActive(false);
  AddImage(root, {200, 600}, {100, 100}, {1, 0, 0, 1});
  AddImage(root, {200, 600}, {60, 60}, {0, 0, 1, 1});  // later sibling on top
  Node* parent = root.CreateChild("Scaled");
  parent->SetLocalPosition(-250, 600);
  // The child's 50 units become 100, reaching 50 from its centre at screen x 110: 155 is inside
  // and 165 is outside.
  parent->SetLocalScale({2, 2});
  AddImage(*parent, {0, 0}, {50, 50}, {0, 1, 0, 1});
  // Half white over the clear colour gives (255 + 26) / 2, (255 + 51) / 2 and (255 + 77) / 2,
  // about 140, 153 and 166.
  AddImage(root, {250, -520}, {80, 80}, {1, 1, 1, 0.5f});  // half-transparent white

  auto shot = Capture(world);
  ASSERT_TRUE(shot->Ok());
  ASSERT_EQ(shot->Width(), 720);
  ASSERT_EQ(shot->Height(), 1280);
  // Scene (x, y) is screen (360 + x, 640 - y).
  const Rgb red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0}, yellow{255, 255, 0},
      magenta{255, 0, 255}, cyan{0, 255, 255}, white{255, 255, 255};
  ExpectProbes(*shot, {
                          {"inside the red rect", 160, 240, red},
                          {"just below the red rect", 160, 300, kClearRgb},
                          {"circle centre", 560, 240, blue},
                          {"circle's bounding-box corner", 630, 310, kClearRgb},
                          {"filled half of the bar", 260, 640, green},
                          {"unfilled half of the bar", 460, 640, kClearRgb},
                          {"filled bottom of the tall bar", 60, 630, yellow},
                          {"unfilled top of the tall bar", 60, 470, kClearRgb},
                          {"triangle's upper-left", 100, 880, magenta},
                          {"triangle's lower-right", 220, 1000, kClearRgb},
                          {"pie's lower-left quarter", 520, 980, cyan},
                          {"pie's lower-right quarter", 600, 980, kClearRgb},
                          {"pie's upper-left quarter", 520, 900, kClearRgb},
                          {"rotated bar stands upright", 360, 1060, white},
                          {"rotated bar is narrow", 420, 1140, kClearRgb},
                          {"inactive node", 660, 1240, kClearRgb},
                          {"later sibling on top", 560, 40, blue},
                          {"earlier sibling around it", 560 + 40, 40, red},
                          {"child scaled by its parent", 110 + 45, 40, green},
                          {"beyond the scaled child", 110 + 55, 40, kClearRgb},
                          {"alpha blended over the clear colour", 610, 1160, {140, 153, 166}},
                      });
}

// A pivot puts that point of the image on its node; a dashed image shows its dashes from the
// bottom up at the given period, however it is turned.
TEST_F(SdlBackendTest, PivotAndDashes) {
  World world;
  Node& root = world.SceneRoot();
  auto* top = AddImage(root, {-200, 0}, {40, 200}, {1, 0, 0, 1})->GetComponent<Image>();
  // A pivot y of 1 is the image's top edge, so the bar covers scene y 0 down to -200, which is
  // screen y 640 to 840.
  top->pivot = {0.5f, 1};  // hangs below its node
  // The height holds four whole periods and one more dash. The five dashes start 0, 24, 48, 72 and
  // 96 above the node, and the last ends exactly at the top edge, 104.
  Node* dots = AddImage(root, {100, 0}, {20, 8 + 24 * 4}, {0, 1, 0, 1});
  auto* dashed = dots->GetComponent<Image>();
  dashed->pivot = {0.5f, 0};  // stands on its node
  dashed->dashPeriod = 24;
  dashed->dashLength = 8;
  Node* turned = AddImage(root, {0, -400}, {20, 8 + 24 * 2}, {0, 0, 1, 1});
  auto* across = turned->GetComponent<Image>();
  // The top edge sits on the node and the body hangs below it, until the quarter turn swings that
  // body out to the right. The 56 units hold three dashes, at 0 to 8, 24 to 32 and 48 to 56 from
  // the node, so the probes look at +4, +16 and +28, and at -4 for nothing.
  across->pivot = {0.5f, 1};
  across->dashPeriod = 24;
  across->dashLength = 8;
  turned->SetLocalRotation(90);  // its height now runs along -x from the node

  auto shot = Capture(world);
  ASSERT_TRUE(shot->Ok());
  const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
  ExpectProbes(*shot, {
                          {"below the pivot", 160, 640 + 100, red},
                          {"above the pivot", 160, 640 - 20, kClearRgb},
                          {"first dash", 460, 640 - 4, green},
                          {"gap after it", 460, 640 - 16, kClearRgb},
                          {"second dash", 460, 640 - 28, green},
                          {"last dash", 460, 640 - 100, green},
                          {"past the end", 460, 640 - 110, kClearRgb},
                          {"turned: nothing behind the node", 360 - 4, 1040, kClearRgb},
                          {"turned: dash at the node", 360 + 4, 1040, blue},
                          {"turned: middle dash", 360 + 28, 1040, blue},
                          {"turned: gap", 360 + 16, 1040, kClearRgb},
                      });
}

TEST_F(SdlBackendTest, NodesThatOutliveTheSceneLieOverIt) {
  World world;
  // A notice kept across scene changes, made before the scene's backdrop.
  AddImage(world.PersistentRoot(), {0, 0}, {100, 100}, {1, 0, 0, 1});
  // This backdrop is created later and covers the notice's whole area, so creation order alone
  // would hide the notice. The persistent root has to be drawn after the scene root. The second
  // probe, 150 to the right, is outside the notice but on the backdrop.
  AddImage(world.SceneRoot(), {0, 0}, {400, 400}, {0, 0, 1, 1});
  auto shot = Capture(world);
  ASSERT_TRUE(shot->Ok());
  EXPECT_TRUE(Near(shot->At(360, 640), {255, 0, 0})) << Describe(shot->At(360, 640));
  EXPECT_TRUE(Near(shot->At(360 + 150, 640), {0, 0, 255})) << Describe(shot->At(360 + 150, 640));
}

TEST_F(SdlBackendTest, AMaskClipsItsChildren) {
  World world;
  Node* list = world.SceneRoot().CreateChild("List");
  list->SetLocalPosition(0, 0);
  // The mask is centred on its node and shows 100 units to each side, so of the 600-unit red image
  // the probe at -80 is seen and the one at -120 is cut.
  list->AddComponent<RectMask>()->size = {200, 200};
  AddImage(*list, {0, 0}, {600, 600}, {1, 0, 0, 1});
  Node* inner = list->CreateChild("Inner");
  inner->SetLocalPosition(50, 0);
  // This mask alone would allow x from 0 to 100 and y up to 200. Inside the outer one, y ends at
  // 100: the probe 80 up is blue, while the one 150 up shows the background.
  inner->AddComponent<RectMask>()->size = {100, 400};  // clipped by the outer mask too
  AddImage(*inner, {0, 0}, {600, 600}, {0, 0, 1, 1});
  // It lies outside the list's mask and is drawn after it, so it appears only if the clip was
  // lifted again when the list was done.
  AddImage(world.SceneRoot(), {0, -400}, {100, 100}, {0, 1, 0, 1});  // after the mask
  auto shot = Capture(world);
  ASSERT_TRUE(shot->Ok());
  // Scene (x, y) is screen (360 + x, 640 - y).
  EXPECT_TRUE(Near(shot->At(360 - 80, 640), {255, 0, 0})) << Describe(shot->At(280, 640));
  EXPECT_TRUE(Near(shot->At(360 - 120, 640), kClearRgb)) << Describe(shot->At(240, 640));
  EXPECT_TRUE(Near(shot->At(360 + 60, 640 - 80), {0, 0, 255})) << Describe(shot->At(420, 560));
  EXPECT_TRUE(Near(shot->At(360 + 60, 640 - 150), kClearRgb)) << Describe(shot->At(420, 490));
  EXPECT_TRUE(Near(shot->At(360, 640 + 400), {0, 255, 0})) << "the clip ends with the mask";
}

TEST_F(SdlBackendTest, ALargeWindowIsDrawnAtItsOwnResolution) {
  // Twice the logical size: the frame is drawn at 1440 × 2560, so a one-unit line is two
  // pixels wide and sharp, not a blurred stretch; screenshots keep the logical size.
  SDL_SetWindowSize(backend_->Window(), 1440, 2560);
  World world;
  // Centred at 0.5 and one unit wide, the line covers logical x 360 to 361, which is output pixels
  // 720 and 721.
  AddImage(world.SceneRoot(), {0.5f, 0}, {1, 400}, {1, 1, 1, 1});
  backend_->Present(world);
  SDL_Renderer* r = backend_->Renderer();
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(r, &ow, &oh);
  // The pixel positions below hold only at exactly this output size, so the test stops if it
  // differs.
  ASSERT_EQ(ow, 1440);
  Uint32 px[4] = {};
  // Four pixels from 718: the first two lie left of the line, and the last two are the line
  // itself. They are read from the renderer because a screenshot has the logical size and could
  // not show the sharpness.
  SDL_Rect row{718, 1280, 4, 1};
  ASSERT_EQ(SDL_RenderReadPixels(r, &row, SDL_PIXELFORMAT_ARGB8888, px, sizeof px), 0);
  // In ARGB8888 red is in bits 16 to 23.
  auto red = [](Uint32 p) { return static_cast<int>((p >> 16) & 0xff); };
  EXPECT_EQ(red(px[0]), 26) << "left of the line: the clear colour";
  EXPECT_EQ(red(px[2]), 255) << "the line at full strength";
  EXPECT_EQ(red(px[3]), 255);
  auto shot = Capture(world);
  ASSERT_TRUE(shot->Ok());
  EXPECT_EQ(shot->Width(), 720);
  EXPECT_EQ(shot->Height(), 1280);
  EXPECT_TRUE(Near(shot->At(360, 640), {255, 255, 255}, 3)) << Describe(shot->At(360, 640));
}

TEST_F(SdlBackendTest, DrawsKoreanTextWithOutline) {
  // Machines without a usable font skip the test instead of failing it.
  if (!backend_->Texts().HasFont()) GTEST_SKIP() << "no font on this machine";
  EXPECT_TRUE(backend_->Texts().Face().korean) << backend_->Texts().Face().path;
  EXPECT_TRUE(backend_->Texts().HasGlyph(U'번'));
  EXPECT_TRUE(backend_->Texts().HasGlyph(U'공'));
  World world;
  Node* label = world.SceneRoot().CreateChild("Text_Title");
  label->SetLocalPosition(0, 250);
  auto* text = label->AddComponent<Text>();
  text->text = "번개 공";
  text->fontSize = 48;
  text->color = {1, 1, 1, 1};
  text->outline = true;
  text->outlineColor = {1, 0, 0, 1};
  text->outlineWidth = 3;

  auto shot = Capture(world);
  ASSERT_TRUE(shot->Ok());
  // The label is centred on screen (360, 390); about 150 × 50 pixels.
  int white = 0, red = 0;
  // Glyph shapes depend on the font installed, so the test counts matching pixels in a box larger
  // than the label instead of probing fixed points. Near gives a bool, which adds 0 or 1. Blended
  // edge pixels fall outside the tolerance and count for neither colour.
  for (int y = 330; y < 450; ++y)
    for (int x = 200; x < 520; ++x) {
      Rgb c = shot->At(x, y);
      white += Near(c, {255, 255, 255}, 8);
      red += Near(c, {255, 0, 0}, 8);
    }
  EXPECT_GT(white, 300) << "glyph bodies";
  EXPECT_GT(red, 200) << "outline";
  // Nothing is drawn far from the label.
  for (int x = 0; x < 720; x += 8) EXPECT_TRUE(Near(shot->At(x, 700), kClearRgb));
}

// Every Korean text of the term table can be drawn with the face the backend opens: no
// character of it is missing from the font (a missing one shows as a box or nothing).
TEST_F(SdlBackendTest, TheFontHasEveryCharacterOfTheKoreanTerms) {
  if (!backend_->Texts().HasFont()) GTEST_SKIP() << "no font on this machine";
  // VOLLEY_SOURCE_DIR is the source tree's path, set when the test is built, so the test reads the
  // game's real table whatever directory it runs in.
  std::ifstream in(std::string(VOLLEY_SOURCE_DIR) + "/assets/Localization/terms.json");
  ASSERT_TRUE(in);
  const nlohmann::json table = nlohmann::json::parse(in);
  int checked = 0;
  for (const auto& [term, texts] : table["terms"].items()) {
    // Terms without a Korean text are left out here rather than reported.
    if (!texts.contains("Korean")) continue;
    const std::string text = texts["Korean"].get<std::string>();
    // The UTF-8 text as code points.
    for (size_t i = 0; i < text.size();) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      // The lead byte tells how long the sequence is: below 0x80 one byte, below 0xE0 two, below
      // 0xF0 three, otherwise four.
      const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      // The mask drops the length bits of the lead byte, and each following byte adds six bits.
      // For '번', EB B2 88: 0xEB & 0x0F is 0x0B, then 0x2F2, then 0xBC88.
      char32_t cp = length == 1 ? c : c & (0xFF >> (length + 1));
      // The second condition keeps a sequence cut short at the end of the text from reading past
      // it.
      for (int k = 1; k < length && i + k < text.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      i += static_cast<size_t>(length);
      // Line breaks and spaces leave no ink, so the font is not asked for them.
      if (cp == U'\n' || cp == U' ') continue;
      ++checked;
      EXPECT_TRUE(backend_->Texts().HasGlyph(cp))
          << term << ": U+" << std::hex << static_cast<uint32_t>(cp) << " in \"" << text << "\"";
    }
  }
  // Without this the test would pass having looked at nothing, for instance if the table's layout
  // changed.
  EXPECT_GT(checked, 100);
}

TEST_F(SdlBackendTest, SpritesAreTintedAndRepaintedWhenRegisteredAgain) {
  auto paint = [](uint8_t r, uint8_t g, uint8_t b) {
    // The painter runs later, after paint has returned, so it has to hold its colours by value.
    return [=] {
      PixelImage img{4, 4, std::vector<uint32_t>(16)};
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) img.Set(x, y, r, g, b, 255);
      return img;
    };
  };
  // The image colour multiplies the sprite's pixels, so a white sprite comes out in exactly the
  // tint. One registered sprite thus serves the red, blue and green images.
  SpriteLibrary::Register("test_sprite_tint", paint(255, 255, 255));
  SpriteLibrary::Register("test_sprite_swap", paint(0, 255, 0));
  World world;
  auto* tinted =
      AddImage(world.SceneRoot(), {-200, 0}, {100, 100}, {1, 0, 0, 1})->GetComponent<Image>();
  tinted->sprite = "test_sprite_tint";
  auto* swapped =
      AddImage(world.SceneRoot(), {200, 0}, {100, 100}, {1, 1, 1, 1})->GetComponent<Image>();
  swapped->sprite = "test_sprite_swap";
  // An unknown sprite falls back to the shape.
  auto* unknown =
      AddImage(world.SceneRoot(), {0, 300}, {100, 100}, {0, 0, 1, 1})->GetComponent<Image>();
  unknown->sprite = "no_such_sprite";
  // A rotated sprite goes through triangles, a cut one through a part of its texture.
  Node* turned = AddImage(world.SceneRoot(), {0, -300}, {100, 100}, {0, 0, 1, 1});
  // The turned square reaches 50√2, about 71, straight up but only 50 along the diagonal. The
  // probe 60 up is therefore inside, and the one at (42, 42), about 59 along the diagonal, is
  // outside. An unturned square would give the opposite.
  turned->SetLocalRotation(45);
  turned->GetComponent<Image>()->sprite = "test_sprite_tint";
  auto* half =
      AddImage(world.SceneRoot(), {-200, 300}, {100, 100}, {0, 1, 0, 1})->GetComponent<Image>();
  half->sprite = "test_sprite_tint";
  // The image spans screen x 110 to 210 and is cut at 160, between the probes at 135 and 185.
  half->fillAmount = 0.5f;

  auto first = Capture(world);
  ASSERT_TRUE(first->Ok());
  EXPECT_TRUE(Near(first->At(360, 940), {0, 0, 255})) << Describe(first->At(360, 940));
  EXPECT_TRUE(Near(first->At(360 + 42, 940 + 42), kClearRgb)) << "outside the turned diamond";
  EXPECT_TRUE(Near(first->At(360, 940 - 60), {0, 0, 255})) << "its top corner";
  EXPECT_TRUE(Near(first->At(135, 340), {0, 255, 0})) << Describe(first->At(135, 340));
  EXPECT_TRUE(Near(first->At(185, 340), kClearRgb)) << Describe(first->At(185, 340));
  EXPECT_TRUE(Near(first->At(160, 640), {255, 0, 0})) << Describe(first->At(160, 640));
  EXPECT_TRUE(Near(first->At(560, 640), {0, 255, 0})) << Describe(first->At(560, 640));
  EXPECT_TRUE(Near(first->At(360, 340), {0, 0, 255})) << Describe(first->At(360, 340));

  // The name has already been drawn in green by the same backend, so a texture kept from the first
  // frame must not be used again.
  SpriteLibrary::Register("test_sprite_swap", paint(255, 0, 255));
  auto second = Capture(world);
  ASSERT_TRUE(second->Ok());
  EXPECT_TRUE(Near(second->At(560, 640), {255, 0, 255})) << Describe(second->At(560, 640));
}

TEST_F(SdlBackendTest, DrawsLiveParticles) {
  World world;
  Node* burst = world.SceneRoot().CreateChild("Particle_Burst");
  burst->SetLocalPosition(-200, 0);
  auto* ps = burst->AddComponent<ParticleSystem>();
  ps->startColor = {1, 1, 0, 1};
  ps->startSize = {40, 40};
  ps->startSpeed = {0, 0};
  ps->Clear();  // the burst played when it was attached had the default settings
  // With no speed the three particles stay stacked on the node at screen (160, 640). Their radius
  // is 20, so a probe 25 to the side misses them.
  ps->Emit(3);
  ASSERT_EQ(ps->Particles().size(), 3u);
  Node* hidden = world.SceneRoot().CreateChild("Particle_Hidden");
  hidden->SetLocalPosition(200, 0);
  auto* off = hidden->AddComponent<ParticleSystem>();
  off->startColor = {1, 0, 0, 1};
  off->Play();
  // The system is played first, so its absence from the picture comes from being disabled and not
  // from never having started.
  off->SetEnabled(false);

  auto shot = Capture(world);
  ASSERT_TRUE(shot->Ok());
  EXPECT_TRUE(Near(shot->At(160, 640), {255, 255, 0})) << Describe(shot->At(160, 640));
  EXPECT_TRUE(Near(shot->At(160 + 25, 640), kClearRgb)) << "a particle is a 40-unit disc";
  EXPECT_TRUE(Near(shot->At(560, 640), kClearRgb)) << "disabled system";
}

TEST_F(SdlBackendTest, NoScreenshotBeforeTheFirstFrame) {
  EXPECT_FALSE(backend_->SaveScreenshot(::testing::TempDir() + "volley_never_written.png"));
}

TEST_F(SdlBackendTest, MouseClickWithItsSyntheticTouchCountsOnce) {
  Frame();  // the window's own start-up events
  // The window is 450 × 800: scale 0.625, no bars.
  PushMouse(SDL_MOUSEBUTTONDOWN, 225, 500);
  // The copy names the same point as the mouse: 0.5 × 450 = 225 and 0.625 × 800 = 500. Divided by
  // the scale of 0.625, that is logical (360, 800).
  PushFinger(SDL_FINGERDOWN, 0.5f, 0.625f, SDL_MOUSE_TOUCHID);
  PushMouse(SDL_MOUSEBUTTONUP, 225, 500);
  PushFinger(SDL_FINGERUP, 0.5f, 0.625f, SDL_MOUSE_TOUCHID);
  // Press and release arrive within one frame, and all three flags must be set, or a quick click
  // would be lost.
  InputFrame f = Frame();
  EXPECT_TRUE(f.touchDown);
  EXPECT_TRUE(f.touchHeld);
  EXPECT_TRUE(f.touchUp);
  EXPECT_NEAR(f.touchPosition.x, 360, 1e-3);
  EXPECT_NEAR(f.touchPosition.y, 800, 1e-3);
  // With no new events the flags are clear again.
  InputFrame next = Frame();
  EXPECT_FALSE(next.touchDown || next.touchHeld || next.touchUp);
  // Copies that arrive on their own never press.
  PushFinger(SDL_FINGERDOWN, 0.5f, 0.625f, SDL_MOUSE_TOUCHID);
  PushFinger(SDL_FINGERUP, 0.5f, 0.625f, SDL_MOUSE_TOUCHID);
  PushMouse(SDL_MOUSEBUTTONDOWN, 225, 500, SDL_TOUCH_MOUSEID);
  PushMouse(SDL_MOUSEBUTTONUP, 225, 500, SDL_TOUCH_MOUSEID);
  InputFrame copies = Frame();
  EXPECT_FALSE(copies.touchDown || copies.touchHeld || copies.touchUp);
  EXPECT_FALSE(Frame().touchDown);
}

TEST_F(SdlBackendTest, TouchWithItsSyntheticMouseCountsOnce) {
  Frame();
  PushFinger(SDL_FINGERDOWN, 0.25f, 0.5f);
  // The copy carries whole pixels, and 112 / 0.625 is 179.2. The finger gives 0.25 × 450 / 0.625 =
  // 180, so the narrow tolerance below also shows that the position comes from the finger.
  PushMouse(SDL_MOUSEBUTTONDOWN, 112, 400, SDL_TOUCH_MOUSEID);
  InputFrame down = Frame();
  EXPECT_TRUE(down.touchDown);
  EXPECT_NEAR(down.touchPosition.x, 180, 1e-3);
  EXPECT_NEAR(down.touchPosition.y, 640, 1e-3);
  PushMouse(SDL_MOUSEBUTTONUP, 112, 400, SDL_TOUCH_MOUSEID);  // must not release the finger
  InputFrame held = Frame();
  EXPECT_FALSE(held.touchDown);
  EXPECT_TRUE(held.touchHeld);
  EXPECT_FALSE(held.touchUp);
  PushFinger(SDL_FINGERUP, 0.25f, 0.5f);
  InputFrame up = Frame();
  EXPECT_TRUE(up.touchUp);
  EXPECT_FALSE(up.touchDown);
}

TEST_F(SdlBackendTest, PositionsFollowAResizedWindowsLetterbox) {
  // The window is now too wide for the picture. The scale is the smaller of 900 / 720 and 800 /
  // 1280, which is 0.625, so the picture is 450 wide with a bar of 225 on each side.
  SDL_SetWindowSize(backend_->Window(), 900, 800);
  Frame();
  Letterbox box = backend_->WindowLetterbox();
  EXPECT_FLOAT_EQ(box.scale, 0.625f);
  EXPECT_FLOAT_EQ(box.offset.x, 225);
  // The bar is taken off before scaling: (450 - 225) / 0.625 = 360.
  PushMouse(SDL_MOUSEBUTTONDOWN, 450, 400);
  PushMouse(SDL_MOUSEBUTTONUP, 450, 400);
  InputFrame f = Frame();
  EXPECT_TRUE(f.touchDown);
  EXPECT_NEAR(f.touchPosition.x, 360, 1e-3);
  EXPECT_NEAR(f.touchPosition.y, 640, 1e-3);
  // The fraction is of the whole window, bars included: 0.25 × 900 = 225 is the picture's left
  // edge, logical x 0.
  PushFinger(SDL_FINGERDOWN, 0.25f, 0.0f);
  f = Frame();
  EXPECT_NEAR(f.touchPosition.x, 0, 1e-3);
  EXPECT_NEAR(f.touchPosition.y, 0, 1e-3);
  // The frame itself keeps its logical size.
  World world;
  auto shot = Capture(world);
  ASSERT_TRUE(shot->Ok());
  EXPECT_EQ(shot->Width(), 720);
  EXPECT_EQ(shot->Height(), 1280);
}

TEST_F(SdlBackendTest, EscapeIsBackAndQuitStops) {
  Frame();
  PushKey(SDLK_ESCAPE);
  InputFrame f = Frame();
  EXPECT_TRUE(f.backPressed);
  EXPECT_EQ(f.keyPressed, SDLK_ESCAPE);
  EXPECT_TRUE(last_);
  // A press is reported in one frame only; the key was never released here.
  EXPECT_FALSE(Frame().backPressed);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  // A quit request shows twice: as a flag in the frame and as false from BeginFrame, which last_
  // holds.
  f = Frame();
  EXPECT_TRUE(f.quit);
  EXPECT_FALSE(last_);
}

TEST_F(SdlBackendTest, FrameSecondsAreRealTime) {
  Frame();
  // The first frame has no earlier one to measure from, so it reports a nominal sixtieth of a
  // second.
  EXPECT_DOUBLE_EQ(backend_->FrameSeconds(), 1.0 / 60);
  SDL_Delay(30);
  Frame();
  // The bound is a little under the 30 ms delay to allow for coarse timers. There is no upper
  // bound, because a busy machine may take longer.
  EXPECT_GE(backend_->FrameSeconds(), 0.025);
}

// Not part of the fixture, whose SetUp would choose the offscreen driver and open a backend first.
TEST(SdlBackendOpenTest, NoDisplayIsReported) {
  // Nowhere to connect: a plain error flagged as a display problem, also when SDL would
  // quietly fall back to drawing offscreen. A hidden window may use that fallback.
  const char* display = std::getenv("DISPLAY");
  // Copied into a string because the pointer from getenv need not stay valid once the variable is
  // removed.
  std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  struct Case {
    const char* driver;  // SDL_VIDEODRIVER, nullptr = unset
    bool hidden;
  };
  // A visible window is tried with a named driver and with SDL's own choice; the hidden one uses
  // SDL's choice only.
  for (Case c : {Case{"x11", false}, Case{nullptr, false}, Case{nullptr, true}}) {
    if (c.driver)
      setenv("SDL_VIDEODRIVER", c.driver, 1);
    else
      unsetenv("SDL_VIDEODRIVER");
    SdlOptions options;
    options.hidden = c.hidden;
    SdlOpenError error;
    auto backend = SdlWindowBackend::Open(options, error);
    std::string what =
        std::string(c.driver ? c.driver : "default driver") + (c.hidden ? ", hidden" : "");
    // Which branch runs depends on the machine. A visible window may open, but only on a driver
    // that really shows it, or it must fail with noDisplay and a message. A hidden window has to
    // open.
    if (backend) {
      // Some machines draw without a display server (a console's DRM): never invisibly.
      std::string driver = SDL_GetCurrentVideoDriver();
      EXPECT_TRUE(c.hidden || (driver != "offscreen" && driver != "dummy")) << what;
    } else {
      EXPECT_FALSE(c.hidden) << what << ": " << error.message;
      EXPECT_TRUE(error.noDisplay) << what << ": " << error.message;
      EXPECT_FALSE(error.message.empty()) << what;
    }
  }
  // The environment belongs to the whole process, so later tests in the same run would otherwise
  // start without a display or with the last case's driver setting.
  if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

}  // namespace
}  // namespace engine
