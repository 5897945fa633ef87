// Block sprites painted by code (content/SpritePainter.h): each is a stack of coloured layers,
// painted at the size it is shown (crisp in any window). Symbols that switch state
// (toggle, eye, light) carry their own colours and are drawn untinted; the others are white or
// light and take the template's tint.
#include "content/BlockSprites.h"

#include <cmath>
#include <utility>
#include <vector>

#include "content/SpritePainter.h"
#include "game/field/BlockScript.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;
using namespace sprites;

// --- symbols ---------------------------------------------------------------------------

const Color kWhite{1, 1, 1, 1};
const Color kInk{0.1f, 0.1f, 0.13f, 1};

// A beam arrow pointing both ways along the vertical axis.
Shape DoubleArrow() {
  return Any({Capsule({0, -0.62f}, {0, 0.62f}, 0.09f),
              Poly({{0, 0.98f}, {-0.3f, 0.58f}, {0.3f, 0.58f}}),
              Poly({{0, -0.98f}, {-0.3f, -0.58f}, {0.3f, -0.58f}})});
}

// One link of a chain along the horizontal axis, centred on cx.
Shape Link(float cx) {
  return EllipseRing(cx, 0, 0.4f, 0.22f, 0.1f);
}

Shape Chain() {
  return Any({Link(-0.4f), Link(0.4f), Capsule({-0.12f, 0}, {0.12f, 0}, 0.07f)});
}

// Half a chain: one link and a stub reaching to the right edge (the end of a group).
Shape ChainEnd() {
  return Any({Link(-0.35f), Capsule({0.07f, 0}, {0.95f, 0}, 0.08f)});
}

Art ToggleOn() {
  // Open: a light frame, the block can be broken.
  return Paint(
      64, {{Minus(RoundBox(0.94f, 0.94f, 0.22f), RoundBox(0.78f, 0.78f, 0.12f)), {1, 1, 1, 0.85f}},
           {Any({Circle(-0.62f, 0.62f, 0.08f), Circle(0.62f, 0.62f, 0.08f),
                 Circle(-0.62f, -0.62f, 0.08f), Circle(0.62f, -0.62f, 0.08f)}),
            {1, 1, 1, 0.85f}}});
}

Art ToggleOff() {
  // Shut: a dark striped shield over the block.
  auto stripes = [](float x, float y) { return std::fmod(std::fabs(x + y + 4), 0.5f) < 0.16f; };
  return Paint(64, {{RoundBox(0.96f, 0.96f, 0.22f), {0.12f, 0.12f, 0.16f, 0.86f}},
                    {Both(RoundBox(0.8f, 0.8f, 0.12f), stripes), {1, 1, 1, 0.16f}},
                    {Minus(RoundBox(0.96f, 0.96f, 0.22f), RoundBox(0.82f, 0.82f, 0.14f)),
                     {1, 1, 1, 0.55f}}});
}

Art EyeOpen() {
  const Shape lens = Both(Circle(0, -0.62f, 1.2f), Circle(0, 0.62f, 1.2f));
  return Paint(64, {{Both(Circle(0, -0.55f, 1.3f), Circle(0, 0.55f, 1.3f)), kInk},
                    {lens, {1, 1, 1, 1}},
                    {Both(lens, Circle(0, 0, 0.44f)), {0.2f, 0.36f, 0.78f, 1}},
                    {Circle(0, 0, 0.2f), kInk},
                    {Circle(0.13f, 0.14f, 0.08f), kWhite}});
}

Art EyeClosed() {
  // A shut lid high on the block, clear of the life number.
  const Shape lid = Both(Ring(0, 1.12f, 0.6f, 0.72f), Box(-0.7f, -1, 0.7f, 1.0f));
  const Shape lashes =
      Any({Capsule({0, 0.46f}, {0, 0.3f}, 0.05f), Capsule({-0.36f, 0.55f}, {-0.5f, 0.4f}, 0.05f),
           Capsule({0.36f, 0.55f}, {0.5f, 0.4f}, 0.05f)});
  return Paint(64, {{Both(lid, [](float, float y) { return y < 1.0f; }), kInk}, {lashes, kInk}});
}

Art Light(Color lamp) {
  return Paint(64, {{Circle(0, 0, 0.96f), {0.08f, 0.08f, 0.1f, 1}},
                    {Circle(0, 0, 0.74f), lamp},
                    {Circle(-0.24f, 0.26f, 0.2f), {1, 1, 1, 0.45f}}});
}

Art Bomb() {
  return Paint(64, {{Circle(-0.08f, -0.14f, 0.62f), kInk},
                    {Box(0.12f, 0.3f, 0.42f, 0.56f), kInk},
                    {Capsule({0.3f, 0.5f}, {0.58f, 0.72f}, 0.06f), {0.55f, 0.4f, 0.25f, 1}},
                    {Star(0.68f, 0.78f, 0.26f, 0.1f, 5), {1, 0.85f, 0.2f, 1}},
                    {Circle(-0.3f, 0.1f, 0.14f), {1, 1, 1, 0.35f}}});
}

Art Coin() {
  return Paint(64, {{Circle(0, 0, 0.86f), {1, 0.9f, 0.45f, 1}},
                    {Ring(0, 0, 0.6f, 0.7f), {0.82f, 0.55f, 0.08f, 1}},
                    {RoundBox(0.12f, 0.4f, 0.1f), {0.82f, 0.55f, 0.08f, 1}}});
}

Art Shock() {
  const Shape bolt = Poly({{0.18f, 1},
                           {-0.55f, -0.08f},
                           {-0.06f, -0.08f},
                           {-0.22f, -1},
                           {0.55f, 0.14f},
                           {0.06f, 0.14f}});
  return Paint(64, {{bolt, {1, 0.93f, 0.25f, 1}}});
}

Art Iron() {
  const float c = 0.64f;
  return Paint(64, {{Minus(Box(-0.96f, -0.96f, 0.96f, 0.96f), Box(-0.8f, -0.8f, 0.8f, 0.8f)),
                     {1, 1, 1, 0.45f}},
                    {Any({Capsule({-0.45f, -0.45f}, {0.45f, 0.45f}, 0.1f),
                          Capsule({-0.45f, 0.45f}, {0.45f, -0.45f}, 0.1f)}),
                     {0.2f, 0.22f, 0.25f, 0.55f}},
                    {Any({Circle(-c, c, 0.12f), Circle(c, c, 0.12f), Circle(-c, -c, 0.12f),
                          Circle(c, -c, 0.12f)}),
                     {0.25f, 0.27f, 0.3f, 1}}});
}

Art Fixed() {
  // Bolted to the field, with a small lock above the life number.
  const float c = 0.7f;
  const Shape bolts =
      Any({Circle(-c, c, 0.13f), Circle(c, c, 0.13f), Circle(-c, -c, 0.13f), Circle(c, -c, 0.13f)});
  const Shape lock =
      Any({Box(-0.2f, 0.42f, 0.2f, 0.7f), Both(Ring(0, 0.7f, 0.1f, 0.17f), Box(-1, 0.7f, 1, 1))});
  return Paint(64, {{Minus(Box(-0.97f, -0.97f, 0.97f, 0.97f), Box(-0.86f, -0.86f, 0.86f, 0.86f)),
                     {0, 0, 0, 0.4f}},
                    {bolts, {0.18f, 0.18f, 0.22f, 0.85f}},
                    {Any({Circle(-c, c, 0.05f), Circle(c, c, 0.05f), Circle(-c, -c, 0.05f),
                          Circle(c, -c, 0.05f)}),
                     {1, 1, 1, 0.5f}},
                    {lock, {0.18f, 0.18f, 0.22f, 0.9f}}});
}

Art Skill() {
  return Paint(64, {{Star(0, 0.04f, 0.95f, 0.4f, 5), kInk},
                    {Star(0, 0.04f, 0.78f, 0.32f, 5), {1, 0.86f, 0.3f, 1}}});
}

Art Dynamite() {
  // Outlined sticks: the body under them is coloured by life and may well be red too.
  const Color red{0.9f, 0.16f, 0.12f, 1};
  auto sticks = [](float grow) {
    auto stick = [grow](float cx) {
      return Box(cx - 0.17f - grow, -0.8f - grow, cx + 0.17f + grow, 0.42f + grow);
    };
    return Any({stick(-0.4f), stick(0), stick(0.4f)});
  };
  return Paint(96, {{sticks(0.06f), kInk},
                    {sticks(0), red},
                    {Any({Box(-0.5f, -0.72f, -0.44f, 0.36f), Box(-0.1f, -0.72f, -0.04f, 0.36f),
                          Box(0.3f, -0.72f, 0.36f, 0.36f)}),
                     {1, 1, 1, 0.35f}},
                    {Box(-0.66f, -0.32f, 0.66f, -0.12f), kInk},
                    {Capsule({0, 0.46f}, {0.12f, 0.72f}, 0.05f), kInk},
                    {Star(0.16f, 0.82f, 0.2f, 0.08f, 6), {1, 0.85f, 0.2f, 1}}});
}

// A row of n pips across a 5-wide strip (centred), each a white dot in a dark ring.
Art Pips(int n) {
  std::vector<Shape> rings, dots;
  for (int i = 0; i < n; ++i) {
    const float x = (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * 0.4f;
    rings.push_back(Circle(x, 0, 0.19f));
    dots.push_back(Circle(x, 0, 0.12f));
  }
  return Paint(
      80, 16,
      {{Any(std::move(rings)), {0.05f, 0.05f, 0.08f, 0.85f}}, {Any(std::move(dots)), kWhite}});
}

// A white sprite of one shape, to be tinted.
Art White(int size, Shape s) {
  return Paint(size, {{std::move(s), kWhite}});
}

}  // namespace

void RegisterBlockSprites() {
  Register("BLOCK_TOGGLE_ON", ToggleOn);
  Register("BLOCK_TOGGLE_OFF", ToggleOff);
  Register("BLOCK_EYE_ON", EyeOpen);
  Register("BLOCK_EYE_OFF", EyeClosed);
  Register("BLOCK_GREENLIGHT", [] { return Light({0.2f, 0.95f, 0.35f, 1}); });
  Register("BLOCK_REDLIGHT", [] { return Light({1, 0.18f, 0.15f, 1}); });
  Register("BLOCK_BIND_H", [] { return Paint(64, 36, {{Chain(), kWhite}}); });
  Register("BLOCK_BIND_V", [] { return Paint(36, 64, {{Turned(Chain(), 90), kWhite}}); });
  // Chain ends: L and D open towards their partners on the right and above.
  Register("BLOCK_BIND_L", [] { return White(64, ChainEnd()); });
  Register("BLOCK_BIND_R", [] { return White(64, Turned(ChainEnd(), 180)); });
  Register("BLOCK_BIND_D", [] { return White(64, Turned(ChainEnd(), 90)); });
  Register("BLOCK_BIND_U", [] { return White(64, Turned(ChainEnd(), -90)); });
  Register("PARTICLE_CIRCLE", [] { return White(32, Circle(0, 0, 0.95f)); });
  // Right angle at the upper left, as a TriangleUL block.
  Register("PARTICLE_TRIANGLE", [] { return White(32, Poly({{-1, 1}, {1, 1}, {-1, -1}})); });

  // Life steps as pips for the colour-blind palette: n dark-rimmed white dots in a row.
  for (int n = 1; n <= 5; ++n) Register(game::StepSprite(n).c_str(), [n] { return Pips(n); });
  Register(BlockSymbols::LASER_V, [] { return White(64, DoubleArrow()); });
  Register(BlockSymbols::LASER_H, [] { return White(64, Turned(DoubleArrow(), 90)); });
  Register(BlockSymbols::LASER_VH, [] {
    return White(64, Any({DoubleArrow(), Turned(DoubleArrow(), 90)}));
  });
  Register(BlockSymbols::LASER_X, [] {
    return White(64, Any({Turned(DoubleArrow(), 45), Turned(DoubleArrow(), -45)}));
  });
  Register(BlockSymbols::BOMB, Bomb);
  Register(BlockSymbols::COIN, Coin);
  Register(BlockSymbols::SHOCK, Shock);
  Register(BlockSymbols::IRON, Iron);
  Register(BlockSymbols::FIXED, Fixed);
  Register(BlockSymbols::SKILL, Skill);
  Register(BlockSymbols::DYNAMITE, Dynamite);
}

}  // namespace content
