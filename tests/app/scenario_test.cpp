// Scenario scripts: every step read with its arguments, the lines that are not steps refused
// with their number before anything runs, and the steps played through the input path
// against a live world, each failure naming its line and what was found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppWorld.h"
#include "app/KestoPopup.h"
#include "app/MenuScript.h"
#include "app/PopupCanvasScript.h"
#include "engine/anim/Animator.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/GameLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "program/Scenario.h"
#include "program/ScenarioRunner.h"

namespace app {
namespace {

using Kind = ScenarioStep::Kind;
using testing::AppWorld;

// The script holds 19 lines; the comment line and the blank line yield no step, which leaves 17.
// The checks go by index into the steps, so a step added in the middle of the script shifts each
// index after it.
TEST(ScenarioReadTest, EveryStepWithItsArguments) {
  std::string error;
  // The fourth argument tells the reader that a window is there; without it the screenshot line
  // alone would have the whole script refused.
  auto s = ParseScenario(
      "# a comment\n"
      "wait 1.5\n"
      "\n"
      "wait-real 0.25   # a comment after a step\n"
      "until Canvas_Popup/PausePopup active\n"
      "until Logo inactive 3\n"
      "tap Stage_4/Image_Button\n"
      "press Scene_GoToMenu\n"
      "drag 100 200 300.5 400 0.5\n"
      "back\n"
      "expect Text_Stage text Stage 12 of 300\n"
      "expect Text_Empty text\n"
      "expect Button_Next interactable false\n"
      "expect-profile SCORE1_STAGE {\"items\":[1, 2]}\n"
      "screenshot out.png\n"
      "key shift+tab\n"
      "key left 0.5\n"
      "expect-focus Scene_GoToMenu\n"
      "until-pressable RecentStage 20\n",
      "s.txt", true, error);
  // This has to stop the test on failure, since the lines below dereference the result.
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->steps.size(), 17u);
  const auto& st = s->steps;
  EXPECT_EQ(st[0].kind, Kind::Wait);
  EXPECT_EQ(st[0].seconds, 1.5f);
  EXPECT_EQ(st[0].line, 2);
  EXPECT_EQ(st[1].kind, Kind::WaitReal);
  // The step keeps its own wording for messages, cut before the trailing comment and the spaces in
  // front of it.
  EXPECT_EQ(st[1].text, "wait-real 0.25");
  EXPECT_EQ(st[2].target, "Canvas_Popup/PausePopup");
  EXPECT_EQ(st[2].seconds, 10) << "the default time-out";
  EXPECT_EQ(st[3].property, "inactive");
  EXPECT_EQ(st[3].seconds, 3);
  EXPECT_EQ(st[4].kind, Kind::Tap);
  EXPECT_EQ(st[5].target, "Scene_GoToMenu");
  EXPECT_EQ(st[6].to.x, 300.5f);
  EXPECT_EQ(st[6].seconds, 0.5f);
  EXPECT_EQ(st[7].kind, Kind::Back);
  EXPECT_EQ(st[8].value, "Stage 12 of 300") << "a text keeps its spaces";
  // Nothing after the property is a valid expectation of an empty text; leaving out the property
  // itself is refused, as the next test shows with "expect Logo".
  EXPECT_EQ(st[9].value, "");
  EXPECT_EQ(st[10].value, "false");
  EXPECT_EQ(st[11].value, "{\"items\":[1, 2]}");
  EXPECT_EQ(st[12].target, "out.png");
  EXPECT_EQ(st[13].kind, Kind::Key);
  // The modifier is split from the name: "shift+tab" becomes the key Tab with the shift flag set.
  EXPECT_EQ(st[13].key, engine::keys::kTab);
  EXPECT_TRUE(st[13].shift);
  EXPECT_EQ(st[14].key, engine::keys::kLeft);
  // A hold time is accepted here because left is a turning key; "key tab 1" is refused in the next
  // test.
  EXPECT_EQ(st[14].seconds, 0.5f);
  EXPECT_EQ(st[15].kind, Kind::ExpectFocus);
  EXPECT_EQ(st[15].target, "Scene_GoToMenu");
  EXPECT_EQ(st[16].kind, Kind::UntilPressable);
  EXPECT_EQ(st[16].target, "RecentStage");
  EXPECT_EQ(st[16].seconds, 20);
}

// The cases cover unknown steps, missing words, words too many and values out of range. "wait
// 99999" is a proper number, yet refused like a negative one or nan, so the seconds have an upper
// limit as well as a lower one.
TEST(ScenarioReadTest, LinesThatAreNotStepsAreRefusedWithTheirLine) {
  struct Case {
    std::string line;
    std::string problem;
  } cases[] = {
      {"jump 3", "unknown step \"jump\""},
      {"wait", "expected: wait SECONDS"},
      {"wait soon", "not a number of seconds"},
      {"wait -1", "not a number of seconds"},
      {"wait nan", "not a number of seconds"},
      {"wait 99999", "not a number of seconds"},
      {"until Logo visible", "until waits for active or inactive"},
      {"until Logo active never", "not a time-out"},
      {"tap", "expected: tap NODE_PATH"},
      {"tap A B", "expected: tap NODE_PATH"},
      {"drag 1 2 3 4", "expected: drag X1 Y1 X2 Y2 SECONDS"},
      {"drag 1 2 x 4 1", "not a screen coordinate: x"},
      {"back now", "expected: back"},
      {"expect Logo shown true", "expect checks text, active or interactable"},
      {"expect Logo active yes", "expect active takes true or false"},
      {"expect Logo", "expected: expect NODE_PATH"},
      {"expect-profile COIN", "expected: expect-profile KEY VALUE"},
      {"screenshot", "expected: screenshot FILE"},
      {"key", "expected: key NAME [SECONDS]"},
      {"key F13", "no key \"F13\""},
      {"key tab 1", "only a turning key"},
      {"key right soon", "not a number of seconds"},
      {"expect-focus", "expected: expect-focus OPERATION|none"},
      {"until-pressable", "expected: until-pressable OPERATION [TIMEOUT]"},
      {"until-pressable Go never", "not a time-out"},
      {"until-still now", "not a time-out"},
      {"until-still 1 2", "expected: until-still [TIMEOUT]"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseScenario("wait 1\n" + c.line + "\nwait 1\n", "bad.txt", true, error))
        << c.line;
    // The problem must follow the file and line directly, so each expected text is the start of
    // the message; what comes after it is left unchecked.
    EXPECT_NE(error.find("bad.txt:2: " + c.problem), std::string::npos) << c.line << " → " << error;
  }
  std::string error;
  // The step is well formed; only the false flag for the window makes it fail, and it does so at
  // reading time, before any step could run.
  EXPECT_FALSE(ParseScenario("screenshot a.png", "h.txt", false, error));
  EXPECT_NE(error.find("screenshot needs the window"), std::string::npos) << error;
  EXPECT_FALSE(ReadScenario("/nonexistent/script.txt", false, error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

// "Button_Go" (120 x 80 at 100, -200) in the world's scene, bound to the operation "Go",
// which counts its clicks in `clicks`.
engine::Node* AddGoButton(AppWorld& a, int& clicks) {
  engine::Node* n = a.world.SceneRoot().CreateChild("Button_Go");
  n->SetLocalPosition(100, -200);
  auto* b = n->AddComponent<engine::Button>();
  b->size = {120, 80};
  // The counter is captured by reference, so it must live as long as the button can still be
  // clicked.
  b->Bind("Go", [&clicks] { ++clicks; });
  return n;
}

// Plays `script` through `backend` for 600 frames while the window draws 150 frames a second,
// faster than the game steps (1/60 s); the runner, once played (none when the script is
// refused).
std::unique_ptr<ScenarioRunner> PlayedInFastFrames(AppWorld& a, engine::Backend& backend,
                                                   const std::string& script) {
  // At 150 frames a second a game step of 1/60 s takes 2.5 frames, and the 600 frames cover 4 s,
  // or 240 steps.
  a.runner.Backend().SetFrameSeconds(1.0 / 150);
  std::string error;
  auto s = ParseScenario(script, "t.txt", false, error);
  // A fatal ASSERT returns without a value and cannot be used in a function that returns one,
  // hence the plain check followed by the early return of null. Callers must test the pointer
  // before using it.
  EXPECT_TRUE(s) << error;
  if (!s) return nullptr;
  // The runner takes the place of the backend in the loop: the loop asks it for input, and it
  // stands in front of the backend given here.
  auto runner = std::make_unique<ScenarioRunner>(backend, a.world, *s);
  engine::RunLoop(a.world, *runner, 600, 1.0 / 60);
  return runner;
}

// A world with a button bound to an operation, played by a scenario.
struct Played {
  // The script is played to its end inside the constructor, so a test only has to look at the
  // runner, the clicks and the world afterwards.
  explicit Played(const std::string& script) {
    AddGoButton(a, clicks);
    std::string error;
    auto s = ParseScenario(script, "t.txt", false, error);
    EXPECT_TRUE(s) << error;
    runner = std::make_unique<ScenarioRunner>(a.runner.Backend(), a.world, *s);
    // The 2000 frames are only an upper bound. The loop ends with the script, otherwise the game
    // time checked in the first play test would run far past the wait.
    engine::RunLoop(a.world, *runner, 2000);
  }
  // Members are destroyed in reverse order, so the runner goes before the world it was built on.
  // Keep the world declared first.
  AppWorld a;
  int clicks = 0;
  std::unique_ptr<ScenarioRunner> runner;
};

TEST(ScenarioPlayTest, TapsAndPressesGoThroughTheInputPath) {
  Played p("tap Button_Go\npress Go\nwait 0.5\nexpect Button_Go active true\n");
  EXPECT_TRUE(p.runner->Done()) << p.runner->Failure().value_or("");
  EXPECT_EQ(p.clicks, 2);
  // The expected time is 0.5 s plus 4 steps, about 0.567 s or 34 steps, give or take 2. That
  // leaves about two steps for each of the two clicks, so a slower tap shows up here.
  EXPECT_NEAR(p.a.world.Time().time, 0.5 + 4.0 / 60, 2.0 / 60);
}

// The window draws faster than the game steps (1/60 s): several frames' input waits for one
// step. A press whose release waits there keeps the release's place, though the pointer rests
// elsewhere in the frames after it.
TEST(ScenarioPlayTest, PressesLandWhenFramesComeFasterThanSteps) {
  AppWorld a;
  int clicks = 0;
  AddGoButton(a, clicks);
  // The presses come in pairs with nothing between them, so one press follows straight on the
  // release of the other. The pause of 0.1 s is 15 frames or 6 game steps, after which the second
  // pair must land just the same.
  auto runner = PlayedInFastFrames(a, a.runner.Backend(),
                                   "press Go\npress Go\nwait-real 0.1\npress Go\npress Go\n");
  ASSERT_TRUE(runner);
  EXPECT_TRUE(runner->Done()) << runner->Failure().value_or("");
  EXPECT_EQ(clicks, 4);
}

// While a script only watches, the player's own click (a quick one, in frames faster than the
// game's steps) lands where it was made.
TEST(ScenarioPlayTest, ThePlayersOwnClickLandsWhileTheScriptWatches) {
  AppWorld a;
  int clicks = 0;
  AddGoButton(a, clicks);
  // The player: down on frame 20, up on the next.
  struct Player : engine::Backend {
    engine::HeadlessBackend& inner;
    engine::Vec2 at;
    int frame = 0;
    Player(engine::HeadlessBackend& i, engine::Vec2 p) : inner(i), at(p) {}
    // The press and release are handed to the headless backend before its own BeginFrame, so that
    // they are part of the input of that same frame.
    bool BeginFrame(engine::InputFrame& input) override {
      if (frame == 20) inner.Press(at);
      // Down and up lie one frame apart, 1/150 s, which is less than a step of 1/60 s, so both can
      // be waiting for the same step. Frame 20 comes about 0.13 s in, well within the script's
      // wait of 0.5 s.
      if (frame == 21) inner.Release();
      ++frame;
      return inner.BeginFrame(input);
    }
    // PlayedInFastFrames sets the frame time on the headless backend, so it has to be passed on
    // here for the loop to see the fast frames.
    double FrameSeconds() override { return inner.FrameSeconds(); }
    void Present(engine::World& w) override { inner.Present(w); }
  } player(a.runner.Backend(), a.world.GetCamera().SceneToScreen({100, -200}));
  // Neither step moves the pointer, so the single click counted below can only be the player's.
  // Input passes from the headless backend through the player and the runner to the loop.
  auto runner = PlayedInFastFrames(a, player, "wait-real 0.5\nexpect Button_Go active true\n");
  ASSERT_TRUE(runner);
  EXPECT_TRUE(runner->Done()) << runner->Failure().value_or("");
  EXPECT_EQ(clicks, 1);
}

TEST(ScenarioPlayTest, KeysGoThroughTheFocusAsAPlayersKeyboard) {
  // The first step shows that nothing has the focus at the start, so it is the Tab that brings it
  // to the only button.
  Played p("expect-focus none\nkey tab\nexpect-focus Go\nkey enter\nwait 0.1\n");
  EXPECT_TRUE(p.runner->Done()) << p.runner->Failure().value_or("");
  EXPECT_EQ(p.clicks, 1) << "Enter on the focused button taps it";
  // The same Tab with the wrong expectation: the failure must name both the node that has the
  // focus and the operation bound to it.
  Played none("key tab\nexpect-focus none\n");
  ASSERT_TRUE(none.runner->Failure());
  EXPECT_NE(none.runner->Failure()->find("the focus is on \"Button_Go\" (\"Go\")"),
            std::string::npos)
      << *none.runner->Failure();
}

TEST(ScenarioPlayTest, FailuresNameTheLineAndWhatWasFound) {
  struct Case {
    std::string script;
    std::string failure;
  } cases[] = {
      {"wait 0\ntap Nothing_Here\n", "t.txt:2: tap Nothing_Here: no node \"Nothing_Here\""},
      {"press Stop\n", "no button is bound to \"Stop\""},
      {"expect Button_Go text Go\n", "\"Button_Go\" has no text"},
      {"expect Button_Go interactable false\n", "found \"true\""},
      {"expect-profile COIN 7\n", "no value is stored at \"COIN\""},
      {"expect-profile MaxStage 3\n", "found \"1\""},
      {"until Button_Go inactive 0.5\n",
       "t.txt:1: until Button_Go inactive 0.5: after 0.5 s \"Button_Go\" is active"},
  };
  for (const Case& c : cases) {
    Played p(c.script);
    ASSERT_TRUE(p.runner->Failure()) << c.script;
    EXPECT_NE(p.runner->Failure()->find(c.failure), std::string::npos)
        << c.script << " → " << *p.runner->Failure();
  }
}

TEST(ScenarioPlayTest, APressReportsAButtonItCannotReach) {
  // Covered by a blocker (a popup's dim), or scrolled out of its mask.
  {
    AppWorld a;
    engine::Node* n = a.world.SceneRoot().CreateChild("Button_Go");
    n->AddComponent<engine::Button>()->Bind("Go", [] {});
    n->GetComponent<engine::Button>()->size = {50, 50};
    // The blocker is added after the button and lies over it; the button itself is active and
    // interactable, so being covered is the only reason left for the failure.
    a.world.SceneRoot().CreateChild("Dim")->AddComponent<engine::InputBlocker>();
    std::string error;
    ScenarioRunner runner(a.runner.Backend(), a.world,
                          *ParseScenario("press Go", "t", false, error));
    // Ten frames are enough because press does not wait for the button to come free, unlike
    // until-pressable in the next test.
    engine::RunLoop(a.world, runner, 10);
    ASSERT_TRUE(runner.Failure());
    EXPECT_NE(runner.Failure()->find("\"Button_Go\" is covered by something"), std::string::npos)
        << *runner.Failure();
  }
  {
    AppWorld a;
    engine::Node* n = a.world.SceneRoot().CreateChild("Button_Go");
    auto* b = n->AddComponent<engine::Button>();
    b->Bind("Go", [] {});
    // Nothing covers the button this time, so the message must give the flag as the reason.
    b->interactable = false;
    std::string error;
    ScenarioRunner runner(a.runner.Backend(), a.world,
                          *ParseScenario("press Go", "t", false, error));
    engine::RunLoop(a.world, runner, 10);
    ASSERT_TRUE(runner.Failure());
    EXPECT_NE(runner.Failure()->find("is not interactable"), std::string::npos);
  }
}

TEST(ScenarioPlayTest, UntilPressableWaitsForTheButtonAndSaysWhereItIs) {
  AppWorld a;
  int clicks = 0;
  AddGoButton(a, clicks);
  engine::Node* dim = a.world.SceneRoot().CreateChild("Dim");  // a popup's dim over it
  dim->AddComponent<engine::InputBlocker>();
  std::vector<std::string> lines;
  // The sink writes into the local list by reference and must be removed before the list goes out
  // of scope.
  const int sink = engine::log::AddSink(
      [&](engine::log::Level, std::string_view line) { lines.emplace_back(line); });
  std::string error;
  ScenarioRunner runner(a.runner.Backend(), a.world,
                        *ParseScenario("until-pressable Go 5\npress Go\n", "t", false, error));
  engine::RunLoop(a.world, runner, 30);
  EXPECT_FALSE(runner.Failure());
  EXPECT_FALSE(runner.Done()) << "covered: it waits";
  dim->SetActive(false);
  // The same runner goes on from the step it was waiting in; the 30 frames have to cover both the
  // end of the wait and the press.
  engine::RunLoop(a.world, runner, 30);
  // Removed before the first ASSERT in this test, since a failing one would return early and leave
  // the sink pointing at a dead list.
  engine::log::RemoveSink(sink);
  // The message is only evaluated when the check fails, which is when there is a failure to
  // dereference.
  EXPECT_FALSE(runner.Failure()) << *runner.Failure();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(clicks, 1);
  // The button is at 100, -200 in the scene, and the middle of the screen is 360, 640. So x is 360
  // + 100 = 460, and y, turned to run downwards, is 640 + 200 = 840.
  bool said = false;
  for (const std::string& l : lines)
    said |= l.find("Scenario: Go can be pressed at 460 840") != std::string::npos;
  EXPECT_TRUE(said) << "the screen point (720 x 1280, y down) where a finger would press it";

  // Still covered when its time is up: the failure says why.
  dim->SetActive(true);
  ScenarioRunner late(a.runner.Backend(), a.world,
                      *ParseScenario("until-pressable Go 0.2\n", "t", false, error));
  engine::RunLoop(a.world, late, 60);
  ASSERT_TRUE(late.Failure());
  EXPECT_NE(late.Failure()->find(
                "after 0.2 s no button of \"Go\" can be pressed: \"Button_Go\" is covered"),
            std::string::npos)
      << *late.Failure();
}

TEST(ScenarioPlayTest, UntilStillWaitsForThePopupsOpeningAndClosingAndTheirDim) {
  AppWorld a;
  // Both days are stored before the menu opens. The number still fits a signed 64-bit integer,
  // which ends near 9.22e18.
  a.store.SetString("DAILY_BONUS_DAY", "9000000000000000000");  // no day's gift or bonus due
  a.store.SetString("DAILY_GIFT_DAY", "9000000000000000000");
  a.Open("Menu");
  a.SettleFade();
  // Without the canvas this gives -1, which matches neither the full dim nor 0, so a missing
  // canvas fails the checks instead of passing as no dim.
  auto dim = [&] {
    engine::Node* layer = a.Find("Canvas_Popup");
    return layer ? layer->GetComponent<engine::Image>()->color.a : -1.0f;
  };
  std::string error;
  // The options open: the step ends once the opening is over and the dim is fully up.
  MenuScript::CallOptionPopup();
  ScenarioRunner opened(a.runner.Backend(), a.world,
                        *ParseScenario("until-still 5", "t", false, error));
  int frames = 0;
  // Running one frame at a time stops at the very frame the step ends, so the dim and the
  // animation are checked as they stand at that moment, and the frames can be counted. The bound
  // of 600 keeps a step that never ends from hanging the test.
  while (!opened.Done() && !opened.Failure() && frames < 600) {
    engine::RunLoop(a.world, opened, 1);
    ++frames;
  }
  ASSERT_TRUE(opened.Done()) << opened.Failure().value_or("");
  // A step that took the popup for still before its opening had begun would end in the first
  // frames and be caught here.
  EXPECT_GE(frames, 10) << "the opening takes a while";
  EXPECT_FLOAT_EQ(dim(), PopupCanvasScript::BLACK_ALPHA);
  engine::Animator* motion = a.Find("OptionPopup")->GetComponent<engine::Animator>();
  ASSERT_TRUE(motion);
  EXPECT_TRUE(motion->Settled());

  // Closed: it waits for the closing and the dim gone, not only for the popup to go.
  a.Back();
  ScenarioRunner closed(a.runner.Backend(), a.world,
                        *ParseScenario("until-still 5", "t", false, error));
  engine::RunLoop(a.world, closed, 600);
  ASSERT_TRUE(closed.Done()) << closed.Failure().value_or("");
  EXPECT_EQ(KestoPopup::GetPopupCount(), 0);
  // The popup count alone could reach 0 while the dim is still fading, so both are checked.
  EXPECT_FLOAT_EQ(dim(), 0);

  // A popup that never stops moving: the failure says what moves.
  MenuScript::CallOptionPopup();
  // This is a newly opened popup, so its animator is looked up again; the earlier pointer belongs
  // to the one that was closed.
  motion = a.Find("OptionPopup")->GetComponent<engine::Animator>();
  // At speed 0 the opening never gets to its end, so the popup counts as moving until the
  // time-out, although nothing changes on the screen.
  motion->SetSpeed(0);
  ScenarioRunner stuck(a.runner.Backend(), a.world,
                       *ParseScenario("until-still 0.2", "t", false, error));
  engine::RunLoop(a.world, stuck, 60);
  ASSERT_TRUE(stuck.Failure());
  EXPECT_NE(stuck.Failure()->find("after 0.2 s \"Canvas_Popup/OptionPopup\" plays \"PopupOpen\""),
            std::string::npos)
      << *stuck.Failure();
}

TEST(ScenarioPlayTest, NodePathsPreferTheActiveNodeOfAName) {
  AppWorld a;
  engine::Node* first = a.world.SceneRoot().CreateChild("Panel");
  first->CreateChild("Text_Title");
  // The inactive panel comes first and has a child of the same name, so a search that took the
  // first match would return the wrong node for both paths below.
  first->SetActive(false);
  engine::Node* second = a.world.SceneRoot().CreateChild("Panel");
  engine::Node* title = second->CreateChild("Text_Title");
  engine::Node* kept = a.world.PersistentRoot().CreateChild("Kept");
  EXPECT_EQ(ScenarioRunner::FindNode(a.world, "Panel"), second);
  EXPECT_EQ(ScenarioRunner::FindNode(a.world, "Panel/Text_Title"), title);
  // This node hangs under the persistent root, so the search must cover that root as well as the
  // scene's.
  EXPECT_EQ(ScenarioRunner::FindNode(a.world, "Kept"), kept);
  // A path that matches only in part gives null, not the last node that was found.
  EXPECT_EQ(ScenarioRunner::FindNode(a.world, "Panel/Missing"), nullptr);
  EXPECT_EQ(ScenarioRunner::FindNode(a.world, "Missing"), nullptr);
}

}  // namespace
}  // namespace app
