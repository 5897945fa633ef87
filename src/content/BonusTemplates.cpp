// Templates of the reward popups: the stage bonus track (a scrolling list of tickets, a
// marker and a normal and a premium reward each, the unlocked bars beside the markers), the
// bonus stack (its treasure box opening and the two ways to open it), the store (its tabs,
// the skill shop and the free coins) and the free-coin offer; the pictures of their prizes;
// and the menu's buttons that open them. Every animator runs in real time (popups play while
// the game's time stands still); they play every popup's opening and closing (PopupClip).
#include "content/BonusTemplates.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/MenuScript.h"
#include "app/SpritePool.h"
#include "app/StorePopup.h"
#include "app/TemplatePool.h"
#include "app/TermText.h"
#include "audio/ButtonClickSound.h"
#include "content/NodeKit.h"
#include "content/Palette.h"
#include "content/SpritePainter.h"
#include "engine/anim/Animator.h"
#include "engine/resources/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "profile/rewards/BonusStackPopup.h"
#include "profile/rewards/BonusStackScript.h"
#include "profile/rewards/FreeCoinPopup.h"
#include "profile/rewards/MenuCoinScript.h"
#include "profile/rewards/RewardTimeScript.h"
#include "profile/rewards/StageBonusPopup.h"
#include "profile/rewards/StoreScript.h"

namespace content {
namespace {

using engine::AnimEvent;
using engine::AnimKey;
using engine::AnimProperty;
using engine::AnimState;
using engine::AnimTrack;
using engine::Color;
using engine::Node;
using engine::Vec2;

// Belongs to this unit alone and is not in SpritePool. RegisterSprites registers the picture under
// this name and AddRewardArea asks for it by the same name.
constexpr const char* kCheckSprite = "REWARD_CHECK";
const Color kDark{0.07f, 0.08f, 0.18f, 1};
const Color kGold{1, 0.82f, 0.25f, 1};
// Larger than any window's letterbox: a dim covers the whole screen.
constexpr Vec2 kScreenCover{2400, 3000};

// --- pictures -------------------------------------------------------------------------------

// Pictures are painted at the size they are shown, by the sprites' painter.
using sprites::Art;
using sprites::Circle;
using sprites::Layer;
using sprites::RoundBox;

// A skill's tile: a rounded square of its colour with a light top.
Art SkillPicture(int skill) {
  // Skills count from 1 and the colour table from 0, so skill 1 reads entry 0. A skill of 0 would
  // read before the table; RegisterSprites passes 1 to 4.
  const Color c = kSkillColors[skill - 1];
  return sprites::Paint(
      64, {{RoundBox(0.94f, 0.94f, 0.3f), Color{c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, 1}},
           {RoundBox(0.8f, 0.8f, 0.24f), c},
           {RoundBox(0.6f, 0.12f, 0.1f), Color{1, 1, 1, 0.35f}}});
}

// A coin, and a heap of three.
Layer CoinRim(float cx, float cy, float r) {
  // The rim is a full disc, not a ring. The face, at 0.8 of the radius, has to be painted after
  // it: with r = 0.55 the face reaches 0.44 and leaves a dark edge of 0.11.
  return {Circle(cx, cy, r), Color{0.75f, 0.5f, 0.08f, 1}};
}
Layer CoinFace(float cx, float cy, float r) {
  return {Circle(cx, cy, r * 0.8f), Color{1, 0.8f, 0.2f, 1}};
}
Art CoinSet() {
  std::vector<Layer> layers;
  // Two coins below and one above, painted last so that it lies over both. The outermost point is
  // 0.42 + 0.55 = 0.97, just inside the picture's edge at 1; larger coins or wider offsets would
  // be cut off.
  for (auto [x, y] : {std::pair{-0.42f, -0.3f}, std::pair{0.42f, -0.3f}, std::pair{0.0f, 0.3f}}) {
    // Rim and face go in coin by coin. With the rims first and the faces after them, a lower
    // coin's face would show through the rim of the coin that overlaps it.
    layers.push_back(CoinRim(x, y, 0.55f));
    layers.push_back(CoinFace(x, y, 0.55f));
  }
  return sprites::Paint(80, std::move(layers));
}

Art Check() {
  const Color green{0.25f, 0.85f, 0.4f, 1};
  // The tick is two strokes that share the point (-0.12, -0.4), its lowest corner. Moving the
  // corner means changing the end of the first stroke and the start of the second together.
  return sprites::Paint(56, {{Circle(0, 0, 0.95f), Color{0.1f, 0.3f, 0.15f, 1}},
                             {sprites::Capsule({-0.5f, 0.02f}, {-0.12f, -0.4f}, 0.14f), green},
                             {sprites::Capsule({-0.12f, -0.4f}, {0.55f, 0.42f}, 0.14f), green}});
}

void RegisterSprites() {
  using app::SpritePool;
  const char* skills[4] = {SpritePool::SKILL1, SpritePool::SKILL2, SpritePool::SKILL3,
                           SpritePool::SKILL4};
  // The painter captures n by copy, so each one keeps its own skill number even if it is run after
  // the loop has ended. A reference would be dangling by then.
  for (int n = 1; n <= 4; ++n) sprites::Register(skills[n - 1], [n] { return SkillPicture(n); });
  sprites::Register(SpritePool::COINSET, CoinSet);
  sprites::Register(SpritePool::COIN, [] {
    return sprites::Paint(48, {CoinRim(0, 0, 0.95f), CoinFace(0, 0, 0.95f)});
  });
  sprites::Register(kCheckSprite, Check);
}

// --- animations -----------------------------------------------------------------------------

AnimTrack Keys(const char* target, AnimProperty p, std::vector<AnimKey> keys) {
  // The target is a node's path below the node that carries the animator; an empty target is that
  // node itself. Renaming a child in a template therefore means renaming it in its clip too.
  return AnimTrack{target, p, std::move(keys)};
}

// The stage marker of the current stage, both its rewards waiting: its glow pulses.
std::shared_ptr<const engine::AnimController> MarkerClip() {
  // Built on the first call and then shared by all markers. It is handed out as const because a
  // change to it would show on each animator that plays it.
  static auto clip = [] {
    auto c = std::make_shared<engine::AnimController>();
    // The idle state has no length and no tracks, so it puts nothing back. What the marker looks
    // like at rest comes from the template, which sets the glow's alpha to 0.
    c->Add(State("StageBonusIdle", 0));
    auto on = State("StageBonusOn", 1.0f);
    on.loop = true;
    // The first and last keys are equal (alpha 0.3, and scale 1 in the next track), so the loop
    // restarts without a jump.
    on.tracks.push_back(
        Keys("Image_Glow", AnimProperty::ImageAlpha, {{0, 0.3f}, {0.5f, 1}, {1, 0.3f}}));
    on.tracks.push_back(Keys("", AnimProperty::Scale, {{0, 1}, {0.5f, 1.12f}, {1, 1}}));
    c->Add(on);
    c->defaultState = "StageBonusIdle";
    return std::shared_ptr<const engine::AnimController>(c);
  }();
  return clip;
}

// The treasure box: it shakes, opens with the coins bursting out ("GetCoin" at 0.6 s) and
// settles ("AnimationEnd" at 2 s).
std::shared_ptr<const engine::AnimController> BoxClip() {
  static auto clip = [] {
    auto c = std::make_shared<engine::AnimController>();
    c->Add(State("BonusStackIdle", 0));
    auto open = State("BonusStackOpen", 2.0f);
    // The shake ends back at 0 degrees at 0.5 s, before the box opens, so the open box and the
    // coins, which are children and turn with it, stand upright.
    open.tracks.push_back(Keys("", AnimProperty::Rotation,
                               {{0, 0}, {0.1f, 8}, {0.2f, -8}, {0.3f, 8}, {0.4f, -8}, {0.5f, 0}}));
    open.tracks.push_back(
        Keys("", AnimProperty::Scale, {{0, 1}, {0.5f, 0.9f}, {0.6f, 1.15f}, {0.8f, 1}}));
    // Only the closed picture is switched off, not its node: Image_Open and Effect_Coin are
    // children of the box and would vanish with it. The next track shows the open picture at the
    // same 0.6 s, so there is no moment with both or neither.
    open.tracks.push_back(Keys("", AnimProperty::ImageEnabled, {{0, 1}, {0.6f, 0}}));
    open.tracks.push_back(Keys("Image_Open", AnimProperty::Active, {{0, 0}, {0.6f, 1}}));
    // The coins grow and rise from the moment of opening. These tracks only scale and move
    // Effect_Coin; they do not activate it, and the template starts it inactive.
    open.tracks.push_back(
        Keys("Effect_Coin", AnimProperty::Scale, {{0.6f, 0.3f}, {1.0f, 1.2f}, {2.0f, 1}}));
    open.tracks.push_back(
        Keys("Effect_Coin", AnimProperty::PositionY, {{0.6f, 0}, {1.0f, 90}, {2.0f, 80}}));
    // Fires together with the swap of the pictures at 0.6 s. If the opening is retimed, this event
    // and the keys at 0.6 s have to move together.
    open.events.push_back(AnimEvent{0.6f, "GetCoin"});
    // Lies exactly on the state's length of 2 s, so a shorter state needs an earlier event.
    open.events.push_back(AnimEvent{2.0f, "AnimationEnd"});
    c->Add(open);
    c->defaultState = "BonusStackIdle";
    return std::shared_ptr<const engine::AnimController>(c);
  }();
  return clip;
}

// --- pieces ---------------------------------------------------------------------------------

// A label that shows a term of the localization (its English text until it is shown).
Node* Term(Node* label, const char* term) {
  // Accepts null and returns the label it was given, so it can be wrapped around AddLabel or Find
  // without a check in between.
  if (label) label->AddComponent<app::TermText>()->term = term;
  return label;
}

Node* AddButton(Node& parent, const std::string& name, const std::string& label, Vec2 at, Vec2 size,
                Color color, float fontSize = 32) {
  Node* n = AddPanel(parent, name, at, size, color, engine::ImageShape::RoundedRect);
  n->GetComponent<engine::Image>()->cornerRadius = 18;
  // An empty label makes no "Text" child at all. Callers that need two lines, or a label off the
  // centre, pass "" and add their own.
  if (!label.empty()) AddLabel(*n, "Text", label, {0, 0}, fontSize);
  n->AddComponent<engine::Button>();
  n->AddComponent<audio::ButtonClickSound>();
  return n;
}

Node* AddButton(Node& parent, const std::string& name, const char* term, const std::string& label,
                Vec2 at, Vec2 size, Color color, float fontSize = 32) {
  Node* n = AddButton(parent, name, label, at, size, color, fontSize);
  // The label has to be non-empty for the term to take hold, since the term is attached to the
  // "Text" child that the other overload makes.
  Term(n->Find("Text"), term);
  return n;
}

Node* AddPicture(Node& parent, const std::string& name, const char* sprite, Vec2 at, float size) {
  Node* n = AddPanel(parent, name, at, {size, size}, Color{1, 1, 1, 1});
  // The panel's white tint leaves the painted colours as they are.
  n->GetComponent<engine::Image>()->sprite = app::SpritePool::Get(sprite);
  return n;
}

// A popup's root: it takes the touches meant for the screen below; its panel.
Node* AddRootPanel(Node& root, Vec2 size, const char* term, const char* title, float titleY) {
  // Returns the panel, and the callers place their parts relative to its centre. In the stage
  // bonus popup, 1080 high, a titleY of 480 is 60 below the top edge at 540.
  root.AddComponent<engine::InputBlocker>();
  AddPopupAnimator(root);
  Node* panel = AddFrame(root, "Panel", {0, 0}, size);
  Term(AddLabel(*panel, "Text_Title", title, {0, titleY}, 50, kGold), term);
  return panel;
}

// --- the stage bonus track ------------------------------------------------------------------

constexpr float kMarkerX = -215;

void AddRewardArea(Node& ticket, const char* name, float x, Color back) {
  // The area covers y from -190 to -10, so a ticket hangs below its own origin. With a width of
  // 190, the columns at x = -15 and x = 185 cover -110 to 80 and 90 to 280, leaving a gap of 10.
  Node* area = AddPanel(ticket, name, {x, -100}, {190, 180}, back, engine::ImageShape::RoundedRect);
  area->GetComponent<engine::Image>()->cornerRadius = 20;
  AddPicture(*area, "Image_Prize", app::SpritePool::COIN, {0, 25}, 70);
  AddLabel(*area, "Text_Count", "", {0, -22}, 30);
  // The claim button and the check mark share one place and both start hidden. Code that shows one
  // has to keep the other hidden, or they overlap.
  Node* claim = AddButton(*area, "Button_Claim", "StageBonus_Claim", "CLAIM", {0, -62}, {150, 46},
                          kGreen, 26);
  claim->SetActive(false);
  Node* check = AddPicture(*area, "Image_Check", kCheckSprite, {0, -62}, 46);
  check->SetActive(false);
}

std::unique_ptr<Node> MakeStageBonus() {
  auto root = std::make_unique<Node>("StageBonusPopup");
  Node* panel = AddRootPanel(*root, {640, 1080}, "StageBonus_Title", "STAGE BONUS", 480);
  AddButton(*panel, "Button_Close", "X", {255, 480}, {80, 80}, kGrey, 40);
  Node* prize = panel->CreateChild("Area_Prize");
  prize->SetLocalPosition(0, -40);
  Node* viewport = prize->CreateChild("Viewport");
  auto* scroll = viewport->AddComponent<engine::ScrollView>();
  scroll->viewportSize = {600, profile::StageBonusPopup::VIEW_HEIGHT};
  // Starts at the height of a single ticket, as the template holds just one; a longer list needs a
  // larger content size before it can scroll to its end.
  scroll->contentSize = {600, profile::StageBonusPopup::TICKET_HEIGHT};
  // The viewport is centred on its node, so half its height is its top edge. Resting there, the
  // content's origin meets that edge and the header and tickets, placed at negative y, hang down
  // from it.
  scroll->contentRest = {0, profile::StageBonusPopup::VIEW_HEIGHT / 2};
  // Cuts off tickets scrolled out of view. Its size has to stay equal to the scroll view's, or
  // tickets would show outside the list or be cut too early.
  viewport->AddComponent<engine::RectMask>()->size = {600, profile::StageBonusPopup::VIEW_HEIGHT};
  AddPanel(*viewport, "Image_Track", {kMarkerX, 0}, {12, profile::StageBonusPopup::VIEW_HEIGHT},
           Color{0.25f, 0.27f, 0.38f, 1});
  // The unlocked bars hang from the viewport's top.
  const std::pair<const char*, std::pair<float, Color>> bars[] = {
      {"Image_Unlock_1", {12, kGold}}, {"Image_Unlock_2", {30, Color{1, 0.82f, 0.25f, 0.25f}}}};
  for (const auto& [name, look] : bars) {
    // Starts with height 0, so nothing shows until a height is set. The pivot at the top edge
    // makes the bar grow downward only; a centred one would push half of it above the viewport.
    // The first bar is as wide as the track (12), the second a fainter band of 30 around it.
    Node* bar = AddPanel(*viewport, name, {kMarkerX, profile::StageBonusPopup::VIEW_HEIGHT / 2},
                         {look.first, 0}, look.second);
    bar->GetComponent<engine::Image>()->pivot = {0.5f, 1};
  }
  Node* content = viewport->CreateChild("Content");
  // Child 0: the header.
  Node* header = content->CreateChild("Header");
  // The headings stand at x = -15 and x = 185, the same as the reward areas of the ticket below,
  // so a column is moved in both places.
  Term(AddLabel(*header, "Text_Normal", "NORMAL", {-15, -95}, 28, Color{0.8f, 0.85f, 1, 1}),
       "StageBonus_Normal");
  Term(AddLabel(*header, "Text_Premium", "PREMIUM", {185, -95}, 28, kGold), "StageBonus_Premium");
  Term(AddLabel(*header, "Text_Hint", "Every tenth stage", {-15, -40}, 24,
                Color{0.7f, 0.75f, 0.9f, 1}),
       "StageBonus_Hint");
  // Child 1: the ticket template.
  Node* ticket = content->CreateChild("Ticket");
  Node* marker =
      AddPicture(*ticket, "Image_Stage", app::SpritePool::STAGE_OFF, {kMarkerX, -100}, 96);
  Node* glow = AddPicture(*marker, "Image_Glow", app::SpritePool::STAGE_NOW, {0, 0}, 96);
  // Invisible until the marker's pulse animates the alpha; the idle state would not hide it.
  glow->GetComponent<engine::Image>()->color.a = 0;
  AddLabel(*marker, "Text_Stage", "", {0, 4}, 36);
  // Sits on the marker rather than on the ticket, because the clip's empty target has to scale the
  // marker alone and its "Image_Glow" is the marker's direct child.
  marker->AddComponent<engine::Animator>(MarkerClip())->useUnscaledTime = true;
  AddRewardArea(*ticket, "Area_Normal", -15, kDark);
  AddRewardArea(*ticket, "Area_Premium", 185, Color{0.3f, 0.2f, 0.05f, 1});
  auto* popup = root->AddComponent<profile::StageBonusPopup>();
  popup->StageOn = app::SpritePool::STAGE_BONUS;
  popup->IsStackable = true;  // the reward display opens over it
  return root;
}

// --- the bonus stack ------------------------------------------------------------------------

std::unique_ptr<Node> MakeBonusStack() {
  auto root = std::make_unique<Node>("BonusStackPopup");
  Node* panel = AddRootPanel(*root, {600, 780}, "BonusStack_Title", "BONUS STACK", 320);
  Term(AddLabel(*panel, "Text_Hint", "15 stars open the box: 60 coins", {0, 250}, 26,
                Color{0.75f, 0.8f, 1, 1}),
       "BonusStack_Hint");
  Node* box = AddPicture(*panel, "Image_Box", app::SpritePool::BOX_CLOSE, {0, 80}, 220);
  // Child 0: the coins bursting out, shown when the box opens.
  Node* burst = box->CreateChild("Effect_Coin");
  // Five coins in a row 40 apart, every second one raised: coin 1 at (-80, 0), coin 2 at (-40,
  // 30), coin 5 at (80, 0).
  for (int i = 0; i < 5; ++i)
    AddPicture(*burst, "Coin" + std::to_string(i + 1), app::SpritePool::COIN,
               {-80.0f + 40.0f * float(i), 30.0f * float(i % 2)}, 50);
  burst->SetActive(false);
  AddPicture(*box, "Image_Open", app::SpritePool::BOX_OPEN, {0, 0}, 220)->SetActive(false);
  box->AddComponent<engine::Animator>(BoxClip())->useUnscaledTime = true;
  box->AddComponent<profile::BonusStackAnimation>();
  AddLabel(*panel, "Text_PrizeCount", "", {0, -80}, 40);
  Node* normal = AddButton(*panel, "Button_Normal", "", {-135, -190}, {240, 100}, kBlue);
  Term(AddLabel(*normal, "Text_Title", "OPEN", {0, 18}, 30), "BonusStack_Open");
  Term(AddLabel(*normal, "Text_Normal", "60 each", {0, -20}, 24, Color{0.85f, 0.9f, 1, 1}),
       "BonusStack_Each");
  Node* ads = AddButton(*panel, "Button_Ads", "", {135, -190}, {240, 100}, kOrange);
  Term(AddLabel(*ads, "Text_Title", "VIDEO", {0, 18}, 30), "BonusStack_Video");
  Term(AddLabel(*ads, "Text_Double", "x2 coins", {0, -20}, 24), "BonusStack_Double");
  // Larger than the button by 16 each way, so a border of 8 shows around it; translucent, as it
  // also lies over the labels.
  AddPanel(*ads, "Image_Glow", {0, 0}, {256, 116}, Color{1, 0.95f, 0.4f, 0.3f},
           engine::ImageShape::RoundedRect);
  AddButton(*panel, "Button_Close", "Popup_Close", "CLOSE", {0, -310}, {220, 80}, kGrey);
  auto* popup = root->AddComponent<profile::BonusStackPopup>();
  popup->IsStackable = true;
  return root;
}

// --- the store ------------------------------------------------------------------------------

// A button of a free reward with its cool-down label.
Node* AddFreeButton(Node& parent, const std::string& name, const char* term,
                    const std::string& label, Vec2 at, Vec2 size, int rewardType) {
  // Made without a label so that the text can sit at y = 10 and leave room for the time below it.
  // The child is still named "Text", as on other buttons.
  Node* b = AddButton(parent, name, "", at, size, kOrange);
  Term(AddLabel(*b, "Text", label, {0, 10}, 28), term);
  AddLabel(*b, "Text_Time", "", {0, -22}, 22, Color{1, 0.95f, 0.8f, 1});
  // The number says which reward the button stands for: the store's rows pass 0 to 3 for skills 1
  // to 4, and the coin buttons of the store and of the free-coin offer both pass RewardType::Coin.
  b->AddComponent<profile::RewardTimeScript>()->rewardType = rewardType;
  return b;
}

Node* AddTab(Node& panel, const char* name, const char* term, const char* label, float x) {
  Node* tab = AddButton(panel, name, term, label, {x, 375}, {270, 76}, kDark);
  Node* mark = AddPanel(*tab, "Image_Selected", {0, -32}, {230, 8}, kGold);
  // Both tabs start unmarked, although the items area is the one visible at first; the mark has to
  // be set when a tab is chosen.
  mark->SetActive(false);
  return tab;
}

std::unique_ptr<Node> MakeStore() {
  auto root = std::make_unique<Node>("StorePopup");
  Node* panel = AddRootPanel(*root, {640, 1000}, "Store_Title", "STORE", 450);
  AddTab(*panel, "Button_Items", "Store_Items", "ITEMS", -145);
  AddTab(*panel, "Button_Purchase", "Store_Coins", "COINS", 145);
  Node* items = panel->CreateChild("Area_Items");
  for (int n = 1; n <= 4; ++n) {
    // Rows are 140 apart and 124 high, which leaves gaps of 16: skill 1 at y = 260, then 120, -20
    // and -160.
    Node* row = AddPanel(*items, "Item_" + std::to_string(n), {0, 260 - 140.0f * float(n - 1)},
                         {600, 124}, kDark, engine::ImageShape::RoundedRect);
    const char* sprites[4] = {app::SpritePool::SKILL1, app::SpritePool::SKILL2,
                              app::SpritePool::SKILL3, app::SpritePool::SKILL4};
    Node* icon = AddPicture(*row, "Image_Skill", sprites[n - 1], {-240, 0}, 80);
    AddLabel(*icon, "Text_Glyph", kSkillGlyphs[n - 1], {0, 0}, 22);
    WithTerm(AddLabel(*row, "Text_Name", "SKILL " + std::to_string(n), {-120, 0}, 28),
             "Store_Skill", {std::to_string(n)});
    Node* coin = AddButton(*row, "Button_Coin", "", {50, 0}, {170, 84}, kBlue);
    AddPicture(*coin, "Image_Coin", app::SpritePool::COIN, {-45, 0}, 40);
    // Takes the price from the store's own constant, so the label follows a change of it.
    AddLabel(*coin, "Text_Price", std::to_string(profile::StoreScript::SKILL_PRICE), {20, 0}, 32);
    AddFreeButton(*row, "Button_Ads", "Store_Free", "FREE", {210, 0}, {150, 84}, n - 1);
  }
  Node* coins = panel->CreateChild("Area_Coin");
  AddPicture(*coins, "Image_CoinSet", app::SpritePool::COINSET, {0, 170}, 180);
  Term(AddLabel(*coins, "Text_Offer", "30 FREE COINS", {0, 30}, 40, kGold), "Store_FreeCoins");
  AddFreeButton(*coins, "Button_FreeCoin", "Store_WatchVideo", "WATCH A VIDEO", {0, -90},
                {340, 100}, static_cast<int>(profile::RewardTimeScript::RewardType::Coin));
  // The two areas fill the same part of the panel, so only one may be active at a time; the items
  // are shown first.
  coins->SetActive(false);
  AddButton(*panel, "Button_Close", "Popup_Close", "CLOSE", {0, -420}, {220, 80}, kGrey);
  // Its own dim, over its panel, for when a popup stands above it.
  Node* black = AddPanel(*root, "Image_Black", {0, 0}, kScreenCover, Color{0, 0, 0, 0});
  // The dim starts both switched off and with alpha 0, so showing it takes enabling the image as
  // well as raising its alpha.
  black->GetComponent<engine::Image>()->SetEnabled(false);
  root->AddComponent<profile::StoreScript>();
  auto* store = root->AddComponent<app::StorePopup>();
  store->IsStackable = true;  // the reward display opens over it
  store->IsPauseGame = true;  // opened in a stage, the balls wait
  return root;
}

std::unique_ptr<Node> MakeFreeCoin() {
  auto root = std::make_unique<Node>("FreeCoinPopup");
  Node* panel = AddRootPanel(*root, {560, 560}, "FreeCoin_Title", "FREE COINS", 210);
  AddPicture(*panel, "Image_CoinSet", app::SpritePool::COINSET, {0, 80}, 150);
  Term(AddLabel(*panel, "Text_Offer", "30 coins for a video", {0, -20}, 32), "FreeCoin_Offer");
  AddFreeButton(*panel, "Button_Ads", "Store_WatchVideo", "WATCH A VIDEO", {0, -110}, {340, 100},
                static_cast<int>(profile::RewardTimeScript::RewardType::Coin));
  AddButton(*panel, "Button_Close", "Popup_NoThanks", "NO THANKS", {0, -220}, {240, 70}, kGrey, 28);
  auto* popup = root->AddComponent<profile::FreeCoinPopup>();
  popup->IsStackable = true;
  popup->IsPauseGame = true;
  return root;
}

}  // namespace

void RegisterBonusTemplates() {
  static std::once_flag once;
  // Later calls do nothing, and a caller on another thread waits until the first has finished, so
  // nobody goes on with half the tables filled.
  std::call_once(once, [] {
    RegisterSprites();
    using app::TemplatePool;
    // Only the builder is stored here. Each run of it makes a new, detached tree that the caller
    // owns.
    TemplatePool::Register(TemplatePool::POPUP_STAGE_BONUS, MakeStageBonus);
    TemplatePool::Register(TemplatePool::POPUP_BONUS_STACK, MakeBonusStack);
    TemplatePool::Register(TemplatePool::POPUP_STORE, MakeStore);
    TemplatePool::Register(TemplatePool::POPUP_FREE_COIN, MakeFreeCoin);
  });
}

void AddRewardButtons(Node& top, Node& coinLabel) {
  coinLabel.AddComponent<profile::MenuCoinScript>();
  // The three buttons cover x from -10 to 110, 120 to 240 and 250 to 360, with gaps of 10;
  // widening one means moving its neighbours.
  Node* store =
      AddButton(top, "Button_Store", "Menu_Store", "STORE", {50, -55}, {120, 52}, kGreen, 26);
  store->GetComponent<engine::Button>()->Bind(
      "CallStorePopup", [] { app::MenuScript::CallStorePopup(app::MenuScript::STORE_TAB_ITEMS); });
  Node* track = AddButton(top, "Button_StageBonus", "Menu_StageBonus", "BONUS", {180, -55},
                          {120, 52}, Color{0.65f, 0.3f, 0.9f, 1}, 26);
  track->GetComponent<engine::Button>()->Bind("CallStageBonusPopup",
                                              [] { app::MenuScript::CallStageBonusPopup(); });
  // No click callback is bound here, unlike on the other two buttons; BonusStackScript on the same
  // node is its behaviour.
  Node* stack = AddButton(top, "Button_StackCounter", "", {305, -55}, {110, 52}, kOrange, 26);
  // Extends 8 beyond the button at the sides and 7 above and below. It is added before the count
  // so that the number is drawn over it.
  AddPanel(*stack, "Image_Highlight", {0, 0}, {126, 66}, Color{1, 0.9f, 0.3f, 0.35f},
           engine::ImageShape::RoundedRect)
      ->SetActive(false);
  AddLabel(*stack, "Text_Count", "", {0, 0}, 24);
  stack->AddComponent<profile::BonusStackScript>();
}

}  // namespace content
