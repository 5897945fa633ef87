// Scenario scripts: a player's steps and checks, one a line, played against the running
// application as a finger would play them (touches go through the same input path as the
// window's), so that a person, a test or a bug report can drive any screen without C++.
//
//   wait SECONDS                  game time (stops while the game's time stands still)
//   wait-real SECONDS             real time
//   until NODE_PATH active|inactive [TIMEOUT]   each frame, up to TIMEOUT real seconds (10)
//   until-pressable OPERATION [TIMEOUT]   until a button bound to the operation could be
//                                 pressed (as press finds one); logs where it is on the screen
//   tap NODE_PATH                 a touch on the node's centre: down, then up a frame later
//   press OPERATION               tap the visible, interactable button bound to the operation
//   drag X1 Y1 X2 Y2 SECONDS      a touch from one screen point to another (720 × 1280, y
//                                 down), moving over SECONDS of real time, then up
//   back                          the device's back key
//   key NAME [SECONDS]            a key of the keyboard (left, right, a, d, up, down, space,
//                                 enter, tab, shift+tab, escape); a turning key (left, right,
//                                 a, d) may be held for SECONDS of real time
//   expect NODE_PATH text|active|interactable VALUE
//   expect-focus OPERATION|none   the keyboard's focus is on the button bound to the operation
//                                 (a button bound to none by its node's name), or on nothing
//   expect-profile KEY VALUE      a stored value (or NowStage, MaxStage, NowPoint, MaxPoint);
//                                 VALUE "absent" for none, "*" for any
//   screenshot FILE               the frame as a PNG (in the window only)
//
// '#' starts a comment; blank lines are skipped. A node path is a node's name, or names
// separated by '/' from it ("Canvas_Popup/PausePopup/Panel/Button_Menu"), found in the
// scene first, then among the nodes kept across scenes (an active one before an inactive one).
// The whole script is read before anything runs: an unknown step or a bad argument is an
// error naming its line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"

namespace app {

/// One line of a scenario.
struct ScenarioStep {
  enum class Kind {
    Wait,
    WaitReal,
    Until,
    UntilPressable,
    UntilStill,
    Tap,
    Press,
    Drag,
    Back,
    Key,
    Expect,
    ExpectFocus,
    ExpectProfile,
    Screenshot
  };
  Kind kind = Kind::Wait;
  int line = 0;          ///< line number in the file (from 1)
  std::string text;      ///< the line as written, without its comment
  std::string target;    ///< node path, operation, key or file
  std::string property;  ///< text, active, interactable (expect); active, inactive (until)
  std::string value;     ///< what expect wants
  float seconds = 0;     ///< wait, drag, a key held; until's time-out
  int key = 0;           ///< the key's code (engine::keys), with Shift when `shift`
  bool shift = false;
  engine::Vec2 from{}, to{};
};

/// A whole scenario.
struct Scenario {
  std::string name;  ///< the file it came from
  std::vector<ScenarioStep> steps;
};

/// The code of a key step's NAME (with Shift for shift+tab); false for a name it has not.
bool ScenarioKey(const std::string& name, int& code, bool& shift);

/// Reads a scenario's text; nothing (and the problem, with its line) when a line is not a
/// step. A screenshot step is refused without a window.
std::optional<Scenario> ParseScenario(std::string_view text, const std::string& name, bool window,
                                      std::string& error);

/// Reads a scenario file as ParseScenario does; also refuses a file that cannot be read.
std::optional<Scenario> ReadScenario(const std::string& path, bool window, std::string& error);

}  // namespace app
