// The replay file: writing and checked reading (the recorder is in ReplayRecorder.cpp).
#include "program/Replay.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "game/field/StageFile.h"
#include "util/JsonHelper.h"

namespace app {

// FromJson accepts a press only if its name matches one of these exactly, so renaming or removing
// an entry makes older replays that use it unreadable.
const std::vector<std::string>& ReplayPress::Buttons() {
  static const std::vector<std::string> names = {
      "Button_Skill1",  "Button_Skill2", "Button_Skill3",  "Button_Skill4",
      "Button_Special", "Button_Rewind", "Button_EndMove", "Button_Focus",
      "Button_Slower",  "Button_Toggle", "Button_Faster"};
  return names;
}

// Writes the members FromJson looks up, under the same keys; a key changed here must change there
// too. ordered_json keeps the order of insertion, so the file lists them as below.
std::string Replay::ToJson() const {
  nlohmann::ordered_json j;
  j["stageNumber"] = stageNumber;
  j["stageText"] = stageText;
  j["rng"] = rng;
  j["frameSeconds"] = frameSeconds;
  // Made an array explicitly: a default JSON value is null and would stay null with no volleys,
  // which FromJson refuses as "not a list". The two lists below need the same.
  nlohmann::ordered_json v = nlohmann::ordered_json::array();
  for (const ReplayVolley& r : volleys) v.push_back({{"frame", r.frame}, {"aim", r.aim}});
  j["volleys"] = std::move(v);
  nlohmann::ordered_json p = nlohmann::ordered_json::array();
  for (const ReplayPress& r : presses) p.push_back({{"frame", r.frame}, {"button", r.button}});
  j["presses"] = std::move(p);
  nlohmann::ordered_json t = nlohmann::ordered_json::array();
  for (const ReplayTouch& r : focusTouches)
    t.push_back({{"frame", r.frame}, {"x", r.x}, {"y", r.y}});
  j["focusTouches"] = std::move(t);
  j["coins"] = coins;
  j["stock"] = stock;
  j["frames"] = frames;
  j["phase"] = phase;
  j["NowPoint"] = nowPoint;
  j["DestroyedBlock"] = destroyedBlock;
  return j.dump(2);
}

namespace {

// A touch lies on the screen: within a few screens of the scene's middle.
constexpr float kMaxTouch = 4000;

// A whole number from 0 to max (a frame count): negative, fractional and larger values fail.
bool ReadCount(const nlohmann::json& j, uint64_t max, uint64_t& out) {
  // The parser stores whole numbers without a minus sign as unsigned, so ordinary counts take this
  // branch and can use the full 64 bits.
  if (j.is_number_unsigned()) {
    out = j.get<uint64_t>();
  } else if (j.is_number_integer()) {
    if (j.get<int64_t>() < 0) return false;
    out = static_cast<uint64_t>(j.get<int64_t>());
  } else {
    // Other kinds of value, such as a number written with a decimal point, go through an int, so
    // they cannot exceed the range of int whatever max allows.
    int whole = 0;
    if (!util::ReadJson(j, whole) || whole < 0) return false;
    out = static_cast<uint64_t>(whole);
  }
  return out <= max;
}

}  // namespace

// Checks members one at a time and stops at the first problem, returning no partly filled replay.
// stageNumber, stageText, rng, frames and volleys are required; the others keep the defaults of
// Replay when absent. Keys it does not look up are ignored.
std::optional<Replay> Replay::FromJson(const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Replay> {
    // The caller may pass null when it does not want the reason.
    if (error) *error = why;
    return std::nullopt;
  };
  std::string why;
  std::optional<nlohmann::json> doc = engine::ParseJson(text, &why);
  if (!doc) return fail(why);
  const nlohmann::json& j = *doc;
  if (!j.is_object()) return fail("not a JSON object");
  // The pointer leads into doc, which lives until the function returns; null means the key is
  // absent.
  auto member = [&](const char* key) -> const nlohmann::json* {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
  };
  Replay r;
  const nlohmann::json* m = member("stageNumber");
  if (!m || !util::ReadJson(*m, r.stageNumber) || r.stageNumber < 1 ||
      r.stageNumber > kMaxStageNumber)
    return fail("\"stageNumber\" is not a stage number from 1 to " +
                std::to_string(kMaxStageNumber));
  m = member("stageText");
  if (!m || !m->is_string()) return fail("\"stageText\" is not a text");
  r.stageText = m->get<std::string>();
  // The stage is read here only to prove that it can be played; the replay keeps the text itself.
  if (const game::StageRead stage = game::ReadStageText(r.stageText); !stage.Playable())
    return fail("the stage in \"stageText\" cannot be played: " + stage.error);
  m = member("rng");
  // The size is compared first, so the loop never indexes past the array. One bad entry clears
  // rngOk and ends the loop.
  bool rngOk = m && m->is_array() && m->size() == r.rng.size();
  for (size_t i = 0; rngOk && i < r.rng.size(); ++i) {
    uint64_t v = 0;
    rngOk = ReadCount((*m)[i], UINT32_MAX, v);
    // A refused v may be cut short by this cast, but rngOk is false by then and the whole replay
    // is rejected.
    r.rng[i] = static_cast<uint32_t>(v);
  }
  if (!rngOk || r.rng == std::array<uint32_t, 4>{})
    return fail("\"rng\" is not a random generator state (four numbers, not all 0)");
  if ((m = member("frameSeconds"))) {
    // Written as a negated range so that NaN, for which every comparison is false, is refused too.
    if (!m->is_number() || !(m->get<double>() > 0 && m->get<double>() <= 1))
      return fail("\"frameSeconds\" is not a frame time above 0 and at most 1 s");
    r.frameSeconds = m->get<double>();
  }
  // The length is always recorded: the volleys lie within it.
  if (!(m = member("frames")) || !ReadCount(*m, kMaxFrames, r.frames))
    return fail("\"frames\" is not a frame count from 0 to " + std::to_string(kMaxFrames));
  // Read ahead of the three lists because it bounds their frames. With "frames" at 600, an entry
  // at frame 600 passes and one at 601 fails. Members are looked up by key, so their order in the
  // text does not matter.
  const uint64_t lastFrame = r.frames;
  m = member("volleys");
  if (!m || !m->is_array()) return fail("\"volleys\" is not a list");
  for (const nlohmann::json& v : *m) {
    // Counts from 1 for the message: with two volleys already accepted, the next is "volley 3".
    const std::string which = "volley " + std::to_string(r.volleys.size() + 1);
    ReplayVolley volley;
    // The lookup is skipped for an entry that is not an object; the test below checks is_object
    // first and so reports it as lacking its members.
    auto frame = v.is_object() ? v.find("frame") : v.end();
    auto aim = v.is_object() ? v.find("aim") : v.end();
    if (!v.is_object() || frame == v.end() || aim == v.end())
      return fail(which + " has no \"frame\" and \"aim\"");
    if (!ReadCount(*frame, lastFrame, volley.frame))
      return fail(which + ": the frame is not from 0 to the replay's last, " +
                  std::to_string(lastFrame));
    // Frames must rise strictly, so a frame holds at most one volley: 120 followed by 120 is
    // refused, 120 followed by 121 passes. The first volley has nothing to be compared with.
    if (!r.volleys.empty() && volley.frame <= r.volleys.back().frame)
      return fail(which + ": released no later than the volley before it");
    // Both ends are allowed, and the negated form refuses NaN as well.
    if (!util::ReadJson(*aim, volley.aim) || !(volley.aim >= -180 && volley.aim <= 180))
      return fail(which + ": the aim is not an angle from -180 to 180 degrees");
    r.volleys.push_back(volley);
  }
  // Presses and focus touches (absent from replays of play without the HUD): in frame order,
  // within the replay's length.
  if ((m = member("presses"))) {
    if (!m->is_array()) return fail("\"presses\" is not a list");
    for (const nlohmann::json& p : *m) {
      const std::string which = "press " + std::to_string(r.presses.size() + 1);
      auto frame = p.is_object() ? p.find("frame") : p.end();
      auto button = p.is_object() ? p.find("button") : p.end();
      if (!p.is_object() || frame == p.end() || button == p.end() || !button->is_string())
        return fail(which + " has no \"frame\" and \"button\"");
      ReplayPress press;
      if (!ReadCount(*frame, lastFrame, press.frame))
        return fail(which + ": the frame is not from 0 to the replay's last, " +
                    std::to_string(lastFrame));
      // The same strict order as for volleys, but within this list only: a press may share its
      // frame with a volley or a touch.
      if (!r.presses.empty() && press.frame <= r.presses.back().frame)
        return fail(which + ": pressed no later than the press before it");
      press.button = button->get<std::string>();
      const auto& known = ReplayPress::Buttons();
      if (std::find(known.begin(), known.end(), press.button) == known.end())
        return fail(which + ": \"" + press.button.substr(0, 40) + "\" is not a button of the HUD");
      // Reached only with a known name and a later frame, so back() above is a valid press to
      // compare the next one with.
      r.presses.push_back(press);
    }
  }
  if ((m = member("focusTouches"))) {
    if (!m->is_array()) return fail("\"focusTouches\" is not a list");
    for (const nlohmann::json& t : *m) {
      const std::string which = "focus touch " + std::to_string(r.focusTouches.size() + 1);
      auto frame = t.is_object() ? t.find("frame") : t.end();
      auto x = t.is_object() ? t.find("x") : t.end();
      auto y = t.is_object() ? t.find("y") : t.end();
      if (!t.is_object() || frame == t.end() || x == t.end() || y == t.end())
        return fail(which + " has no \"frame\", \"x\" and \"y\"");
      ReplayTouch touch;
      if (!ReadCount(*frame, lastFrame, touch.frame))
        return fail(which + ": the frame is not from 0 to the replay's last, " +
                    std::to_string(lastFrame));
      if (!r.focusTouches.empty() && touch.frame <= r.focusTouches.back().frame)
        return fail(which + ": made no later than the touch before it");
      // The limit holds for each axis on its own and on both sides of zero: x = -4000 passes and x
      // = 4001 fails. Negating the comparison catches NaN too.
      if (!util::ReadJson(*x, touch.x) || !util::ReadJson(*y, touch.y) ||
          !(std::fabs(touch.x) <= kMaxTouch) || !(std::fabs(touch.y) <= kMaxTouch))
        return fail(which + ": the point is not on the screen");
      r.focusTouches.push_back(touch);
    }
  }
  // An absent member skips the check and leaves the default; one that is present must be readable
  // and not negative.
  if ((m = member("coins")) && (!util::ReadJson(*m, r.coins) || r.coins < 0))
    return fail("\"coins\" is not a number of coins");
  if ((m = member("stock"))) {
    // The list must have exactly as many entries as the stock array, so a shorter one is refused
    // rather than filled up. The loop stops at the first unreadable or negative entry.
    bool ok = m->is_array() && m->size() == r.stock.size();
    for (size_t i = 0; ok && i < r.stock.size(); ++i)
      ok = util::ReadJson((*m)[i], r.stock[i]) && r.stock[i] >= 0;
    if (!ok) return fail("\"stock\" is not the four skills' stock");
  }
  // Only the type is checked; any text is accepted as a phase.
  if ((m = member("phase"))) {
    if (!m->is_string()) return fail("\"phase\" is not a text");
    r.phase = m->get<std::string>();
  }
  // Unlike coins, this and DestroyedBlock have no lower bound, so negative numbers pass.
  if ((m = member("NowPoint")) && !util::ReadJson(*m, r.nowPoint))
    return fail("\"NowPoint\" is not a whole number");
  if ((m = member("DestroyedBlock")) && !util::ReadJson(*m, r.destroyedBlock))
    return fail("\"DestroyedBlock\" is not a whole number");
  return r;
}

}  // namespace app
