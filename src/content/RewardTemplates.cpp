// Templates of the reward popups: the three-tab missions popup with its lists (achievements,
// the day's missions, the play-time goals), the daily bonus with its seven days, the daily
// gift and the notice strip; and the pictures of their prizes (the coin set, the four skills,
// the check mark). Every popup's animator runs in real time; its closing states end in
// "PopupClosed", where the animation hook closes the popup.
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/SpritePool.h"
#include "app/TemplatePool.h"
#include "audio/ButtonClickSound.h"
#include "content/Content.h"
#include "content/NodeKit.h"
#include "content/Palette.h"
#include "engine/anim/Animator.h"
#include "engine/resources/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "profile/rewards/AchievementScript.h"
#include "profile/rewards/ConnectBonusScript.h"
#include "profile/rewards/DailyBonusPopup.h"
#include "profile/rewards/DailyGiftPopup.h"
#include "profile/rewards/DailyMissionScript.h"
#include "profile/rewards/MissionPopup.h"
#include "profile/rewards/NoticeAlert.h"

namespace content {
namespace {

using engine::AnimProperty;
using engine::Color;
using engine::Node;
using engine::Vec2;

// Larger than any window's letterbox: a cover hides the whole screen.
constexpr Vec2 kScreenCover{2400, 3000};
// The check mark's name belongs to this file, while the other pictures take theirs from
// SpritePool. It is registered in RegisterRewardSprites and used on the daily bonus's day cards.
constexpr const char* kCheckSprite = "REWARD_CHECK";

const Color kRow{0.18f, 0.2f, 0.34f, 1};
// Sets the daily bonus's video button apart from the green plain claim beside it.
const Color kPurple{0.55f, 0.3f, 0.8f, 1};

// --- pictures -------------------------------------------------------------------------------

struct Disc {
  // Centre and radius in the canvas's own units, where the full width is 2 and y points up. On a
  // 64-pixel picture a radius of 0.5 is 16 pixels.
  float x, y, r;
  Color color;
};

// Discs over a square canvas spanning -1 … 1, smoothed by 4 × 4 samples a pixel; `tick`
// adds a white check mark.
engine::PixelImage PaintDiscs(int size, const std::vector<Disc>& discs, bool tick = false) {
  // Each pixel is the average of 16 samples. A sample takes the colour of the last disc that
  // contains it, so the order of `discs` is the order of painting, from back to front.
  engine::PixelImage img;
  img.width = img.height = size;
  // Zero is a fully transparent pixel, which is what stays wherever no disc reaches. The cast
  // makes the product a size_t before multiplying, so it is not computed as an int.
  img.pixels.assign(static_cast<size_t>(size) * size, 0);
  // The distance from a point to a line segment. `t` is the place of the nearest point along it, 0
  // at the start and 1 at the end; the clamp keeps it on the segment and so gives the strokes
  // round ends. The two ends must differ, or the division is by zero.
  auto segment = [](float px, float py, float ax, float ay, float bx, float by) {
    const float vx = bx - ax, vy = by - ay;
    const float t =
        std::fmax(0, std::fmin(1, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)));
    const float dx = px - ax - t * vx, dy = py - ay - t * vy;
    return std::sqrt(dx * dx + dy * dy);
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          // Samples lie at the centres of a 4 × 4 grid inside the pixel. For size 64 the first is
          // at 0.125 × 2 / 64 - 1 = -0.996 and the last at 63.875 × 2 / 64 - 1 = 0.996, so the
          // picture is symmetric about 0.
          const float px =
              (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4) * 2 / size - 1;
          // Flipped, because rows count downwards while the discs' y points up: row 0 is the top
          // of the picture.
          const float py =
              1 - (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4) * 2 / size;
          Color c{0, 0, 0, 0};
          // The loop runs on after a hit on purpose: a later disc must replace an earlier one, as
          // a coin's gold does its rim.
          for (const Disc& d : discs)
            if ((px - d.x) * (px - d.x) + (py - d.y) * (py - d.y) <= d.r * d.r) c = d.color;
          // The tick is two strokes that meet at (-0.12, -0.3), each 0.12 to either side of its
          // line. It is tested after the discs and so lies over them.
          if (tick && (segment(px, py, -0.42f, 0.02f, -0.12f, -0.3f) < 0.12f ||
                       segment(px, py, -0.12f, -0.3f, 0.45f, 0.35f) < 0.12f))
            c = Color{1, 1, 1, 1};
          // Colours are summed weighted by their alpha, so that empty samples do not darken a
          // disc's edge.
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      // No sample was hit: the pixel stays transparent, and the division by `a` below is avoided.
      if (a <= 0) continue;
      // The colour is divided by the alpha that was gathered, the alpha by all 16 samples. With 8
      // samples in opaque white, r and a are both 8: the colour is 255 and the alpha 255 × 8 / 16,
      // cut to 127.
      img.Set(x, y, static_cast<uint8_t>(255 * r / a), static_cast<uint8_t>(255 * g / a),
              static_cast<uint8_t>(255 * b / a), static_cast<uint8_t>(255 * a / 16));
    }
  return img;
}

// Each name is registered only if the library does not have it yet, so a picture registered
// earlier under that name is kept. What is registered is a function that paints the picture; the
// painters capture by value because these locals are gone once this function returns.
void RegisterRewardSprites() {
  using engine::SpriteLibrary;
  const Color rim{0.75f, 0.5f, 0.08f, 1}, gold{1, 0.8f, 0.2f, 1};
  if (!SpriteLibrary::Has(app::SpritePool::COINSET))
    SpriteLibrary::Register(app::SpritePool::COINSET, [rim, gold] {
      // Three coins, each a rim of 0.55 with gold of 0.44 over it, which leaves a ring of 0.11,
      // about 3.5 pixels. The upper coin comes last and so overlaps the two below. The widest
      // reach is 0.4 + 0.55 = 0.95, inside the canvas.
      return PaintDiscs(64, {{-0.4f, -0.3f, 0.55f, rim},
                             {-0.4f, -0.3f, 0.44f, gold},
                             {0.4f, -0.3f, 0.55f, rim},
                             {0.4f, -0.3f, 0.44f, gold},
                             {0, 0.35f, 0.55f, rim},
                             {0, 0.35f, 0.44f, gold}});
    });
  // The four skills, each in its colour with a mark of its own.
  const Color skills[4] = {{0.9f, 0.3f, 0.25f, 1},
                           {0.25f, 0.55f, 0.95f, 1},
                           {0.25f, 0.75f, 0.4f, 1},
                           {0.65f, 0.35f, 0.9f, 1}};
  // In the same order as `skills`: one index picks the name, the colour and the number of dots.
  // These colours are separate from kSkillColors in the palette, so a change there does not reach
  // the pictures.
  const char* names[4] = {app::SpritePool::SKILL1, app::SpritePool::SKILL2, app::SpritePool::SKILL3,
                          app::SpritePool::SKILL4};
  for (int n = 0; n < 4; ++n) {
    if (SpriteLibrary::Has(names[n])) continue;
    const Color c = skills[n], white{1, 1, 1, 1};
    SpriteLibrary::Register(names[n], [c, white, n] {
      std::vector<Disc> discs{{0, 0, 0.95f, c}};
      for (int d = 0; d <= n; ++d) {  // one to four white dots
        // The dots are spread evenly over the full circle. With n = 1 the angles are 0 and half a
        // turn, which puts them at 0.42 to the right and to the left of the centre.
        const float a = 6.2831853f * static_cast<float>(d) / static_cast<float>(n + 1);
        // A single dot sits in the middle; several stand on a ring, whose outer reach of 0.62
        // stays well inside the disc's 0.95.
        const float r = n == 0 ? 0 : 0.42f;
        discs.push_back({r * std::cos(a), r * std::sin(a), 0.2f, white});
      }
      return PaintDiscs(64, discs);
    });
  }
  if (!SpriteLibrary::Has(kCheckSprite))
    SpriteLibrary::Register(kCheckSprite, [] {
      // The only picture that asks for the tick, white over a single green disc.
      return PaintDiscs(64, {{0, 0, 0.95f, Color{0.2f, 0.75f, 0.35f, 1}}}, true);
    });
}

// --- animation ------------------------------------------------------------------------------

// Every popup's states, the daily gift's opening and the notice's drop in and fade away.
std::shared_ptr<const engine::AnimController> RewardClip() {
  // One controller serves every popup of this file: PopupClipWith adds these three states to the
  // common ones. It is built on first use and then shared, so a popup also carries the states it
  // does not play.
  static const auto clip = [] {
    // The panel overshoots to 1.08, dips to 0.97 and settles at 1, while the whole popup is
    // already fully visible at 0.15 s.
    auto gift = State("GiftBonusOn", 0.35f);
    gift.tracks.push_back(
        {"Panel", AnimProperty::Scale, {{0, 0.6f}, {0.2f, 1.08f}, {0.28f, 0.97f}, {0.35f, 1}}});
    gift.tracks.push_back({"", AnimProperty::GroupAlpha, {{0, 0}, {0.15f, 1}}});
    // One key at the very start lets the popup take presses while the panel is still growing.
    gift.tracks.push_back({"", AnimProperty::GroupInteractable, {{0, 1}}});
    auto noticeOpen = State("PopupNoticeOpen", 0.25f);
    noticeOpen.tracks.push_back({"", AnimProperty::Scale, {{0, 0.6f}, {0.18f, 1.06f}, {0.25f, 1}}});
    // The strip's image stops at 0.95, the alpha that MakeNotice gives its colour, while the
    // group's alpha goes to 1. The closing state starts from the same values; changing the strip's
    // alpha means changing all three places, or it jumps.
    noticeOpen.tracks.push_back({"", AnimProperty::ImageAlpha, {{0, 0}, {0.15f, 0.95f}}});
    noticeOpen.tracks.push_back({"", AnimProperty::GroupAlpha, {{0, 0}, {0.15f, 1}}});
    // The state that follows is what ends the popup: without it the notice would fade out and yet
    // remain.
    auto noticeClose = State("PopupNoticeClose", 0.25f, "PopupClosed");
    noticeClose.tracks.push_back({"", AnimProperty::ImageAlpha, {{0, 0.95f}, {0.25f, 0}}});
    noticeClose.tracks.push_back({"", AnimProperty::Scale, {{0, 1}, {0.25f, 0.85f}}});
    noticeClose.tracks.push_back({"", AnimProperty::GroupAlpha, {{0, 1}, {0.25f, 0}}});
    return PopupClipWith({gift, noticeOpen, noticeClose});
  }();
  return clip;
}

// Gives a popup the common states together with this file's own, so each maker below need not name
// the clip.
void AddAnimator(Node& popup) {
  AddPopupAnimator(popup, RewardClip());
}

// --- parts ----------------------------------------------------------------------------------

// A button with its label; with a term, the label shows the term in the current language.
Node* AddButton(Node& parent, const char* name, const char* label, Vec2 at, Vec2 size, Color color,
                float fontSize = 32, const char* term = nullptr) {
  // The label's node is always "Text", whatever the button is called. Without a term the given
  // label stays as written in every language, as for the mission tabs and the "X".
  Node* n = AddPanel(parent, name, at, size, color, engine::ImageShape::RoundedRect);
  n->GetComponent<engine::Image>()->cornerRadius = 16;
  Node* text = AddLabel(*n, "Text", label, {0, 0}, fontSize);
  if (term) WithTerm(text, term);
  n->AddComponent<engine::Button>();
  n->AddComponent<audio::ButtonClickSound>();
  return n;
}

// The dark screen under a popup and its panel.
Node* AddScreen(Node& root, Vec2 panelSize) {
  // The cover and the panel are children of the popup's root, the cover first, so that the panel
  // lies over it. The panel is returned for the caller to fill.
  root.AddComponent<engine::InputBlocker>();  // the screen below is not pressed
  AddPanel(root, "Image_Cover", {0, 0}, kScreenCover, Color{0, 0, 0, 0.55f});
  Node* panel = AddFrame(root, "Panel", {0, 0}, panelSize);
  return panel;
}

// A row of a list: title, progress gauge and text, prize and amount, claim button.
void AddRow(Node& content, int i, bool prize) {
  // Rows hang downwards from the content's origin, which is its upper edge: the first centre is at
  // -59, the second at -59 - 126 = -185. AddList counts with the same 126 for the content's
  // height, so a change of height or gap belongs there too.
  constexpr float kRowHeight = 118, kGap = 8;
  Node* row = AddPanel(content, "Row_" + std::to_string(i + 1),
                       {0, -kRowHeight * 0.5f - (kRowHeight + kGap) * static_cast<float>(i)},
                       {610, kRowHeight}, kRow, engine::ImageShape::RoundedRect);
  row->GetComponent<engine::Image>()->cornerRadius = 16;
  // The node marks where the text begins, 20 in from the row's left edge at -305. With left
  // alignment the text grows to the right from there, however long it is.
  Node* title = row->CreateChild("Text_Title");
  title->SetLocalPosition(-285, 28);
  AddLabel(*title, "Text", "", {0, 0}, 26)->GetComponent<engine::Text>()->align =
      engine::TextAlign::Left;
  Node* progress = row->CreateChild("Area_Progress");
  progress->SetLocalPosition(-95, -24);
  AddPanel(*progress, "Image_GaugeBack", {0, 0}, {380, 30}, Color{0.06f, 0.07f, 0.15f, 1},
           engine::ImageShape::RoundedRect);
  // The gauge is 8 smaller than its background both ways, which leaves a border of 4 all round. It
  // starts empty and is driven by fillAmount, not by its width.
  AddPanel(*progress, "Image_Gauge", {0, 0}, {372, 22}, Color{0.25f, 0.8f, 0.4f, 1})
      ->GetComponent<engine::Image>()
      ->fillAmount = 0;
  AddLabel(*progress, "Text_Progress", "", {0, 0}, 22);
  // The prize lies between the gauge, which ends at 95, and the claim button, which begins at 184.
  // All three lists of the missions popup ask for it; its picture and amount are blank in the
  // template.
  if (prize) {
    Node* area = row->CreateChild("Area_Prize");
    area->SetLocalPosition(145, 8);
    AddPanel(*area, "Image_Prize", {0, 6}, {56, 56}, Color{1, 1, 1, 1});
    AddLabel(*area, "Text_Count", "", {0, -36}, 22);
  }
  // The button's caption is left empty, so it has to be set along with the row's state.
  Node* claim =
      AddPanel(*row, "Button_Claim", {240, 0}, {112, 64}, kGreen, engine::ImageShape::RoundedRect);
  claim->GetComponent<engine::Image>()->cornerRadius = 14;
  AddLabel(*claim, "Text_Claim", "", {0, 0}, 22);
  claim->AddComponent<engine::Button>();
  claim->AddComponent<audio::ButtonClickSound>();
}

// A tab's panel: a scrolling list of rows under its view.
template <class View>
Node* AddList(Node& panel, const char* name, int rows, bool prize) {
  // One builder for all three tabs; they differ in the number of rows and in `View`, the script
  // that runs the list.
  constexpr float kViewHeight = 760;
  Node* list = panel.CreateChild(name);
  list->SetLocalPosition(0, -40);
  Node* viewport = list->CreateChild("Viewport");
  auto* scroll = viewport->AddComponent<engine::ScrollView>();
  scroll->viewportSize = {620, kViewHeight};
  // 126 is a row's 118 and its gap of 8. Six rows make 756 and four make 504, so both fit in the
  // view's 760; a seventh row, at 882, would be the first to need scrolling.
  scroll->contentSize = {620, static_cast<float>(rows) * 126};
  // The view's origin is its centre, so half its height, 380, is its upper edge. The content is
  // placed at the same spot below; the two must agree, or the list would not rest where it was
  // laid out.
  scroll->contentRest = {0, kViewHeight * 0.5f};
  viewport->AddComponent<engine::RectMask>()->size = {620, kViewHeight};
  Node* content = viewport->CreateChild("Content");
  content->SetLocalPosition(0, kViewHeight * 0.5f);
  for (int i = 0; i < rows; ++i) AddRow(*content, i, prize);
  // Added when the rows exist, and to the list and not the viewport, so its nodes are found
  // beneath it through "Viewport" and "Content".
  list->AddComponent<View>();
  return list;
}

// --- the popups -----------------------------------------------------------------------------

std::unique_ptr<Node> MakeMissionPopup() {
  // The three lists share one panel below a row of tabs. The tabs are 200 wide and 212 apart,
  // which leaves gaps of 12 and keeps the outer edges at 312, inside the panel's 330.
  auto root = std::make_unique<Node>("MissionPopup");
  AddAnimator(*root);
  Node* panel = AddScreen(*root, {660, 1080});
  AddLabel(*panel, "Text_Title", "Missions", {0, 490}, 46);
  AddButton(*panel, "Button_Achievement", "Achievements", {-212, 405}, {200, 70}, kGrey, 26);
  AddButton(*panel, "Button_Mission", "Daily", {0, 405}, {200, 70}, kGrey, 26);
  AddButton(*panel, "Button_ConnectBonus", "Play time", {212, 405}, {200, 70}, kGrey, 26);
  // All three lists stand in the same place and are left active here, so choosing a tab has to
  // hide the other two. The number of rows is fixed in the template: a list cannot show more
  // entries than it was given here.
  AddList<profile::rewards::AchievementScript>(*panel, "Panel_Achievement", 6, true);
  AddList<profile::rewards::DailyMissionScript>(*panel, "Panel_Mission", 4, true);
  AddList<profile::rewards::ConnectBonusScript>(*panel, "Panel_ConnectBonus", 6, true);
  AddButton(*panel, "Button_Close", "Close", {0, -480}, {300, 76}, kGrey, 32, "Close");
  // Its own dim, over its panel, for when a popup stands above it.
  Node* black = AddPanel(*root, "Image_Black", {0, 0}, kScreenCover, Color{0, 0, 0, 0});
  // Only the image is switched off, not the node, so the dim is found by name and can be turned
  // on. It is made after the panel and therefore covers it.
  black->GetComponent<engine::Image>()->SetEnabled(false);
  auto* popup = root->AddComponent<profile::rewards::MissionPopup>();
  popup->IsStackable = true;
  // The popup's clips run in real time, so pausing the game does not stop them.
  popup->IsPauseGame = true;
  popup->NoFadeBlack = true;  // it dims the screen itself
  return root;
}

// Seven day cards, then a plain claim, a claim by video and a close button. Unlike the missions
// and the gift, this popup does not set IsStackable.
std::unique_ptr<Node> MakeDailyBonusPopup() {
  auto root = std::make_unique<Node>("DailyBonusPopup");
  AddAnimator(*root);
  Node* panel = AddScreen(*root, {660, 860});
  WithTerm(AddLabel(*panel, "Text_Title", "Daily bonus", {0, 360}, 46), "DailyBonus_Title");
  Node* area = panel->CreateChild("Area_DailyBonus");
  area->SetLocalPosition(0, 40);
  for (int s = 0; s < 7; ++s) {
    // Days 1 to 4 on the first row, 5 to 7 below.
    const bool top = s < 4;
    // Each row is centred by itself with a step of 150: the first at -225, -75, 75 and 225, the
    // second at -150, 0 and 150. Cards 138 wide leave gaps of 12.
    const float x = top ? -225.0f + 150.0f * static_cast<float>(s)
                        : -150.0f + 150.0f * static_cast<float>(s - 4);
    Node* day = AddPanel(*area, "Button_Day" + std::to_string(s + 1), {x, top ? 115.0f : -95.0f},
                         {138, 190}, Color{0.3f, 0.34f, 0.5f, 1}, engine::ImageShape::RoundedRect);
    day->GetComponent<engine::Image>()->cornerRadius = 16;
    Node* dayArea = AddPanel(*day, "Area_Day", {0, 70}, {124, 40}, Color{0.2f, 0.22f, 0.36f, 1},
                             engine::ImageShape::RoundedRect);
    AddLabel(*dayArea, "Text_Day", "", {0, 0}, 24);
    // The prize's picture and amount depend on the day and are blank here. The count is a child of
    // the picture, so it is hidden or moved along with it.
    Node* type = AddPanel(*day, "Image_Type", {0, 0}, {64, 64}, Color{1, 1, 1, 1});
    AddLabel(*type, "Text_Count", "", {0, -55}, 26);
    // Made after the prize's picture so that it lies over it, and hidden until the day is to be
    // marked. Its sprite is the one painted by RegisterRewardSprites.
    Node* check = AddPanel(*day, "Image_Check", {0, 10}, {84, 84}, Color{1, 1, 1, 0.95f});
    check->GetComponent<engine::Image>()->sprite = kCheckSprite;
    check->SetActive(false);
  }
  AddButton(*panel, "Button_Normal", "Claim", {-140, -320}, {240, 90}, kGreen, 32, "Claim");
  AddButton(*panel, "Button_Ads", "Video: x2", {140, -320}, {240, 90}, kPurple, 32,
            "DailyBonus_Video");
  AddButton(*panel, "Button_Close", "X", {270, 370}, {72, 72}, kGrey);
  auto* popup = root->AddComponent<profile::rewards::DailyBonusPopup>();
  popup->IsPauseGame = true;
  return root;
}

// Five prizes in one row above the claim and close buttons. The contents are the same for every
// player and day, so pictures and counts are set here.
std::unique_ptr<Node> MakeDailyGiftPopup() {
  auto root = std::make_unique<Node>("DailyGiftPopup");
  AddAnimator(*root);
  Node* panel = AddScreen(*root, {580, 620});
  AddLabel(*panel, "Text_Title", "Daily gift", {0, 240}, 46);
  // What the gift holds: 100 coins and one of each skill.
  const char* prizes[5] = {app::SpritePool::COINSET, app::SpritePool::SKILL1,
                           app::SpritePool::SKILL2, app::SpritePool::SKILL3,
                           app::SpritePool::SKILL4};
  // The icons stand 110 apart from -220 to 220. The first is the coin set and reads "x100", the
  // rest "x1"; these are texts only, so a change to what the gift pays must be repeated here.
  for (int i = 0; i < 5; ++i) {
    Node* icon =
        AddPanel(*panel, "Image_Gift" + std::to_string(i + 1),
                 {-220.0f + 110.0f * static_cast<float>(i), 60}, {80, 80}, Color{1, 1, 1, 1});
    icon->GetComponent<engine::Image>()->sprite = prizes[i];
    AddLabel(*icon, "Text_Count", i == 0 ? "x100" : "x1", {0, -62}, 26);
  }
  AddButton(*panel, "Button_Claim", "Claim", {0, -110}, {300, 90}, kGreen, 32, "Claim");
  AddButton(*panel, "Button_Close", "Close", {0, -225}, {300, 76}, kGrey, 32, "Close");
  auto* popup = root->AddComponent<profile::rewards::DailyGiftPopup>();
  popup->IsStackable = true;  // stays in view while its reward flies in
  popup->IsPauseGame = true;
  return root;
}

// The strip is the root's own image and not a child panel, which is why the notice's states fade
// ImageAlpha as well as the group. It has neither cover nor input blocker, so the screen around it
// can still be used.
std::unique_ptr<Node> MakeNotice() {
  auto root = std::make_unique<Node>("NoticeAlert");
  auto* strip = root->AddComponent<engine::Image>();
  strip->size = {600, 84};
  strip->shape = engine::ImageShape::RoundedRect;
  strip->cornerRadius = 20;
  strip->color = Color{0.98f, 0.6f, 0.12f, 0.95f};
  AddLabel(*root, "Text_Descript", "", {0, 0}, 32);
  // The whole strip is the button, with no face or click sound of its own.
  root->AddComponent<engine::Button>();
  AddAnimator(*root);
  auto* notice = root->AddComponent<profile::rewards::NoticeAlert>();
  notice->IsStackable = true;
  // A notice is a passing strip, so the screen is not darkened for it.
  notice->NoFadeBlack = true;
  return root;
}

}  // namespace

// Safe to call again for each world, also from several threads: a second caller waits until the
// first has filled the table.
void RegisterRewardTemplates() {
  // Once for the program: every world builds from the same table.
  static std::once_flag once;
  std::call_once(once, [] {
    using app::TemplatePool;
    // The pictures are registered along with the templates, so the sprite names used by the makers
    // are known before any popup is built from here.
    RegisterRewardSprites();
    TemplatePool::Register(TemplatePool::POPUP_MISSION, MakeMissionPopup);
    TemplatePool::Register(TemplatePool::POPUP_DAILY_BONUS, MakeDailyBonusPopup);
    TemplatePool::Register(TemplatePool::POPUP_DAILY_GIFT, MakeDailyGiftPopup);
    TemplatePool::Register(TemplatePool::POPUP_NOTICE, MakeNotice);
  });
}

}  // namespace content
