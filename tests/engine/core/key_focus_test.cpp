// The keyboard's focus: Tab goes through the buttons a touch could press now in reading
// order (skipping hidden, disabled, covered, masked and off-screen ones), Enter and Space tap
// the focused button as a finger would (down, then up on the next frame), and keys the focus
// does not use are left to the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60;

struct Pad {
  World w;
  std::vector<std::string> clicks;

  Button* Add(Node& parent, const std::string& name, Vec2 at) {
    Node* n = parent.CreateChild(name);
    n->SetLocalPosition(at.x, at.y);
    auto* b = n->AddComponent<Button>();
    b->size = {80, 60};
    b->AddClick([this, name] { clicks.push_back(name); });
    return b;
  }
  void Key(int code, bool shift = false) {
    InputFrame in;
    in.keyPressed = code;
    in.shiftHeld = shift;
    w.RunFrame(kFrame, in);
  }
  void Idle() { w.RunFrame(kFrame, InputFrame{}); }
  KeyFocus& Focus() { return w.Ext<KeyFocus>(); }
  std::string FocusedName() {
    Button* b = Focus().Focused();
    return b ? b->GetNode()->Name() : "none";
  }
  std::vector<std::string> OrderNames() {
    std::vector<std::string> names;
    for (Button* b : Focus().Order()) names.push_back(b->GetNode()->Name());
    return names;
  }
};

TEST(KeyFocusTest, TabGoesThroughWhatATouchCouldPressInReadingOrder) {
  Pad p;
  Node& s = p.w.SceneRoot();
  // Scene y is up: the top row is at y 400. Centres a few pixels apart are one row.
  p.Add(s, "TopRight", {200, 404});
  p.Add(s, "TopLeft", {-200, 396});
  p.Add(s, "Middle", {0, 0});
  p.Add(s, "BottomLeft", {-100, -400});
  p.Add(s, "BottomRight", {100, -400});
  p.Add(s, "Hidden", {0, 200})->GetNode()->SetActive(false);
  p.Add(s, "Disabled", {0, 250})->interactable = false;
  p.Add(s, "OffScreen", {0, 900});
  p.Add(s, "NoClick", {0, 100})->ClearClicks();  // takes touches, does nothing
  Button* under = p.Add(s, "Under", {0, -200});
  p.Add(s, "Over", {0, -200});  // drawn later, on top: the touch presses it
  Node* list = s.CreateChild("List");
  list->SetLocalPosition(0, -550);
  list->AddComponent<RectMask>()->size = {720, 100};
  p.Add(*list, "Shown", {0, 0});
  p.Add(*list, "ScrolledAway", {0, -200});
  (void)under;

  const std::vector<std::string> want = {"TopLeft",    "TopRight",    "Middle", "Over",
                                         "BottomLeft", "BottomRight", "Shown"};
  EXPECT_EQ(p.OrderNames(), want);

  EXPECT_EQ(p.FocusedName(), "none") << "the focus shows only after Tab";
  for (const std::string& name : want) {
    p.Key(keys::kTab);
    EXPECT_EQ(p.FocusedName(), name);
  }
  p.Key(keys::kTab);
  EXPECT_EQ(p.FocusedName(), "TopLeft") << "past the last it wraps round";
  p.Key(keys::kTab, true);
  EXPECT_EQ(p.FocusedName(), "Shown") << "Shift+Tab goes back";
  p.Key(keys::kTab, true);
  EXPECT_EQ(p.FocusedName(), "BottomRight");
  EXPECT_TRUE(p.clicks.empty()) << "moving the focus presses nothing";

  p.Focus().Clear();
  p.Key(keys::kTab, true);
  EXPECT_EQ(p.FocusedName(), "Shown") << "Shift+Tab from no focus goes to the last";
}

TEST(KeyFocusTest, EnterAndSpaceTapTheFocusedButtonAsAFingerWould) {
  Pad p;
  p.Add(p.w.SceneRoot(), "First", {0, 100});
  p.Add(p.w.SceneRoot(), "Second", {0, -100});
  p.Key(keys::kTab);
  p.Key(keys::kTab);
  ASSERT_EQ(p.FocusedName(), "Second");

  for (int key : {keys::kReturn, keys::kSpace, keys::kKeypadEnter}) {
    p.clicks.clear();
    p.Key(key);
    // The touch went down on the button's centre; the game does not see the key.
    EXPECT_TRUE(p.w.Input().touchDown);
    EXPECT_EQ(p.w.Input().keyPressed, 0);
    EXPECT_EQ(p.w.GetCamera().ScreenToScene(p.w.Input().touchPosition).y, -100);
    EXPECT_TRUE(p.clicks.empty()) << "a tap clicks when the touch goes up";
    p.Idle();
    EXPECT_TRUE(p.w.Input().touchUp);
    EXPECT_EQ(p.clicks, std::vector<std::string>{"Second"}) << key;
  }
  EXPECT_EQ(p.FocusedName(), "Second") << "the focus stays on a button still shown";
}

TEST(KeyFocusTest, KeysItDoesNotUseAreTheGames) {
  Pad p;
  Button* b = p.Add(p.w.SceneRoot(), "Only", {0, 0});

  p.Key(keys::kReturn);
  EXPECT_EQ(p.w.Input().keyPressed, keys::kReturn) << "no focus: Enter is the game's (firing)";
  EXPECT_FALSE(p.w.Input().touchDown);

  p.Key(keys::kTab);
  ASSERT_EQ(p.FocusedName(), "Only");
  EXPECT_EQ(p.w.Input().keyPressed, 0) << "Tab is the focus's";
  p.Key(keys::kLeft);
  EXPECT_EQ(p.w.Input().keyPressed, keys::kLeft);
  EXPECT_EQ(p.FocusedName(), "none") << "a turning key hides the focus";
  p.Key(keys::kSpace);
  EXPECT_EQ(p.w.Input().keyPressed, keys::kSpace);
  p.Idle();
  EXPECT_TRUE(p.clicks.empty());

  // A touch hides it too.
  p.Key(keys::kTab);
  InputFrame touch;
  touch.touchDown = touch.touchHeld = true;
  touch.touchPosition = {10, 10};
  p.w.RunFrame(kFrame, touch);
  EXPECT_EQ(p.FocusedName(), "none");
  p.Idle();

  // A focused button that stops taking presses takes no Enter; the key is the game's.
  p.Key(keys::kTab);
  b->interactable = false;
  p.Key(keys::kReturn);
  EXPECT_EQ(p.w.Input().keyPressed, keys::kReturn);
  p.Idle();
  EXPECT_TRUE(p.clicks.empty());
}

TEST(KeyFocusTest, APopupTakesTheFocusAndGivesItBackWhenItCloses) {
  Pad p;
  p.Add(p.w.SceneRoot(), "Options", {0, 500});
  p.Add(p.w.SceneRoot(), "Play", {0, -500});
  Node* popup = p.w.PersistentRoot().CreateChild("Popup");
  popup->AddComponent<InputBlocker>();  // covers the whole screen
  p.Add(*popup, "Yes", {-100, 0});
  p.Add(*popup, "No", {100, 0});
  popup->SetActive(false);

  p.Key(keys::kTab);
  ASSERT_EQ(p.FocusedName(), "Options");
  popup->SetActive(true);
  EXPECT_EQ(p.FocusedName(), "none") << "the button under the popup is not shown as focused";
  p.Key(keys::kReturn);
  p.Idle();
  EXPECT_TRUE(p.clicks.empty()) << "Enter never presses a button under a popup";

  EXPECT_EQ(p.OrderNames(), (std::vector<std::string>{"Yes", "No"}));
  p.Key(keys::kTab);
  p.Key(keys::kTab);
  EXPECT_EQ(p.FocusedName(), "No");
  p.Key(keys::kSpace);
  p.Idle();
  EXPECT_EQ(p.clicks, std::vector<std::string>{"No"});
  popup->SetActive(false);
  p.Idle();
  EXPECT_EQ(p.FocusedName(), "Options") << "back on the button the popup was opened from";
  p.Key(keys::kTab);
  EXPECT_EQ(p.FocusedName(), "Play");

  // A popup closed while its focus was still the opener's: the opener keeps it.
  popup->SetActive(true);
  EXPECT_EQ(p.FocusedName(), "none");
  popup->SetActive(false);
  EXPECT_EQ(p.FocusedName(), "Play");
}

// A list of 12 rows of two buttons (rows 100 apart) in a viewport that shows three rows, with a
// button above it and one below: Tab goes through every row, the list scrolling on as the
// focus reaches what it shows, and leaves it only at its end; Shift+Tab the same way back.
TEST(KeyFocusTest, TabScrollsAListOnToTheButtonsItDoesNotShowYet) {
  Pad p;
  Node& s = p.w.SceneRoot();
  p.Add(s, "Above", {0, 400});
  p.Add(s, "Below", {0, -400});
  Node* view = s.CreateChild("List");
  view->AddComponent<RectMask>()->size = {720, 300};
  Node* content = view->CreateChild("Content");
  std::vector<std::string> rows;
  for (int r = 0; r < 12; ++r)
    for (const char* side : {"L", "R"}) {
      const std::string name = side + std::to_string(r);
      p.Add(*content, name, {side[0] == 'L' ? -150.0f : 150.0f, -100.0f * r});
      rows.push_back(name);
    }
  auto* list = view->AddComponent<ScrollView>();
  list->viewportSize = {720, 300};
  list->contentSize = {720, 1200};
  list->contentRest = {0, 100};  // the first row at the viewport's top row
  list->SetContentPosition({0, 0});
  ASSERT_EQ(p.OrderNames(),
            (std::vector<std::string>{"Above", "L0", "R0", "L1", "R1", "L2", "R2", "Below"}));

  p.Key(keys::kTab);
  EXPECT_EQ(p.FocusedName(), "Above");
  for (const std::string& name : rows) {
    p.Key(keys::kTab);
    EXPECT_EQ(p.FocusedName(), name);
  }
  EXPECT_EQ(list->ContentPosition().y, 900) << "scrolled to its end";
  p.Key(keys::kTab);
  EXPECT_EQ(p.FocusedName(), "Below") << "the focus leaves the list at its end";
  p.Key(keys::kTab, true);
  EXPECT_EQ(p.FocusedName(), "R11");
  for (size_t i = rows.size() - 1; i-- > 0;) {
    p.Key(keys::kTab, true);
    EXPECT_EQ(p.FocusedName(), rows[i]);
  }
  EXPECT_EQ(list->ContentPosition().y, 0);
  p.Key(keys::kTab, true);
  EXPECT_EQ(p.FocusedName(), "Above");
  EXPECT_TRUE(p.clicks.empty()) << "scrolling presses nothing";

  // Rows past the sixth cannot be pressed (locked): Tab from the last that can leaves the
  // list where it was, not scrolled away to its end.
  for (size_t i = 12; i < rows.size(); ++i)
    content->Find(rows[i])->GetComponent<Button>()->interactable = false;
  list->SetContentPosition({0, 300});
  p.Idle();
  p.Focus().Clear();
  p.Key(keys::kTab, true);  // from the end: Below, then back into the list (rows 3 to 5 shown)
  p.Key(keys::kTab, true);
  ASSERT_EQ(p.FocusedName(), "R5");
  const Vec2 at = list->ContentPosition();
  p.Key(keys::kTab);
  EXPECT_EQ(p.FocusedName(), "Below");
  EXPECT_EQ(list->ContentPosition(), at);
}

TEST(KeyFocusTest, NothingToFocus) {
  Pad p;
  p.Key(keys::kTab);
  p.Key(keys::kTab, true);
  EXPECT_EQ(p.FocusedName(), "none");
  p.Key(keys::kReturn);
  EXPECT_EQ(p.w.Input().keyPressed, keys::kReturn);
  EXPECT_FALSE(p.w.Input().touchDown);
}

}  // namespace
}  // namespace engine
