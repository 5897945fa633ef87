/*
 * Plays a scenario against a running world by standing between it and the real backend. In
 * BeginFrame the inner backend fills the frame's input first, then Advance adds the script's
 * touches and keys; Present draws through the inner backend and then saves a screenshot if a step
 * asked for one. A step may span many frames: next_ tells which one is running, while started_,
 * phase_ and the start times hold its progress and are reset for the next. A failure is kept in
 * failure_, and BeginFrame returns false from then on, as it does once the steps run out.
 */
#include "program/ScenarioRunner.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <variant>

#include "app/KestoPopup.h"
#include "app/PopupCanvasScript.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/Text.h"
#include "profile/GameData.h"

namespace app {
namespace {

using Kind = ScenarioStep::Kind;

// Game time may stand still (a pausing popup): a wait in game time gives up after this
// much real time beyond what it asked for.
constexpr double kStillTimeGrace = 60;

// Every node named `name` under n, in tree order.
void Named(engine::Node& n, const std::string& name, std::vector<engine::Node*>& out) {
  // A destroyed node is skipped together with everything below it.
  if (n.IsDestroyed()) return;
  if (n.Name() == name) out.push_back(&n);
  for (size_t i = 0; i < n.ChildCount(); ++i) Named(*n.Child(i), name, out);
}

std::string Quote(const std::string& s) {
  return "\"" + s + "\"";
}

// The topmost ancestor is left out, so a message reads "Canvas_Popup/PausePopup", the form in
// which a script writes a path.
std::string Describe(const engine::Node* n) {
  if (!n) return "nothing";
  std::string path = n->Name();
  for (const engine::Node* p = n->Parent(); p && p->Parent(); p = p->Parent())
    path = p->Name() + "/" + path;
  return path;
}

// The node's text: its own, else the first below it.
engine::Text* TextOf(engine::Node& n) {
  if (auto* t = n.GetComponent<engine::Text>()) return t;
  return n.GetComponentInChildren<engine::Text>(true);
}

// Uses the stream's default six significant digits: 0.5 gives "0.5" and 10 gives "10". Profile
// floats are compared in this form.
std::string FormatFloat(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

}  // namespace

ScenarioRunner::ScenarioRunner(engine::Backend& inner, engine::World& world, Scenario scenario)
    : inner_(inner), world_(world), scenario_(std::move(scenario)) {}

// For a run that was stopped from outside. Empty after a failure, which has its own message, and
// after the last step.
std::string ScenarioRunner::Unfinished() const {
  if (failure_ || next_ >= scenario_.steps.size()) return {};
  const ScenarioStep& step = scenario_.steps[next_];
  return scenario_.name + ":" + std::to_string(step.line) + ": " + step.text +
         ": the run ended before this step was done";
}

// "Canvas_Popup/PausePopup" is split into the first name, looked for anywhere in both trees, and
// the rest, looked for below each match. Without a slash the first name is the whole path.
engine::Node* ScenarioRunner::FindNode(engine::World& world, const std::string& path) {
  const size_t slash = path.find('/');
  const std::string first = path.substr(0, slash);
  const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
  std::vector<engine::Node*> found;
  // Scene nodes are collected first and the partition below is stable, so the scene wins among
  // equals, yet an active kept node still comes before an inactive scene node.
  Named(world.SceneRoot(), first, found);
  Named(world.PersistentRoot(), first, found);
  // An active match before an inactive one; then the rest of the path below it.
  std::stable_partition(found.begin(), found.end(),
                        [](engine::Node* n) { return n->ActiveInHierarchy(); });
  // A match that lacks the rest of the path does not end the search, as another node of the same
  // name may have it.
  for (engine::Node* n : found) {
    if (rest.empty()) return n;
    if (engine::Node* below = n->FindPath(rest); below && below != n && !below->IsDestroyed())
      return below;
  }
  return nullptr;
}

// The inner backend goes first because the script adds to the input it filled. When it wants to
// stop, the script does not advance.
bool ScenarioRunner::BeginFrame(engine::InputFrame& input) {
  if (!inner_.BeginFrame(input)) return false;
  return Advance(input);
}

// The picture is saved after drawing, so it shows the frame in which the step was reached. Only
// here does a screenshot step count as done; on failure next_ stays on it.
void ScenarioRunner::Present(engine::World& world) {
  inner_.Present(world);
  if (!screenshotDue_) return;
  screenshotDue_ = false;
  if (!inner_.SaveScreenshot(screenshotPath_))
    Fail(scenario_.steps[next_], "the frame could not be saved to " + screenshotPath_);
  else
    ++next_;
  started_ = false;
}

// Returns false so that Step can report and leave in one statement. That alone would read as "not
// done yet", so Advance looks at failure_ before the result.
bool ScenarioRunner::Fail(const ScenarioStep& step, const std::string& found) {
  failure_ = scenario_.name + ":" + std::to_string(step.line) + ": " + step.text + ": " + found;
  engine::log::Error("Scenario failed at " + *failure_);
  return false;
}

// Runs as many steps as fit in one frame and returns whether the run goes on. Checks and waits
// already met follow each other at once; a step that made input ends the frame.
bool ScenarioRunner::Advance(engine::InputFrame& input) {
  // The script's touch stays down between its frames; the player's own stays theirs.
  if (held_) {
    input.touchHeld = true;
    input.touchPosition = touchAt_;
  }
  // A touch the script made goes to the game in a step of its own before the script goes on:
  // the window may draw several frames for one step of the game, whose input would otherwise
  // run together (a release and the next press in one step lose a click).
  if (touchSent_) {
    // An unchanged frameCount means the game has not stepped since the touch was made, so no step
    // runs yet and the press or release is not sent a second time.
    if (world_.Time().frameCount == touchFrame_) {
      // Where the script's touch was, until the game took it (the player's own touch keeps
      // its place).
      if (!input.touchDown && !input.touchUp && !input.touchHeld) input.touchPosition = touchAt_;
      return !failure_;
    }
    touchSent_ = false;
  }
  while (!failure_ && next_ < scenario_.steps.size()) {
    const ScenarioStep& step = scenario_.steps[next_];
    if (!started_) {
      started_ = true;
      phase_ = 0;
      // Both clocks are noted once per step, when it begins, so waits and time-outs count from
      // there and not from the start of the run.
      startTime_ = world_.Time().time;
      startReal_ = world_.Time().unscaledTime;
      engine::log::Info("Scenario line " + std::to_string(step.line) + ": " + step.text);
    }
    // If another frame begins before Present has saved the picture, the step is not run again.
    if (screenshotDue_) return true;  // saved after this frame is drawn
    // Noted before Step adds anything, so that input the player made in this frame is not taken
    // for the script's.
    const bool player = input.touchDown || input.touchUp || input.backPressed;
    const bool done = Step(step, input);
    if (failure_) return false;
    if (!player && (input.touchDown || input.touchUp || input.backPressed)) {
      touchSent_ = true;
      touchFrame_ = world_.Time().frameCount;
    }
    if (!done) return true;
    // Leaves before next_ moves on, since Present still needs it to name the step if saving fails.
    if (step.kind == Kind::Screenshot) return true;
    ++next_;
    started_ = false;
    // A step that touched or pressed needs its frame: the next step waits for the next one.
    if (input.touchDown || input.touchUp || input.backPressed || input.keyPressed || held_)
      return true;
  }
  // Reached when no step is left or a failure stands, and false in both cases. A last step that
  // made input returned true above, so its frame is still played.
  return !failure_ && false;
}

// Does one frame's share of a step and returns true when it is done. It is called again each frame
// until then, with phase_ telling how far a touch or key has come.
bool ScenarioRunner::Step(const ScenarioStep& step, engine::InputFrame& input) {
  const double gameElapsed = world_.Time().time - startTime_;
  const double realElapsed = world_.Time().unscaledTime - startReal_;
  switch (step.kind) {
    case Kind::Wait:
      // The small margin absorbs rounding in summed frame times, which could otherwise leave a
      // wait just short and cost it one more frame.
      if (gameElapsed + 1e-6 >= step.seconds) return true;
      // "wait 5" gives up after 65 real seconds if game time has not got there, so a paused game
      // cannot hang the run.
      if (realElapsed > step.seconds + kStillTimeGrace)
        return Fail(step, "the game's time stood still (time scale " +
                              FormatFloat(world_.TimeScale()) + ")");
      return false;
    case Kind::WaitReal:
      return realElapsed + 1e-6 >= step.seconds;
    case Kind::Until: {
      // Looked up again each frame, because the node may appear, vanish or be replaced while
      // waiting. A missing node counts as inactive, so "until X inactive" is met by it.
      engine::Node* n = FindNode(world_, step.target);
      const bool active = n && n->ActiveInHierarchy();
      if (active == (step.property == "active")) return true;
      if (realElapsed + 1e-6 >= step.seconds)
        return Fail(step, "after " + FormatFloat(step.seconds) + " s " + Quote(step.target) +
                              " is " + (n ? (active ? "active" : "inactive") : "not there"));
      return false;
    }
    case Kind::UntilPressable: {
      std::string why;
      // The button is tried before the clock is read, so a time-out of 0 still allows one try.
      // After a failed try, why holds the reason that the time-out message quotes.
      if (engine::Button* b = ButtonFor(step.target, why)) {
        // Where a finger (or a tool driving the window) would press it.
        const engine::Vec2 at =
            world_.GetCamera().SceneToScreen(b->GetNode()->ScenePosition().xy());
        engine::log::Info("Scenario: " + step.target + " can be pressed at " + FormatFloat(at.x) +
                          " " + FormatFloat(at.y));
        return true;
      }
      if (realElapsed + 1e-6 >= step.seconds)
        return Fail(step, "after " + FormatFloat(step.seconds) + " s " + why);
      return false;
    }
    case Kind::UntilStill: {
      const std::string moving = PopupsMoving();
      if (moving.empty()) return true;
      if (realElapsed + 1e-6 >= step.seconds)
        return Fail(step, "after " + FormatFloat(step.seconds) + " s " + moving);
      return false;
    }
    case Kind::Tap:
    case Kind::Press: {
      // The first frame puts the finger down and a later one lifts it. Unlike press, tap does not
      // ask whether the node is covered or on the screen, only that it is active.
      if (phase_ == 0) {
        engine::Vec2 scene;
        if (step.kind == Kind::Tap) {
          engine::Node* n = FindNode(world_, step.target);
          if (!n) return Fail(step, "no node " + Quote(step.target));
          if (!n->ActiveInHierarchy()) return Fail(step, Quote(step.target) + " is not active");
          scene = n->ScenePosition().xy();
        } else {
          std::string why;
          engine::Button* b = ButtonFor(step.target, why);
          if (!b) return Fail(step, why);
          scene = b->GetNode()->ScenePosition().xy();
        }
        // Kept for the release, so the touch lifts where it went down even if the node has moved
        // meanwhile.
        touchAt_ = world_.GetCamera().SceneToScreen(scene);
        input.touchDown = input.touchHeld = true;
        input.touchPosition = touchAt_;
        held_ = true;
        phase_ = 1;
        return false;
      }
      // The release frame still reports the touch as held. Clearing held_ stops Advance from
      // adding it to later frames.
      input.touchUp = true;
      input.touchHeld = true;
      input.touchPosition = touchAt_;
      held_ = false;
      return true;
    }
    case Kind::Drag: {
      // Positions are logical screen pixels; the touch moves in real time.
      const float t = step.seconds <= 0
                          ? 1.0f
                          : static_cast<float>(std::clamp(realElapsed / step.seconds, 0.0, 1.0));
      const engine::Vec2 at = step.from + (step.to - step.from) * t;
      input.touchHeld = true;
      input.touchPosition = touchAt_ = at;
      if (phase_ == 0) {
        input.touchDown = true;
        held_ = true;
        phase_ = 1;
        return false;
      }
      if (t < 1) return false;
      if (phase_ == 1) {  // the last move lands before the touch lifts
        phase_ = 2;
        return false;
      }
      input.touchUp = true;
      held_ = false;
      return true;
    }
    case Kind::Back:
      input.backPressed = true;
      return true;
    case Kind::Key: {
      // Pressed in the first frame; a turning key given a time stays held until it is past.
      const unsigned bit = engine::keys::HeldBit(step.key);
      if (phase_ == 0) {
        input.keyPressed = step.key;
        input.shiftHeld = step.shift;
        input.keysHeld |= bit;
        // Escape also counts as the back key, so the step sets both.
        if (step.key == engine::keys::kEscape) input.backPressed = true;
        phase_ = 1;
        return step.seconds <= 0;
      }
      // The frame in which the time is up adds no held bit, and that is how the game sees the key
      // let go.
      if (realElapsed + 1e-6 >= step.seconds) return true;  // let go
      input.keysHeld |= bit;
      return false;
    }
    case Kind::Expect: {
      engine::Node* n = FindNode(world_, step.target);
      if (!n) return Fail(step, "no node " + Quote(step.target));
      std::string found;
      if (step.property == "text") {
        engine::Text* t = TextOf(*n);
        if (!t) return Fail(step, Quote(step.target) + " has no text");
        found = t->text;
      } else if (step.property == "active") {
        found = n->ActiveInHierarchy() ? "true" : "false";
      } else {
        auto* b = n->GetComponent<engine::Button>();
        if (!b) return Fail(step, Quote(step.target) + " is not a button");
        // Both conditions have to hold: a button that is interactable but hidden or disabled
        // counts as "false".
        found = b->IsActiveAndEnabled() && b->Interactable() ? "true" : "false";
      }
      // An exact comparison, case and inner spaces included.
      if (found != step.value) return Fail(step, "found " + Quote(found));
      return true;
    }
    case Kind::ExpectFocus: {
      engine::Button* b = world_.Ext<engine::KeyFocus>().Focused();
      // A button without an operation goes by its node's name, so it can still be named in a
      // script.
      const std::string found = !b                      ? "none"
                                : !b->operation.empty() ? b->operation
                                                        : b->GetNode()->Name();
      if (found != step.target)
        return Fail(step, "the focus is on " +
                              (b ? Quote(Describe(b->GetNode())) + " (" + Quote(found) + ")"
                                 : std::string("nothing")));
      return true;
    }
    case Kind::ExpectProfile: {
      bool present = false;
      const std::string found = ProfileValue(step.target, present);
      // "absent" is handled before any comparison, because it is the one expectation that a
      // missing value meets.
      if (step.value == "absent") {
        if (present) return Fail(step, "found " + Quote(found));
        return true;
      }
      if (!present) return Fail(step, "no value is stored at " + Quote(step.target));
      // Numbers are compared as text: a stored float of 0.5 matches "0.5" but not "0.50".
      if (step.value != "*" && found != step.value) return Fail(step, "found " + Quote(found));
      return true;
    }
    case Kind::Screenshot:
      screenshotDue_ = true;
      screenshotPath_ = step.target;
      return true;
  }
  return true;
}

// Describes the first thing still moving in an active popup layer, or returns an empty string when
// all is still. Animators are asked before the dim, and layers that are not active are passed
// over.
std::string ScenarioRunner::PopupsMoving() {
  std::vector<engine::Node*> layers;
  Named(world_.PersistentRoot(), "Canvas_Popup", layers);
  Named(world_.SceneRoot(), "Canvas_Popup", layers);
  for (engine::Node* layer : layers) {
    if (!layer->ActiveInHierarchy()) continue;
    std::vector<engine::Animator*> animators;
    layer->GetComponentsInChildren<engine::Animator>(animators);
    for (const engine::Animator* a : animators)
      if (a->IsActiveAndEnabled() && !a->Settled())
        return Quote(Describe(a->GetNode())) + " plays " + Quote(a->CurrentState());
    const auto* canvas = layer->GetComponent<PopupCanvasScript>();
    if (const engine::Image* dim = canvas ? canvas->image.Get() : nullptr) {
      // IsBlackFade takes no world as an argument, so this world is made the current one for the
      // call.
      engine::World::Scope scope(world_);
      const float target = KestoPopup::IsBlackFade() ? PopupCanvasScript::BLACK_ALPHA : 0.0f;
      // The dim is at rest at BLACK_ALPHA or at 0, depending on the fade; the tolerance allows for
      // float rounding at the end of it.
      if (std::fabs(dim->color.a - target) > 1e-4f) return "the popups' dim is fading";
    }
  }
  return {};
}

// Returns the first button of the operation that a finger could really press, kept nodes before
// scene nodes. Hidden buttons are gathered too, so that each rejected one can add its reason to
// why, which is written only when nothing is returned.
engine::Button* ScenarioRunner::ButtonFor(const std::string& operation, std::string& why) {
  std::vector<engine::Button*> all;
  world_.PersistentRoot().GetComponentsInChildren<engine::Button>(all, true);
  world_.SceneRoot().GetComponentsInChildren<engine::Button>(all, true);
  std::vector<std::string> seen;
  const engine::Camera& camera = world_.GetCamera();
  for (engine::Button* b : all) {
    if (b->operation != operation || b->IsDestroyed()) continue;
    engine::Node* n = b->GetNode();
    const std::string name = Quote(Describe(n));
    if (!n->ActiveInHierarchy() || !b->Enabled()) {
      seen.push_back(name + " is not shown");
      continue;
    }
    if (!b->Interactable()) {
      seen.push_back(name + " is not interactable");
      continue;
    }
    const engine::Vec2 scene = n->ScenePosition().xy();
    const engine::Vec2 screen = camera.SceneToScreen(scene);
    // A centre exactly on the edge still counts as on the screen.
    if (screen.x < 0 || screen.y < 0 || screen.x > camera.screenSize.x ||
        screen.y > camera.screenSize.y) {
      seen.push_back(name + " is off the screen");
      continue;
    }
    // Asks the world which button a touch at this point would reach; any other answer means
    // something lies over it.
    engine::Button* hit = world_.ButtonAt(scene);
    if (hit != b) {
      seen.push_back(name + " is covered by " +
                     (hit ? Quote(Describe(hit->GetNode())) : std::string("something")));
      continue;
    }
    return b;
  }
  if (seen.empty()) {
    why = "no button is bound to " + Quote(operation);
  } else {
    // Reads like: no button of "X" can be pressed: "A" is not shown; "B" is not interactable.
    why = "no button of " + Quote(operation) + " can be pressed: ";
    for (size_t i = 0; i < seen.size(); ++i) why += (i ? "; " : "") + seen[i];
  }
  return nullptr;
}

// The four names below are read from the profile's members and are present in every case; any
// other key goes to the store, and present tells a missing value from a stored empty string.
std::string ScenarioRunner::ProfileValue(const std::string& key, bool& present) {
  engine::World::Scope scope(world_);
  profile::GameData& gd = profile::GameData::Instance();
  present = true;
  if (key == "NowStage") return std::to_string(gd.NowStage);
  if (key == "MaxStage") return std::to_string(gd.MaxStage);
  if (key == "NowPoint") return std::to_string(gd.NowPoint);
  if (key == "MaxPoint") return std::to_string(gd.MaxPoint);
  std::optional<engine::PreferenceValue> v = gd.Store().GetValue(key);
  present = v.has_value();
  if (!v) return {};
  if (auto* i = std::get_if<int>(&*v)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&*v)) return FormatFloat(*f);
  // Ints and floats have returned by now, so what is left is read as a string.
  return std::get<std::string>(*v);
}

}  // namespace app
