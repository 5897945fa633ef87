// The colour-blind-safe life palette: neighbouring life steps stay apart as the eye of each
// kind of colour blindness sees the painted block faces, every step also shows as a number
// of pips, and the setting repaints the field at once.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/resources/ShapePainter.h"
#include "engine/resources/SpriteLibrary.h"
#include "game/blocks/BlockField.h"
#include "game/field/Define.h"
#include "profile/GameData.h"

namespace game::testing_blocks {
namespace {

using Rgb = std::array<float, 3>;

// Matrices, luminance weights and the Lab formulas below hold for linear light, so each colour
// passes through here before any mixing. A mid grey of 0.5 takes the power branch: (0.555 /
// 1.055)^2.4 is about 0.214.
float ToLinear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float ToSrgb(float c) {
  // The vision matrices have negative entries and rows that can exceed 1, so a mix may leave the
  // displayable range. Pure blue seen with protanopia gets a red of -0.204868, which becomes 0
  // here.
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

// How a colour looks with a full dichromacy (Machado, Oliveira and Fernandes 2009, severity
// 1) or with no colour vision at all.
enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia, Monochrome };

// Takes and returns sRGB, so the result can go straight into DeltaE, whose Lab step linearises
// again. Normal vision skips the matrices and just makes the round trip.
Rgb Seen(Rgb srgb, Vision v) {
  static const float kM[3][9] = {
      {0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f, 0.099216f, -0.003882f, -0.048116f,
       1.051998f},
      {0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f, 0.047413f, -0.011820f, 0.042940f,
       0.968881f},
      {1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f, 0.147602f, 0.004733f, 0.691367f,
       0.303900f},
  };
  Rgb lin{ToLinear(srgb[0]), ToLinear(srgb[1]), ToLinear(srgb[2])};
  Rgb out = lin;
  if (v == Vision::Monochrome) {
    // One luminance in three equal channels leaves a and b of Lab near zero, so two steps can then
    // differ by lightness alone.
    const float y = 0.2126f * lin[0] + 0.7152f * lin[1] + 0.0722f * lin[2];
    out = {y, y, y};
  } else if (v != Vision::Normal) {
    // The enum's order must match the rows of kM: Normal is 0, so Protanopia picks row 0,
    // Deuteranopia row 1 and Tritanopia row 2. Monochrome would index past the end and has to be
    // handled before this branch.
    const float* m = kM[static_cast<int>(v) - 1];
    for (int i = 0; i < 3; ++i)
      out[i] = m[3 * i] * lin[0] + m[3 * i + 1] * lin[1] + m[3 * i + 2] * lin[2];
  }
  return {ToSrgb(out[0]), ToSrgb(out[1]), ToSrgb(out[2])};
}

// CIE L*a*b* of an sRGB colour (D65).
Rgb Lab(Rgb srgb) {
  Rgb l{ToLinear(srgb[0]), ToLinear(srgb[1]), ToLinear(srgb[2])};
  // Dividing by the white point brings white to about 1 on each axis (here 0.9505 / 0.95047),
  // which gives it lightness 100 and a and b near 0.
  const float x = (0.4124f * l[0] + 0.3576f * l[1] + 0.1805f * l[2]) / 0.95047f;
  const float y = 0.2126f * l[0] + 0.7152f * l[1] + 0.0722f * l[2];
  const float z = (0.0193f * l[0] + 0.1192f * l[1] + 0.9505f * l[2]) / 1.08883f;
  // The straight segment replaces the cube root near black, where the root is too steep. Both give
  // about 0.2069 at the joint.
  auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Plain Euclidean distance in Lab. It takes sRGB colours, so simulated colours must be converted
// back by Seen first.
float DeltaE(Rgb a, Rgb b) {
  const Rgb la = Lab(a), lb = Lab(b);
  return std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1]) +
                   (la[2] - lb[2]) * (la[2] - lb[2]));
}

// A pixel of a block's face as the renderer paints it in a step's colour: its middle row,
// at the middle and a quarter down (the gradient darkens the face toward its bottom).
std::vector<Rgb> FacePixels(engine::Color c) {
  const engine::ShapeKey base = engine::MakeShapeKey(engine::ImageShape::RoundedRect,
                                                     engine::ImageStyle::Raised, 62, 62, 10, 1);
  engine::ShapeKey key = base;
  auto byte = [](float v) { return static_cast<uint32_t>(std::lround(v * 255)); };
  // The tint packs red into the high byte, while the painted pixels read below hold red in the low
  // byte. Mixing up the two orders would swap red and blue.
  key.tint = (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
  const engine::PixelImage face = engine::PaintShapeFace(key);
  std::vector<Rgb> out;
  // The order of the samples matters to callers: entry 0 is the middle pixel, entry 1 lies 15 rows
  // lower, about a quarter of the 62 asked for as height.
  for (int dy : {0, 15}) {
    const uint32_t p = face.pixels[size_t(face.height / 2 + dy) * face.width + face.width / 2];
    out.push_back(
        {float(p & 0xFF) / 255, float((p >> 8) & 0xFF) / 255, float((p >> 16) & 0xFF) / 255});
  }
  return out;
}

// Runs from the lowest life to the highest. The tests compare entry i with i + 1, so a step put
// out of order would change which colours count as neighbours; five steps give four pairs.
const BlockColorIndex kSteps[] = {BlockColorIndex::VeryLow, BlockColorIndex::Low,
                                  BlockColorIndex::Average, BlockColorIndex::High,
                                  BlockColorIndex::VeryHigh};

TEST(ColourBlindPaletteTest, NeighbouringStepsStayApartForEveryKindOfVision) {
  const auto& palette = BlockManager::ColourBlindColors();
  const std::pair<Vision, const char*> visions[] = {{Vision::Normal, "normal"},
                                                    {Vision::Protanopia, "protanopia"},
                                                    {Vision::Deuteranopia, "deuteranopia"},
                                                    {Vision::Tritanopia, "tritanopia"},
                                                    {Vision::Monochrome, "no colour vision"}};
  for (auto [vision, name] : visions)
    for (size_t i = 0; i + 1 < std::size(kSteps); ++i) {
      // The faces are painted first and passed through Seen afterwards, so the shading of the
      // block takes part in the comparison. Pixels are compared at the same height, top sample
      // with top sample, or the gradient itself would add to the distance.
      const auto a = FacePixels(palette.at(kSteps[i])), b = FacePixels(palette.at(kSteps[i + 1]));
      for (size_t k = 0; k < a.size(); ++k)
        EXPECT_GE(DeltaE(Seen(a[k], vision), Seen(b[k], vision)), 15.0f)
            << name << ": steps " << i << " and " << i + 1 << " (pixel " << k << ")";
    }
}

TEST(ColourBlindPaletteTest, TheUsualPaletteMergesStepsThatTheSafeOneKeepsApart) {
  // Why the option exists: seen with deuteranopia, two neighbouring steps of the usual
  // palette are close (the safe palette's test above asks for 15).
  const auto& usual = BlockManager::BlockColors();
  // A start far above any real distance lets the first pair replace it. The minimum over the four
  // pairs is tested, so one merged pair is enough.
  float closest = 1e9f;
  for (size_t i = 0; i + 1 < std::size(kSteps); ++i)
    closest = std::min(closest,
                       DeltaE(Seen(FacePixels(usual.at(kSteps[i]))[0], Vision::Deuteranopia),
                              Seen(FacePixels(usual.at(kSteps[i + 1]))[0], Vision::Deuteranopia)));
  EXPECT_LT(closest, 15.0f);
}

// Separate blobs of light pixels in a sprite.
int Blobs(const engine::PixelImage& img) {
  // Flood fill: each light pixel not yet reached starts a new blob, and the fill marks everything
  // connected to it so that the scan does not count it again.
  std::vector<int> seen(img.pixels.size(), 0);
  auto light = [&](int i) {
    const uint32_t p = img.pixels[size_t(i)];
    // Needs more than half opacity and a bright red channel, so faint edge pixels cannot join two
    // pips into one blob.
    return (p >> 24) > 128 && (p & 0xFF) > 200;
  };
  int blobs = 0;
  for (int start = 0; start < int(img.pixels.size()); ++start) {
    if (seen[size_t(start)] || !light(start)) continue;
    ++blobs;
    std::vector<int> stack{start};
    // Pixels are marked when pushed, not when popped; otherwise one pixel could enter the stack
    // from several neighbours.
    seen[size_t(start)] = 1;
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      const int x = i % img.width, y = i / img.width;
      // Four neighbours, no diagonals: two areas touching at a corner count as two blobs.
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int nx = x + dx, ny = y + dy;
        // Tested before the index is built, since a step right from the last column would
        // otherwise land on the first pixel of the next row.
        if (nx < 0 || ny < 0 || nx >= img.width || ny >= img.height) continue;
        const int j = ny * img.width + nx;
        if (!seen[size_t(j)] && light(j)) seen[size_t(j)] = 1, stack.push_back(j);
      }
    }
  }
  return blobs;
}

TEST(ColourBlindPaletteTest, EachStepShowsItsNumberOfPips) {
  BlockField f;
  for (int n = 1; n <= 5; ++n) {
    const engine::PixelImage* pips = engine::SpriteLibrary::Get(StepSprite(n));
    ASSERT_NE(pips, nullptr) << n;
    EXPECT_EQ(Blobs(*pips), n) << StepSprite(n);
  }
}

engine::Node* Step(BlockScript* b) {
  return b->GetNode()->Find(kStepNode);
}

TEST(ColourBlindPaletteTest, TheSettingRepaintsTheFieldWithPips) {
  BlockField f;
  profile::GameData& gd = profile::GameData::Instance();
  // The setting lives in a shared instance, so the test sets its own starting point instead of
  // relying on a default.
  gd.SetIsColorBlindOn(false);
  BlockScript* low = f.Block(BlockType::Square, -2, 2, 1);
  BlockScript* high = f.Block(BlockType::Square, 2, 2, 10);
  BlockScript* iron = f.Block(BlockType::Iron, 0, 2, 10);
  f.Block(BlockType::Square, 4, 2, 10);  // keeps the field's highest life at 10
  f.blocks->MoveBlocks(0, 0, true);
  ASSERT_TRUE(f.Settle());
  const auto& usual = BlockManager::BlockColors();
  const auto& safe = BlockManager::ColourBlindColors();
  auto colour = [](BlockScript* b) { return b->GetNode()->GetComponent<engine::Image>()->color; };
  // Life 10 against a highest life of 10 is the top step; life 1 against the same 10 is the bottom
  // one, checked further down.
  EXPECT_EQ(colour(high), usual.at(BlockColorIndex::VeryHigh));
  ASSERT_NE(Step(high), nullptr);
  EXPECT_FALSE(Step(high)->ActiveSelf());
  ASSERT_NE(Step(iron), nullptr);

  // No repaint is asked for between this call and the checks, so the setter itself has to reach
  // the blocks already on the field.
  gd.SetIsColorBlindOn(true);
  EXPECT_TRUE(gd.IsColorBlindOn());
  EXPECT_EQ(colour(high), safe.at(BlockColorIndex::VeryHigh));
  EXPECT_EQ(colour(low), safe.at(BlockColorIndex::VeryLow));
  EXPECT_TRUE(Step(high)->ActiveSelf());
  EXPECT_EQ(Step(high)->GetComponent<engine::Image>()->sprite, StepSprite(5));
  EXPECT_EQ(Step(low)->GetComponent<engine::Image>()->sprite, StepSprite(1));
  EXPECT_FALSE(Step(iron)->ActiveSelf());  // not coloured by its life: no pips either

  // A hit moves the pips with the colour.
  high->curLife = 5;
  // Writing curLife directly bypasses the hit code, so the repaint is called by hand. Life 5 of 10
  // falls on the middle step, third of five, hence three pips.
  high->ChangeColor();
  EXPECT_EQ(colour(high), safe.at(BlockColorIndex::Average));
  EXPECT_EQ(Step(high)->GetComponent<engine::Image>()->sprite, StepSprite(3));

  gd.SetIsColorBlindOn(false);
  // Turning the option off swaps the palette and hides the pips but keeps the step: the block
  // still has life 5, so it shows the usual Average colour.
  EXPECT_EQ(colour(high), usual.at(BlockColorIndex::Average));
  EXPECT_FALSE(Step(high)->ActiveSelf());
}

TEST(ColourBlindPaletteTest, AFieldMadeWithTheSettingOnStartsInTheSafePalette) {
  for (bool on : {false, true}) {
    engine::World world;
    engine::World::Scope scope(world);
    engine::MemoryPreferenceStore store;
    // The value goes into the store before the manager is added, because the check below expects
    // the new manager to have the setting without any setter call.
    store.SetInt(Define::KEY_COLOR_BLIND_ON, on ? 1 : 0);
    profile::GameData::SetStore(world, &store);
    profile::GameData::Instance();
    auto* blocks = world.SceneRoot().CreateChild("BlockManager")->AddComponent<BlockManager>();
    EXPECT_EQ(blocks->colourBlind, on);
    // The store is declared after the world and so is destroyed first; detaching it keeps the
    // world from holding a pointer to a dead store.
    profile::GameData::SetStore(world, nullptr);
  }
}

}  // namespace
}  // namespace game::testing_blocks
