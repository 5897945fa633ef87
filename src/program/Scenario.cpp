/*
 * Turns a scenario script into a list of checked steps before any of them is played. ReadScenario
 * loads a file within a size limit and hands its text to ParseScenario, which cuts it into lines,
 * drops comments and blanks, and passes the rest to ParseStep. ParseStep answers with an empty
 * string for a good line and with the problem otherwise. The first problem ends the reading and is
 * returned with the script's name and line number, so a caller gets either the whole scenario or
 * none of it.
 */
#include "program/Scenario.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/input/Input.h"

namespace app {
namespace {

using Kind = ScenarioStep::Kind;

// The longest scenario line and the largest file read (a script is a page, not a dump).
constexpr size_t kMaxFileBytes = 1 << 20;
// Upper bound for waits, holds, drags and time-outs alike, so a mistyped number is refused instead
// of stalling a run for days.
constexpr float kMaxSeconds = 3600;

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The whole word has to be a number: "1.5s" fails because parsing stops before the end, and "inf"
// or "nan" fail the finite test. On false, out may already have been written.
bool Number(const std::string& text, float& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out);
}

bool Seconds(const std::string& text, float& out) {
  return Number(text, out) && out >= 0 && out <= kMaxSeconds;
}

// Strips the carriage return too, so a file with Windows line ends reads the same.
std::string Trim(std::string_view s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string_view::npos) return {};
  const size_t b = s.find_last_not_of(" \t\r");
  return std::string(s.substr(a, b - a + 1));
}

// The rest of the line after the first n words (a text may hold spaces).
std::string After(const std::string& line, size_t n) {
  // Each round skips the blanks before a word and then the word itself. With n = 3, "expect A text
  // Hello  world" gives "Hello  world", inner spaces kept; a line with no more than n words gives
  // an empty string.
  size_t at = 0;
  for (size_t i = 0; i < n; ++i) {
    at = line.find_first_not_of(" \t", at);
    at = line.find_first_of(" \t", at);
    if (at == std::string::npos) return {};
  }
  return Trim(line.substr(at));
}

// Reads one step; an empty string when it is good, else the problem.
std::string ParseStep(const std::string& line, bool window, ScenarioStep& step) {
  // The line must hold at least one word, since w[0] is read without a check. Each branch checks
  // the argument count before it reads w[1] and beyond.
  const std::vector<std::string> w = Words(line);
  const std::string& verb = w[0];
  const size_t args = w.size() - 1;
  // Empty when exactly n arguments were given, else the usage message, ready to be returned as the
  // problem.
  auto count = [&](size_t n, const char* usage) -> std::string {
    return args == n ? std::string() : std::string("expected: ") + usage;
  };
  if (verb == "wait" || verb == "wait-real") {
    step.kind = verb == "wait" ? Kind::Wait : Kind::WaitReal;
    if (auto e = count(1, (verb + " SECONDS").c_str()); !e.empty()) return e;
    if (!Seconds(w[1], step.seconds)) return "not a number of seconds (0 to 3600): " + w[1];
    return {};
  }
  if (verb == "until") {
    step.kind = Kind::Until;
    if (args != 2 && args != 3) return "expected: until NODE_PATH active|inactive [TIMEOUT]";
    step.target = w[1];
    step.property = w[2];
    if (step.property != "active" && step.property != "inactive")
      return "until waits for active or inactive, not " + step.property;
    // The default time-out is set first and is overwritten only when a third argument is given.
    step.seconds = 10;
    if (args == 3 && !Seconds(w[3], step.seconds))
      return "not a time-out in seconds (0 to 3600): " + w[3];
    return {};
  }
  if (verb == "until-pressable") {
    step.kind = Kind::UntilPressable;
    if (args != 1 && args != 2) return "expected: until-pressable OPERATION [TIMEOUT]";
    step.target = w[1];
    step.seconds = 10;
    if (args == 2 && !Seconds(w[2], step.seconds))
      return "not a time-out in seconds (0 to 3600): " + w[2];
    return {};
  }
  if (verb == "until-still") {
    step.kind = Kind::UntilStill;
    if (args > 1) return "expected: until-still [TIMEOUT]";
    step.seconds = 10;
    if (args == 1 && !Seconds(w[1], step.seconds))
      return "not a time-out in seconds (0 to 3600): " + w[1];
    return {};
  }
  if (verb == "tap" || verb == "press") {
    step.kind = verb == "tap" ? Kind::Tap : Kind::Press;
    if (auto e = count(1, verb == "tap" ? "tap NODE_PATH" : "press OPERATION"); !e.empty())
      return e;
    step.target = w[1];
    return {};
  }
  if (verb == "drag") {
    step.kind = Kind::Drag;
    if (auto e = count(5, "drag X1 Y1 X2 Y2 SECONDS"); !e.empty()) return e;
    float v[4];
    // Negative and off-screen points are accepted, so a drag may begin or end outside the screen;
    // only absurd sizes are refused.
    for (int i = 0; i < 4; ++i)
      if (!Number(w[1 + i], v[i]) || std::fabs(v[i]) > 100000)
        return "not a screen coordinate: " + w[1 + i];
    if (!Seconds(w[5], step.seconds)) return "not a number of seconds (0 to 3600): " + w[5];
    step.from = {v[0], v[1]};
    step.to = {v[2], v[3]};
    return {};
  }
  if (verb == "back") {
    step.kind = Kind::Back;
    return count(0, "back");
  }
  if (verb == "key") {
    step.kind = Kind::Key;
    if (args != 1 && args != 2) return "expected: key NAME [SECONDS]";
    step.target = w[1];
    if (!ScenarioKey(step.target, step.key, step.shift))
      return "no key \"" + step.target +
             "\" (left, right, a, d, up, down, space, enter, tab, shift+tab, escape)";
    // Without a time, seconds stays 0, which the runner takes as a press of a single frame.
    if (args == 2) {
      // HeldBit gives 0 for a key that has no held state, so "key space 2" is refused here.
      if (engine::keys::HeldBit(step.key) == 0)
        return "only a turning key (left, right, a, d) is held for a time";
      if (!Seconds(w[2], step.seconds)) return "not a number of seconds (0 to 3600): " + w[2];
    }
    return {};
  }
  if (verb == "expect") {
    step.kind = Kind::Expect;
    if (args < 2) return "expected: expect NODE_PATH text|active|interactable VALUE";
    step.target = w[1];
    step.property = w[2];
    // Taken from the line rather than from the split words, which would lose the spacing inside a
    // text. With nothing after "text", the value is empty and the node's text must be empty too.
    step.value = After(line, 3);
    if (step.property == "text") return {};  // the text may be empty or hold spaces
    if (step.property != "active" && step.property != "interactable")
      return "expect checks text, active or interactable, not " + step.property;
    if (args != 3 || (step.value != "true" && step.value != "false"))
      return "expect " + step.property + " takes true or false";
    return {};
  }
  if (verb == "expect-focus") {
    step.kind = Kind::ExpectFocus;
    if (auto e = count(1, "expect-focus OPERATION|none"); !e.empty()) return e;
    step.target = w[1];
    return {};
  }
  if (verb == "expect-profile") {
    step.kind = Kind::ExpectProfile;
    if (args < 2) return "expected: expect-profile KEY VALUE";
    step.target = w[1];
    step.value = After(line, 2);
    return {};
  }
  if (verb == "screenshot") {
    step.kind = Kind::Screenshot;
    if (auto e = count(1, "screenshot FILE"); !e.empty()) return e;
    // Refused while reading, so a headless run does not play half a script before it meets the
    // step.
    if (!window) return "screenshot needs the window (not with --headless)";
    step.target = w[1];
    return {};
  }
  return "unknown step \"" + verb + "\"";
}

}  // namespace

bool ScenarioKey(const std::string& name, int& code, bool& shift) {
  namespace k = engine::keys;
  // Names match exactly, case included. "tab" and "shift+tab" share one code and differ only in
  // the shift flag; for an unknown name neither output is touched.
  static constexpr struct {
    const char* name;
    int code;
    bool shift;
  } kKeys[] = {
      {"left", k::kLeft, false},    {"right", k::kRight, false},  {"a", k::kA, false},
      {"d", k::kD, false},          {"up", k::kUp, false},        {"down", k::kDown, false},
      {"space", k::kSpace, false},  {"enter", k::kReturn, false}, {"tab", k::kTab, false},
      {"shift+tab", k::kTab, true}, {"escape", k::kEscape, false}};
  for (const auto& key : kKeys)
    if (name == key.name) {
      code = key.code;
      shift = key.shift;
      return true;
    }
  return false;
}

std::optional<Scenario> ParseScenario(std::string_view text, const std::string& name, bool window,
                                      std::string& error) {
  Scenario scenario;
  scenario.name = name;
  int number = 0;
  size_t at = 0;
  // Blank and comment lines are counted as well, so numbers match what an editor shows. The last
  // line needs no line end: end is then the text's size, which also ends the loop. A script with
  // no steps is valid and gives an empty scenario.
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(at, end - at);
    at = end + 1;
    ++number;
    // The cut is made before the line is split, so an expected text cannot contain '#'.
    if (size_t hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
    std::string line = Trim(raw);
    if (line.empty()) {
      if (end == text.size()) break;
      continue;
    }
    ScenarioStep step;
    step.line = number;
    step.text = line;
    if (std::string problem = ParseStep(line, window, step); !problem.empty()) {
      error = name + ":" + std::to_string(number) + ": " + problem + " (in \"" + line + "\")";
      return std::nullopt;
    }
    scenario.steps.push_back(std::move(step));
    if (end == text.size()) break;
  }
  return scenario;
}

std::optional<Scenario> ReadScenario(const std::string& path, bool window, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::string text;
  // One byte more than the limit is asked for: a file of 1048576 bytes passes, and one that fills
  // the extra byte is known to be too large without reading the rest.
  text.resize(kMaxFileBytes + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxFileBytes) {
    error = path + ": larger than a scenario can be (1 MiB)";
    return std::nullopt;
  }
  if (text.find('\0') != std::string::npos) {
    error = path + ": not a text file";
    return std::nullopt;
  }
  return ParseScenario(text, path, window, error);
}

}  // namespace app
