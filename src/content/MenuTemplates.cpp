// Templates of the application frame and the menu: the overlay of the scene fader (cover,
// flash, busy and network indicators, message), the popup layer, the stage button with its
// stars, lock and prize box, and the event button.
#include "content/MenuTemplates.h"

#include <memory>
#include <mutex>
#include <string>

#include "app/Indicator.h"
#include "app/MenuScript.h"
#include "app/SpritePool.h"
#include "app/TemplatePool.h"
#include "audio/ButtonClickSound.h"
#include "content/MenuSprites.h"
#include "content/NodeKit.h"
#include "content/Palette.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "menu/MenuScript.h"
#include "menu/stages/EventScript.h"
#include "ui/effects/AnimationControl.h"

namespace content {
namespace {

using app::MenuScript;
using app::TemplatePool;
using engine::AnimProperty;
using engine::Color;
using engine::Node;
using engine::Vec2;

// Larger than any window's letterbox: a cover hides the whole screen.
constexpr Vec2 kScreenCover{2400, 3000};

// A cover that follows the camera is not needed: the logical screen never moves.
Node* AddCover(Node& parent, const char* name, Color color) {
  // Centred on the parent, so it reaches 1200 to either side and 1500 up and down.
  Node* n = AddPanel(parent, name, {0, 0}, kScreenCover, color);
  return n;
}

// --- the fader's overlay ------------------------------------------------------------------

std::shared_ptr<const engine::AnimController> SpinClip() {
  static auto clip = [] {
    auto c = std::make_shared<engine::AnimController>();
    engine::AnimState spin;
    spin.name = "Spin";
    spin.duration = 1;
    spin.loop = true;
    // The empty target is the animator's own node. A full turn ends at the angle it began with, so
    // the loop shows no jump.
    spin.tracks.push_back(engine::AnimTrack{"", AnimProperty::Rotation, {{0, 0}, {1, -360}}});
    c->Add(spin);
    c->defaultState = "Spin";
    return std::shared_ptr<const engine::AnimController>(c);
  }();
  return clip;
}

// The dots stay fixed relative to the spinner node, and the clip turns that node as a whole. All
// measures scale with size: at 120 the dots are 19.2 wide on a circle of radius 48.
Node* AddSpinner(Node& parent, const char* name, Vec2 at, float size) {
  Node* spinner = parent.CreateChild(name);
  spinner->SetLocalPosition(at.x, at.y);
  // Eight dots stand 45 degrees apart, their alpha rising from 0.3 to about 0.91. The brightest
  // thus sits next to the faintest, which makes the turning visible.
  for (int i = 0; i < 8; ++i) {
    const float a = 6.2831853f * float(i) / 8;
    Node* dot = AddPanel(*spinner, "Dot", {std::cos(a) * size * 0.4f, std::sin(a) * size * 0.4f},
                         {size * 0.16f, size * 0.16f}, Color{1, 1, 1, 0.3f + 0.7f * float(i) / 8},
                         engine::ImageShape::Circle);
    (void)dot;
  }
  auto* animator = spinner->AddComponent<engine::Animator>(SpinClip());
  // Real time keeps the spinner turning while the game's time is slowed or stopped.
  animator->useUnscaledTime = true;
  return spinner;
}

// The white cover, the message and the fade begin at alpha 0, so they are present but unseen until
// something raises their colour. The Indicator component goes on last, when the whole tree below
// the root exists.
std::unique_ptr<Node> MakeIndicator() {
  auto root = std::make_unique<Node>("Indicator");
  Node* canvas = root->CreateChild("Canvas");
  AddCover(*canvas, "Image_White", Color{1, 1, 1, 0});
  Node* busy = canvas->CreateChild("Indicator");
  AddCover(*busy, "Image_Black", Color{0, 0, 0, app::Indicator::kBusyDim});
  // Input is blocked by the busy node itself, so the block comes and goes with the dimming and the
  // spinner when that node is switched.
  busy->AddComponent<engine::InputBlocker>();
  AddSpinner(*busy, "Spinner", {0, 0}, 120);
  Node* network = canvas->CreateChild("NetworkIndicator");
  AddSpinner(*network, "Spinner", {300, 580}, 60);
  // This branch has a spinner but neither cover nor blocker, so showing it leaves the screen
  // usable.
  network->SetActive(false);
  Node* message = AddLabel(*canvas, "Text_Message", "", {0, 0}, 40, Color{1, 1, 1, 0});
  message->GetComponent<engine::Text>()->outlineWidth = 3;
  Node* fade = AddCover(*canvas, "Fade", Color{0, 0, 0, 0});
  fade->AddComponent<engine::InputBlocker>();  // nothing is pressed while the scene changes
  fade->SetActive(false);
  root->AddComponent<app::Indicator>();
  return root;
}

// --- the popup layer -------------------------------------------------------------------------

std::unique_ptr<Node> MakePopupCanvas() {
  return std::make_unique<Node>("Canvas_Popup");
}

// --- the stage button -----------------------------------------------------------------------

std::shared_ptr<const engine::AnimController> PrizeClip() {
  // "UIGiftReady" is the default and has no tracks, and nothing in the clip leads out of it, so a
  // jump has to be started from outside. "UIGiftJump" plays once and returns there by its next
  // state.
  static auto clip = [] {
    auto c = std::make_shared<engine::AnimController>();
    engine::AnimState ready;
    ready.name = "UIGiftReady";
    c->Add(ready);
    engine::AnimState jump;
    jump.name = "UIGiftJump";
    jump.duration = 1.2f;
    jump.next = "UIGiftReady";
    // Two hops, 20 units and then 10, end at 0.54 s; the equal keys up to 1.2 s are a pause before
    // the state ends. The keys are absolute heights: -85 repeats kFaceY of MakeStageButton, and
    // both must change together.
    jump.tracks.push_back(engine::AnimTrack{
        "",
        AnimProperty::PositionY,
        {{0, -85}, {0.15f, -65}, {0.3f, -85}, {0.42f, -75}, {0.54f, -85}, {1.2f, -85}}});
    jump.tracks.push_back(engine::AnimTrack{
        "", AnimProperty::Rotation, {{0, 0}, {0.1f, 8}, {0.2f, -8}, {0.3f, 0}, {1.2f, 0}}});
    c->Add(jump);
    // A resting pose: it puts height and angle back to their start values, which helps when a jump
    // is cut off halfway.
    engine::AnimState still;
    still.name = "Default";
    still.tracks.push_back(engine::AnimTrack{"", AnimProperty::PositionY, {{0, -85}}});
    still.tracks.push_back(engine::AnimTrack{"", AnimProperty::Rotation, {{0, 0}}});
    c->Add(still);
    c->defaultState = "UIGiftReady";
    return std::shared_ptr<const engine::AnimController>(c);
  }();
  return clip;
}

// The face, label, star row, lock and prize box are siblings below the root, so each can be
// switched or moved without affecting the others. The last three start hidden, leaving a plain
// button with an empty label.
std::unique_ptr<Node> MakeStageButton() {
  // The node sits at its grid position; what it shows hangs below it, so that the first
  // row starts at the top of the grid.
  constexpr float kFaceY = -85;
  auto root = std::make_unique<Node>("StageButton");
  Node* face = AddPanel(*root, "Image_Button", {0, kFaceY}, {120, 120}, Color{1, 1, 1, 1});
  face->GetComponent<engine::Image>()->sprite = app::SpritePool::Get(app::SpritePool::STAGE_0);
  face->AddComponent<engine::Button>();
  face->AddComponent<audio::ButtonClickSound>();
  AddLabel(*root, "Text_Stage", "", {0, kFaceY + 8}, 46);
  // No sprite is set here, unlike for the lock and the prize box, so one must be assigned before
  // the node is shown. It covers -144 to -106, just inside the face's lower edge at -145.
  Node* clear = AddPanel(*root, "Image_Clear", {0, kFaceY - 40}, {104, 38}, Color{1, 1, 1, 1});
  clear->SetActive(false);
  Node* lock = AddPanel(*root, "Image_Lock", {0, kFaceY}, {54, 54}, Color{1, 1, 1, 1});
  // The lock is not a field of the sprite pool, so its name is used directly instead of going
  // through SpritePool::Get.
  lock->GetComponent<engine::Image>()->sprite = kLockSprite;
  lock->SetActive(false);
  Node* prize = AddPanel(*root, "Image_Prize", {0, kFaceY}, {76, 76}, Color{1, 1, 1, 1});
  prize->GetComponent<engine::Image>()->sprite = app::SpritePool::Get(app::SpritePool::BOX_CLOSE);
  // The animator sits on the prize node, so the clip's empty targets move the box alone and its
  // heights count from the button's root.
  prize->AddComponent<engine::Animator>(PrizeClip());
  prize->AddComponent<ui::AnimationControl>();
  prize->SetActive(false);
  return root;
}

// Centred on its own position, without the stage button's downward offset. The icon and label are
// children of the face here, so they follow it when it moves, scales or is hidden.
std::unique_ptr<Node> MakeEventButton() {
  auto root = std::make_unique<Node>("EventButton");
  Node* face = AddPanel(*root, "Image_Button", {0, 0}, {150, 84}, Color{1, 1, 1, 1});
  face->GetComponent<engine::Image>()->sprite = app::SpritePool::Get(app::SpritePool::STAGE_BONUS);
  face->AddComponent<engine::Button>();
  face->AddComponent<audio::ButtonClickSound>();
  AddPanel(*face, "Image_Event", {-42, 0}, {56, 56}, Color{1, 1, 1, 1});
  AddLabel(*face, "Text_Stage", "", {28, 0}, 36);
  root->AddComponent<menu::EventScript>();
  return root;
}

}  // namespace

// Finds the popup by trying each enum value from 0 to LastChance. The values must be contiguous
// with LastChance the highest, since a value added after it would not be found. The field must not
// be null.
MenuScript::Popup PopupOf(const char* field) {
  using P = MenuScript::Popup;
  for (int i = 0; i <= static_cast<int>(P::LastChance); ++i) {
    auto p = static_cast<P>(i);
    // Wrapping one side in std::string compares the characters; two bare char pointers would
    // compare addresses. If two popups share a template name, the lower value wins.
    if (std::string(menu::MenuScript::TemplateOf(p)) == field) return p;
  }
  // A name that matches no popup gives Option instead of an error, so a misspelt field shows up as
  // the wrong popup.
  return P::Option;
}

void RegisterMenuTemplates() {
  static std::once_flag once;
  // Later calls do nothing, and a thread arriving during the first call waits until the
  // registration is finished.
  std::call_once(once, [] {
    RegisterMenuSprites();
    app::SingletonTemplates::Register(app::Indicator::kClassName, MakeIndicator);
    // A popup layer registered earlier is kept; the templates below are registered without such a
    // check.
    if (!TemplatePool::Known(TemplatePool::POPUP_CANVAS))
      TemplatePool::Register(TemplatePool::POPUP_CANVAS, MakePopupCanvas);
    TemplatePool::Register(TemplatePool::STAGE_BUTTON, MakeStageButton);
    TemplatePool::Register(kEventButton, MakeEventButton);
  });
}

}  // namespace content
