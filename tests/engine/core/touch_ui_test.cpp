// Touches on interface nodes: which button a touch presses (the topmost, not one hidden by a
// mask or under a blocker, none under a group switched off), and the scroll view as on a phone: a
// press that moves becomes a drag that no longer clicks, a release glides on and slows down, the
// wheel pushes, and the content never leaves its range.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60;

Button* AddButton(Node& parent, const char* name, Vec2 at, int& clicks) {
  Node* n = parent.CreateChild(name);
  n->SetLocalPosition(at.x, at.y);
  auto* b = n->AddComponent<Button>();
  b->size = {100, 100};
  b->AddClick([&clicks] { ++clicks; });
  return b;
}

// The input of a frame with the touch at a scene point (the camera maps it to the screen).
InputFrame TouchAt(const World& w, Vec2 scene, bool down, bool held, bool up) {
  InputFrame in;
  in.touchPosition = w.GetCamera().SceneToScreen(scene);
  in.touchDown = down;
  in.touchHeld = held;
  in.touchUp = up;
  return in;
}

void Tap(World& w, Vec2 scene) {
  w.RunFrame(kFrame, TouchAt(w, scene, true, true, false));
  w.RunFrame(kFrame, TouchAt(w, scene, false, false, true));
}

TEST(TouchTargetTest, MasksHideAndBlockersCoverWhatIsBelowThem) {
  World w;
  int inside = 0, outside = 0, persistent = 0, below = 0;
  Node* list = w.SceneRoot().CreateChild("List");
  list->AddComponent<RectMask>()->size = {400, 400};
  AddButton(*list, "Inside", {0, 0}, inside);
  AddButton(*list, "Outside", {0, 300}, outside);  // scrolled out of the mask's rectangle
  Tap(w, {0, 0});
  Tap(w, {0, 300});
  EXPECT_EQ(inside, 1);
  EXPECT_EQ(outside, 0) << "a button the mask hides cannot be pressed";

  // The persistent root is drawn over the scene, so its buttons are found first.
  AddButton(w.SceneRoot(), "Below", {-250, -400}, below);
  AddButton(w.PersistentRoot(), "Over", {-250, -400}, persistent);
  Tap(w, {-250, -400});
  EXPECT_EQ(persistent, 1);
  EXPECT_EQ(below, 0);

  // A blocker over the scene takes the touches, and CoveredAt says so.
  Node* cover = w.PersistentRoot().CreateChild("Cover");
  cover->AddComponent<InputBlocker>();
  Tap(w, {0, 0});
  EXPECT_EQ(inside, 1) << "nothing below the blocker is pressed";
  EXPECT_TRUE(w.CoveredAt(*list, {0, 0}));
  cover->SetActive(false);
  EXPECT_FALSE(w.CoveredAt(*list, {0, 0}));
  Tap(w, {0, 0});
  EXPECT_EQ(inside, 2);
}

// A group switched off (a popup on its way out) keeps its buttons from acting however they
// are pressed (a touch, a key, code), and still takes the touch: the button below it is not
// pressed through it. Switched on again, they act.
TEST(TouchTargetTest, AGroupSwitchedOffKeepsItsButtonsFromActing) {
  World w;
  w.GetCamera().screenSize = {720, 1280};
  int under = 0, closing = 0, nested = 0;
  AddButton(w.SceneRoot(), "Under", {0, 0}, under);
  Node* popup = w.SceneRoot().CreateChild("Popup");
  auto* group = popup->AddComponent<CanvasGroup>();
  Button* close = AddButton(*popup, "Close", {0, 0}, closing);
  Node* area = popup->CreateChild("Area");
  Button* deep = AddButton(*area, "Deep", {0, 300}, nested);
  EXPECT_TRUE(close->Interactable());
  group->interactable = false;
  EXPECT_FALSE(close->Interactable());
  EXPECT_FALSE(deep->Interactable()) << "any group above it counts";
  EXPECT_TRUE(close->interactable) << "the button's own setting is left alone";
  Tap(w, {0, 0});
  Tap(w, {0, 300});
  close->Click();
  EXPECT_EQ(closing + nested, 0);
  EXPECT_EQ(under, 0) << "the touch is not passed to the button below";
  EXPECT_TRUE(w.Ext<KeyFocus>().Order().empty()) << "the focus skips them (and the covered one)";
  group->SetEnabled(false);  // a group switched off as a component no longer holds them
  EXPECT_TRUE(close->Interactable());
  group->SetEnabled(true);
  group->interactable = true;
  Tap(w, {0, 0});
  Tap(w, {0, 300});
  EXPECT_EQ(closing, 1);
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(under, 0);
}

class ScrollViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Node* view = w.SceneRoot().CreateChild("View");
    scroll = view->AddComponent<ScrollView>();
    scroll->viewportSize = {600, 1000};
    scroll->contentSize = {600, 5000};
    content = view->CreateChild("Content");
    AddButton(*content, "Button", {0, 0}, clicks);
  }
  void Frame(InputFrame in = {}) { w.RunFrame(kFrame, in); }
  // Presses at `from`, moves by `by` over `frames` frames and releases there.
  void Drag(Vec2 from, Vec2 by, int frames) {
    Frame(TouchAt(w, from, true, true, false));
    for (int i = 1; i <= frames; ++i)
      Frame(TouchAt(w, from + by * (float(i) / frames), false, true, false));
    Frame(TouchAt(w, from + by, false, false, true));
  }

  World w;
  ScrollView* scroll = nullptr;
  Node* content = nullptr;
  int clicks = 0;
};

TEST_F(ScrollViewTest, ATapClicksADragScrollsWithoutClicking) {
  Tap(w, {0, 0});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(scroll->ContentPosition().y, 0);

  // Six pixels is still a tap (a finger wobbles); it moves nothing.
  Drag({0, 0}, {0, 6}, 3);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(scroll->ContentPosition().y, 0);

  // A slow drag upward moves the content with the finger and does not click.
  Drag({0, 0}, {0, 40}, 40);
  EXPECT_EQ(clicks, 2);
  EXPECT_NEAR(scroll->ContentPosition().y, 40 - 12, 1.0f) << "it follows once past the threshold";
  EXPECT_NEAR(content->LocalPosition().y, scroll->ContentPosition().y, 1e-4f);
}

TEST_F(ScrollViewTest, AFlingGlidesOnSlowsDownAndStops) {
  Drag({0, -200}, {0, 300}, 6);  // 300 units in a tenth of a second
  const float released = scroll->ContentPosition().y;
  ASSERT_GT(scroll->Velocity().y, 1000);
  float last = released, lastSpeed = scroll->Velocity().y;
  for (int i = 0; i < 30; ++i) {
    Frame();
    EXPECT_GT(scroll->ContentPosition().y, last) << "it glides on after the release";
    EXPECT_LT(scroll->Velocity().y, lastSpeed) << "and slows down";
    last = scroll->ContentPosition().y;
    lastSpeed = scroll->Velocity().y;
  }
  for (int i = 0; i < 600 && scroll->Velocity().y != 0; ++i) Frame();
  EXPECT_EQ(scroll->Velocity().y, 0) << "it comes to rest";
  EXPECT_GT(scroll->ContentPosition().y, released + 300);
  EXPECT_LE(scroll->ContentPosition().y, 4000);

  // A press stops the glide where it is.
  Drag({0, -200}, {0, 300}, 6);
  Frame(TouchAt(w, {0, 0}, true, true, false));
  EXPECT_EQ(scroll->Velocity().y, 0);
}

TEST_F(ScrollViewTest, TheContentStaysInRangeAndTheWheelPushesIt) {
  // Dragged down at the top: nothing to show above the first row.
  Drag({0, 0}, {0, -300}, 10);
  EXPECT_EQ(scroll->ContentPosition().y, 0);
  scroll->SetContentPosition({0, 99999});
  EXPECT_EQ(scroll->ContentPosition().y, 4000) << "content height minus the viewport";
  Drag({0, -300}, {0, 400}, 4);
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_EQ(scroll->ContentPosition().y, 4000);
  EXPECT_EQ(scroll->Velocity().y, 0) << "meeting the end stops the glide";

  // Each notch toward the user glides about one step down the list.
  scroll->SetContentPosition({0, 1000});
  InputFrame wheel;
  wheel.touchPosition = w.GetCamera().SceneToScreen({0, 0});
  wheel.wheel = -2;
  Frame(wheel);
  for (int i = 0; i < 600 && scroll->Velocity().y != 0; ++i) Frame();
  EXPECT_NEAR(scroll->ContentPosition().y, 1000 + 2 * scroll->wheelStep, 15);
  // Away from the user goes back up; outside the viewport the wheel does nothing.
  wheel.wheel = 2;
  Frame(wheel);
  for (int i = 0; i < 600 && scroll->Velocity().y != 0; ++i) Frame();
  EXPECT_NEAR(scroll->ContentPosition().y, 1000, 20);
  const float here = scroll->ContentPosition().y;
  wheel.touchPosition = w.GetCamera().SceneToScreen({0, 600});
  Frame(wheel);
  Frame();
  EXPECT_EQ(scroll->ContentPosition().y, here);
}

}  // namespace
}  // namespace engine
