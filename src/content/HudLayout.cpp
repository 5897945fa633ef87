// The Game scene's HUD, above the field: the stage and score board with its star marks and
// the coin count at the top, and below them the two bars that take turns in one place: the
// skill bar (four skills and the special button) while aiming, the game bar (rewind, end the
// volley, focus, slower / automatic / faster with the timer ring and speed marks) during a
// volley. Their animations: the bars opening and closing, skill 3's blocks flying to the
// bottom row, the shock charge readying the ball, the speed and rewind effects, highlights.
#include "content/HudLayout.h"

#include <memory>
#include <string>

#include "content/NodeKit.h"
#include "content/Palette.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/FieldGrid.h"
#include "game/skills/InventoryScript.h"
#include "game/skills/SkillManager.h"
#include "game/ui/GaugeScript.h"
#include "game/ui/HudScript.h"
#include "game/ui/UIManager.h"
#include "ui/effects/AnimationControl.h"
#include "ui/effects/ButtonGlow.h"
#include "ui/effects/SkillParticle.h"

namespace content {
namespace {

using engine::AnimController;
using engine::AnimProperty;
using engine::AnimState;
using engine::AnimTrack;
using engine::Color;
using engine::Node;
using engine::Vec2;

constexpr float kBarY = 470;    // the bars, between the ceiling and the score board
constexpr float kBoardY = 585;  // the score board
constexpr float kButton = 100;  // a bar button's size
const Color kPanel{0.16f, 0.18f, 0.3f, 1};
const Color kInk{1, 1, 1, 1};
const Color kDim{0.55f, 0.58f, 0.7f, 1};
const float kSkillX[4] = {-285, -165, -45, 75};
constexpr float kSpecialX = 230;

AnimTrack Track(std::string target, AnimProperty p, std::vector<engine::AnimKey> keys) {
  return AnimTrack{std::move(target), p, std::move(keys)};
}

AnimState State(std::string name, float duration, bool loop, std::string next,
                std::vector<AnimTrack> tracks) {
  AnimState s;
  s.name = std::move(name);
  s.duration = duration;
  s.loop = loop;
  s.next = std::move(next);
  s.tracks = std::move(tracks);
  return s;
}

// Animator and state hook on a node; the controller is built once per program.
void Animate(Node& n, std::shared_ptr<const AnimController> controller, bool unscaled = true) {
  auto* a = n.AddComponent<engine::Animator>(std::move(controller));
  a->useUnscaledTime = unscaled;
  n.AddComponent<ui::AnimationControl>();
}

// The bars: a quick grow on opening; a shrink, then hidden, on closing.
std::shared_ptr<const AnimController> BarClip() {
  static const auto clip = [] {
    auto c = std::make_shared<AnimController>();
    c->Add(State("UIGameOpen", 0.15f, false, "",
                 {Track("", AnimProperty::Scale, {{0, 0.85f}, {0.15f, 1}})}));
    c->Add(State("UIGameClose", 0.1f, false, "Deactivate",
                 {Track("", AnimProperty::Scale, {{0, 1}, {0.1f, 0.85f}})}));
    c->Add(State("Deactivate", 0, false, "", {}));
    return c;
  }();
  return clip;
}

// A button's resting state and its pulsing highlight.
std::shared_ptr<const AnimController> HighlightClip() {
  static const auto clip = [] {
    auto c = std::make_shared<AnimController>();
    c->Add(State("Normal", 0, false, "", {Track("", AnimProperty::Scale, {{0, 1}})}));
    c->Add(State("Highlighted", 0.6f, true, "",
                 {Track("", AnimProperty::Scale, {{0, 1}, {0.3f, 1.15f}, {0.6f, 1}})}));
    c->defaultState = "Normal";
    return c;
  }();
  return clip;
}

// Skill 3's blocks fly from the button to the bottom row on one side, where the zone is
// built as the end state is entered.
std::shared_ptr<const AnimController> Skill3Clip() {
  static const auto clip = [] {
    auto c = std::make_shared<AnimController>();
    const float buttonX = kSkillX[2];
    const float rowY = game::FieldGrid::CellCentre(game::FieldGrid::BLOCK_BORDER_LINE) - kBarY;
    for (int side : {1, -1}) {
      const float zoneX = 3.5f * game::FieldGrid::BLOCK_SIZE * static_cast<float>(side) - buttonX;
      const char* name = side > 0 ? "UIGameSkill3R" : "UIGameSkill3L";
      const char* end = side > 0 ? "Skill3EndR" : "Skill3EndL";
      AnimState fly =
          State(name, 0.6f, false, end,
                {Track("", AnimProperty::PositionX, {{0, 0}, {0.6f, zoneX}}),
                 Track("", AnimProperty::PositionY, {{0, 0}, {0.15f, 40}, {0.6f, rowY}}),
                 Track("", AnimProperty::Scale, {{0, 0.4f}, {0.6f, 1}})});
      fly.events.push_back({0.6f, "PlayPutSound"});  // the blocks are put down
      c->Add(std::move(fly));
      c->Add(State(end, 0, false, "", {}));
    }
    return c;
  }();
  return clip;
}

// The shock charge bursts from the special button; the ball is ready as it ends.
std::shared_ptr<const AnimController> ShockClip() {
  static const auto clip = [] {
    auto c = std::make_shared<AnimController>();
    c->Add(State("UIGameShock", 0.5f, false, "SetShockBall",
                 {Track("", AnimProperty::Scale, {{0, 0.6f}, {0.5f, 2.2f}}),
                  Track("", AnimProperty::ImageAlpha, {{0, 1}, {0.5f, 0}})}));
    c->Add(State("SetShockBall", 0, false, "", {}));
    return c;
  }();
  return clip;
}

// The speed change flashes its arrows over the field; two copies of each so that a quick
// second press starts it again.
std::shared_ptr<const AnimController> SpeedClip() {
  static const auto clip = [] {
    auto c = std::make_shared<AnimController>();
    for (const char* name : {"UIFaster_1", "UIFaster_2", "UISlower_1", "UISlower_2"}) {
      const bool faster = name[2] == 'F';
      c->Add(State(name, 0.5f, false, "Deactivate",
                   {Track("Text_Faster", AnimProperty::Active, {{0, faster ? 1.0f : 0.0f}}),
                    Track("Text_Slower", AnimProperty::Active, {{0, faster ? 0.0f : 1.0f}}),
                    Track("", AnimProperty::Scale, {{0, 0.8f}, {0.5f, 1.4f}}),
                    Track(faster ? "Text_Faster" : "Text_Slower", AnimProperty::TextAlpha,
                          {{0, 1}, {0.5f, 0}})}));
    }
    c->Add(State("Deactivate", 0, false, "", {}));
    return c;
  }();
  return clip;
}

// The rewind clock turns back once and fades.
std::shared_ptr<const AnimController> ClockClip() {
  static const auto clip = [] {
    auto c = std::make_shared<AnimController>();
    c->Add(State("UIRewind", 1, false, "Deactivate",
                 {Track("Hand", AnimProperty::Rotation, {{0, 0}, {1, 360}}),
                  Track("", AnimProperty::ImageAlpha, {{0, 0.8f}, {0.8f, 0.8f}, {1, 0}})}));
    c->Add(State("Deactivate", 0, false, "", {}));
    return c;
  }();
  return clip;
}

// A star mark of the score board: gold when earned, grey when not.
std::shared_ptr<const AnimController> StarClip() {
  static const auto clip = [] {
    auto c = std::make_shared<AnimController>();
    auto colour = [](float r, float g, float b) {
      return std::vector<AnimTrack>{Track("", AnimProperty::ImageColorR, {{0, r}}),
                                    Track("", AnimProperty::ImageColorG, {{0, g}}),
                                    Track("", AnimProperty::ImageColorB, {{0, b}})};
    };
    AnimState on = State("UIScoreOn", 0.25f, false, "", colour(1, 0.82f, 0.2f));
    on.tracks.push_back(Track("", AnimProperty::Scale, {{0, 1.4f}, {0.25f, 1}}));
    c->Add(on);
    c->Add(State("UIScoreOff", 0, false, "", colour(0.35f, 0.37f, 0.45f)));
    c->defaultState = "UIScoreOff";
    return c;
  }();
  return clip;
}

// A button's glow breathes while the button can be pressed.
std::shared_ptr<const AnimController> GlowClip() {
  static const auto clip = [] {
    auto c = std::make_shared<AnimController>();
    c->Add(State("Glow", 1.2f, true, "",
                 {Track("", AnimProperty::ImageAlpha, {{0, 1}, {0.6f, 0.45f}, {1.2f, 1}})}));
    c->defaultState = "Glow";
    return c;
  }();
  return clip;
}

Node* AddButton(Node& parent, const char* name, Vec2 at, Vec2 size, Color color,
                engine::ImageShape shape = engine::ImageShape::RoundedRect) {
  Node* b = AddPanel(parent, name, at, size, color, shape);
  b->AddComponent<engine::Button>()->interactable = false;
  // A bar under the button lights while it can be pressed.
  Node* glow = AddPanel(*b, "Glow", {0, -size.y * 0.5f - 7}, {size.x * 0.7f, 5},
                        Color{1, 0.85f, 0.3f, 1}, engine::ImageShape::RoundedRect);
  glow->GetComponent<engine::Image>()->cornerRadius = 2;
  glow->AddComponent<engine::Animator>(GlowClip())->useUnscaledTime = true;
  glow->AddComponent<ui::ButtonGlow>();
  return b;
}

void BuildScoreBoard(Node& hud) {
  AddLabel(hud, "Text_Stage", "", {-250, 612}, 30, kDim);
  Node* board = hud.CreateChild("ScoreBoard");
  AddLabel(*board, "Text_Score", "", {-250, 568}, 34);
  constexpr float kWidth = 280;
  Node* frame = AddPanel(*board, "Image_Frame", {10, kBoardY}, {kWidth, 26},
                         Color{0.12f, 0.13f, 0.22f, 1}, engine::ImageShape::RoundedRect);
  auto* fill = AddPanel(*frame, "Image_Gauge", {0, 0}, {kWidth, 26}, Color{0.45f, 0.9f, 0.4f, 1},
                        engine::ImageShape::RoundedRect)
                   ->GetComponent<engine::Image>();
  fill->fillAmount = 0;
  // Star marks at the score that earns them: any points, over 60 %, the target.
  const float at[3] = {-kWidth * 0.5f + 12, kWidth * 0.1f, kWidth * 0.5f - 12};
  for (int i = 0; i < 3; ++i) {
    Node* star = AddPanel(*frame, "Image_Guide_" + std::to_string(i + 1), {at[i], 26}, {24, 24},
                          Color{0.35f, 0.37f, 0.45f, 1}, engine::ImageShape::Circle);
    star->AddComponent<engine::Animator>(StarClip())->useUnscaledTime = true;
  }
  board->AddComponent<game::GaugeScript>();
  // The coins, for the rewind's price.
  Node* inventory = hud.CreateChild("Inventory");
  inventory->SetLocalPosition(185, 590);  // left of the pause button
  Node* coin = AddPanel(*inventory, "Coin", {0, 0}, {30, 30}, kInk);
  coin->GetComponent<engine::Image>()->sprite = "ITEM_COIN";
  AddLabel(*coin, "Text_Count", "", {45, 0}, 26);
  inventory->AddComponent<game::InventoryScript>();
}

void BuildSkillBar(Node& hud) {
  Node* bar = hud.CreateChild("SkillUI");
  bar->SetLocalPosition(0, kBarY);
  for (int i = 0; i < 4; ++i) {
    Node* b = AddButton(*bar, ("Button_Skill" + std::to_string(i + 1)).c_str(), {kSkillX[i], 0},
                        {kButton, kButton}, kPanel);
    Node* type = AddPanel(*b, "Image_Type", {0, 6}, {64, 64}, kSkillColors[i],
                          engine::ImageShape::RoundedRect);
    AddLabel(*type, "Text_Glyph", kSkillGlyphs[i], {0, 0}, 22);
    AddLabel(*b, "Text_Count", "", {30, -34}, 24);
    Node* lock = AddPanel(*b, "Image_Lock", {0, 0}, {kButton, kButton},
                          Color{0.1f, 0.1f, 0.14f, 0.9f}, engine::ImageShape::RoundedRect);
    AddPanel(*lock, "Shackle", {0, 10}, {30, 30}, kDim, engine::ImageShape::Circle);
    AddPanel(*lock, "Body", {0, -8}, {40, 30}, kDim, engine::ImageShape::RoundedRect);
    lock->SetActive(false);
    if (i == 2) {
      Node* blocks = b->CreateChild("Image_Blocks");
      for (int k = 0; k < 4; ++k)
        AddPanel(*blocks, "Block", {(static_cast<float>(k) - 1.5f) * 65, 0}, {60, 60},
                 Color{0.6f, 0.62f, 0.7f, 1}, engine::ImageShape::RoundedRect);
      Animate(*blocks, Skill3Clip(), false);
      blocks->AddComponent<ui::SkillParticle>();  // heard as they are put down
      blocks->SetActive(false);
    }
  }
  Node* special = AddButton(*bar, "Button_Special", {kSpecialX, 0}, {124, 124}, kPanel,
                            engine::ImageShape::Circle);
  auto* ring = AddPanel(*special, "Image_Ring", {0, 0}, {118, 118}, Color{1, 0.9f, 0.2f, 0.45f},
                        engine::ImageShape::Circle)
                   ->GetComponent<engine::Image>();
  ring->fillMethod = engine::FillMethod::Radial360;
  ring->fillAmount = 0;
  auto* shock = AddPanel(*special, "Image_Shock", {0, 0}, {92, 92}, Color{1, 0.92f, 0.1f, 1},
                         engine::ImageShape::Circle)
                    ->GetComponent<engine::Image>();
  shock->fillMethod = engine::FillMethod::Vertical;
  shock->fillAmount = 0;
  AddPanel(*special, "Image_Icon", {0, 0}, {64, 64}, kInk)->GetComponent<engine::Image>()->sprite =
      "ITEM_SHOCK";
  special->AddComponent<engine::Animator>(HighlightClip())->useUnscaledTime = true;
  Node* burst = AddPanel(*special, "Particle_Shock", {0, 0}, {124, 124}, Color{1, 0.95f, 0.3f, 1},
                         engine::ImageShape::Circle);
  Animate(*burst, ShockClip(), false);
  burst->SetActive(false);

  Animate(*bar, BarClip());
  bar->AddComponent<game::SkillManager>();
}

void BuildGameBar(Node& hud) {
  Node* bar = hud.CreateChild("GameUI");
  bar->SetLocalPosition(0, kBarY);
  Node* rewind = AddButton(*bar, "Button_Rewind", {-285, 10}, {kButton, 80}, kPanel);
  WithTerm(AddLabel(*rewind, "Text_Label", "REWIND", {0, 8}, 20), "Hud_Rewind");
  AddLabel(*rewind, "Text_Rewind", "", {0, -20}, 22, Color{1, 0.85f, 0.3f, 1});
  Node* end = AddButton(*bar, "Button_EndMove", {-175, 10}, {kButton, 80}, kPanel);
  WithTerm(AddLabel(*end, "Text_Label", "END", {0, 0}, 26), "Hud_EndMove");
  end->AddComponent<engine::Animator>(HighlightClip())->useUnscaledTime = true;
  Node* focus = AddButton(*bar, "Button_Focus", {-65, 10}, {kButton, 80}, kPanel);
  WithTerm(AddLabel(*focus, "Image_FocusOn", "FOCUS", {0, 0}, 22), "Hud_Focus");
  WithTerm(AddLabel(*focus, "Image_FocusOff", "FOCUS", {0, 0}, 22, Color{1, 0.85f, 0.3f, 1}),
           "Hud_Focus")
      ->SetActive(false);

  Node* slower = AddButton(*bar, "Button_Slower", {60, 10}, {84, 80}, kPanel);
  AddLabel(*slower, "Text_Label", "<<", {0, 0}, 30);
  Node* toggle =
      AddButton(*bar, "Button_Toggle", {160, 10}, {90, 90}, kPanel, engine::ImageShape::Circle);
  auto* timer = AddPanel(*toggle, "Image_Timer", {0, 0}, {84, 84}, Color{0.3f, 0.75f, 1, 0.6f},
                         engine::ImageShape::Circle)
                    ->GetComponent<engine::Image>();
  timer->fillMethod = engine::FillMethod::Radial360;
  timer->fillAmount = 0;
  Node* play =
      AddPanel(*toggle, "Image_Play", {3, 0}, {34, 36}, kInk, engine::ImageShape::TriangleUL);
  play->SetLocalRotation(-135);  // the right angle points the way
  Node* pause = toggle->CreateChild("Image_Pause");
  AddPanel(*pause, "Left", {-8, 0}, {9, 34}, kInk);
  AddPanel(*pause, "Right", {8, 0}, {9, 34}, kInk);
  Node* faster = AddButton(*bar, "Button_Faster", {260, 10}, {84, 80}, kPanel);
  AddLabel(*faster, "Text_Label", ">>", {0, 0}, 30);
  Node* speed = bar->CreateChild("Speed");
  speed->SetLocalPosition(160, -52);
  for (int i = 1; i <= 3; ++i)
    AddLabel(*speed, "Image_Scale" + std::to_string(i), "x" + std::to_string(i), {0, 0}, 22,
             Color{1, 0.85f, 0.3f, 1});

  // Effects over the field, in the bar's frame.
  Node* effect = bar->CreateChild("Effect_Speed");
  effect->SetLocalPosition(0, -kBarY);
  AddLabel(*effect, "Text_Faster", ">>", {0, 0}, 120, Color{1, 0.85f, 0.3f, 1});
  AddLabel(*effect, "Text_Slower", "<<", {0, 0}, 120, Color{0.3f, 0.75f, 1, 1});
  Animate(*effect, SpeedClip(), false);
  effect->SetActive(false);
  Node* clock = AddPanel(*bar, "Effect_Clock", {0, -kBarY}, {220, 220}, Color{1, 1, 1, 0.8f},
                         engine::ImageShape::Circle);
  Node* hand = AddPanel(*clock, "Hand", {0, 0}, {1, 1}, Color{0, 0, 0, 0});
  AddPanel(*hand, "Line", {0, 45}, {10, 90}, Color{0.16f, 0.18f, 0.3f, 1});
  Animate(*clock, ClockClip());
  clock->SetActive(false);

  Animate(*bar, BarClip());
  bar->SetActive(false);
}

}  // namespace

void BuildHud(Node& root, Node& manager) {
  Node* hud = root.CreateChild("HUD");
  BuildScoreBoard(*hud);
  BuildSkillBar(*hud);
  BuildGameBar(*hud);
  hud->AddComponent<game::HudScript>();
  manager.AddComponent<game::UIManager>();
}

}  // namespace content
