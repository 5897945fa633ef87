// Replays: a stage recorded while it is played comes back to the same result headless, and a
// replay that does not match the game says where it differs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <sstream>

#include "app/MenuScript.h"
#include "engine/core/World.h"
#include "game/field/GameController.h"
#include "profile/GameData.h"
#include "program/Replay.h"
#include "support/StageJson.h"
#include "tools/sim/Bot.h"
#include "tools/sim/PlaySession.h"
#include "tools/sim/Simulator.h"

namespace tools {
namespace {

using game::Phase;
using testing_support::StageJson;

// Plays the stage as number 3 from seed 42, one volley for each aim, and returns the recording as
// JSON text. Each volley waits until the field has settled and the phase is WaitForShoot. If the
// stage ends before the aims run out, the rest are dropped, so the replay can hold fewer volleys
// than there were aims.
std::string Record(const std::string& stage, std::initializer_list<float> aims, int waitFrames) {
  PlaySession s(42);
  // Handlers that do nothing stand in for the revive offer and the result, so neither of them
  // takes part in the recorded play.
  app::MenuScript::Overrides(s.World()).revive = [] {};
  app::MenuScript::Overrides(s.World()).result = [](bool) {};
  app::ReplayRecorder& recorder = app::ReplayRecorder::Of(s.World());
  s.OpenStageText(stage, 3);
  for (float a : aims) {
    s.RunUntilSettled();
    if (s.CurrentPhase() != Phase::WaitForShoot) break;
    s.Runner().Frames(waitFrames);  // the player takes a moment to aim
    s.Fire(a);
  }
  // The last volley has to finish first, or the snapshot would hold the points, the blocks and the
  // phase of a volley still in flight.
  s.RunUntilSettled();
  auto& gd = profile::GameData::Instance();
  // The frame count is the length of the recording, and a replay with a volley released past it is
  // refused on reading. The phase, points and destroyed blocks are the end that playback has to
  // reach again.
  app::Replay r = recorder.Snapshot(s.World().Time().frameCount, game::PhaseName(s.CurrentPhase()),
                                    gd.NowPoint, gd.DestroyedBlock);
  return r.ToJson();
}

// A stage whose outcome depends on the random draws of its light block.
const std::string kStage = StageJson()
                               .Balls(12)
                               .Points(400)
                               .Block(23, 30, 0, 3)
                               .Block(0, 6, -4, 0)
                               .Block(1, 5, 4, 1)
                               .Block(7, 4, -2, -1)
                               .Block(0, 3, 3, 5)
                               .Text();

TEST(ReplayTest, RecordedStagePlaysBackToTheSameResult) {
  // A volley is stored with the frame it was released in, so the 37 idle frames before each aim
  // are part of what playback has to reproduce.
  std::string json = Record(kStage, {60, 110, 75, 135}, 37);
  auto replay = app::Replay::FromJson(json);
  ASSERT_TRUE(replay);
  // Record stops early once the stage is over, so a count of four shows that the stage lasted long
  // enough for every aim.
  EXPECT_EQ(replay->volleys.size(), 4u);
  EXPECT_EQ(replay->stageNumber, 3);
  std::ostringstream out;
  ReplayResult r = RunReplay(json, out, false);
  EXPECT_TRUE(r.matches) << r.difference;
  EXPECT_EQ(r.sim.volleys, 4);
  // Keeps the match from being an empty one, in which no volley broke a block.
  EXPECT_GT(r.sim.destroyed, 0);
}

// Played with the HUD's buttons as well: the skills, the speed, focus with a touch that turns
// the balls, a rewind; started with a profile of its own. The replay keeps the presses, the
// touch and the profile, and plays back to the same end.
TEST(ReplayTest, PressesAndFocusTouchesPlayBackToo) {
  PlaySession s(42);
  ClosedOffers closed(s.World());  // the store (skill 2 has no stock) is closed at once
  app::ReplayRecorder& recorder = app::ReplayRecorder::Of(s.World());
  {
    // GameData::Instance() is the profile of the current world, so this session's world is made
    // current before the values are set. They have to be in place before the stage opens, because
    // the replay keeps what the player started with.
    engine::World::Scope scope(s.World());
    auto& gd = profile::GameData::Instance();
    gd.Store().SetInt("COIN", 300);
    gd.Store().SetInt("SKILL1", 1);
    gd.Store().SetInt("SKILL2", 0);
  }
  // From stage 8 on, squares may be drawn as coin or shock blocks, so more of this run hangs on
  // the random generator than under number 3.
  ASSERT_TRUE(s.OpenStageText(kStage, 8));
  ASSERT_TRUE(s.RunUntilSettled());
  ASSERT_TRUE(s.Press("Button_Skill1"));
  ASSERT_TRUE(s.Press("Button_Skill2"));  // no stock: the store would open, nothing happens
  ASSERT_TRUE(s.Press("Button_Skill4"));  // a beam: a random column
  // The beam has to play out before the next aim, as Fire must succeed below.
  ASSERT_TRUE(s.RunUntilSettled());
  s.Runner().Frames(9);
  ASSERT_TRUE(s.Fire(70));
  s.Runner().Frames(20);
  // Both buttons are pressed 20 frames after the release, while the volley is under way.
  ASSERT_TRUE(s.Press("Button_Faster"));
  ASSERT_TRUE(s.Press("Button_Focus"));
  s.Runner().Frames(3);
  s.Runner().PressScene({-200, 100});  // focus time: the balls turn towards the touch
  s.Runner().Frames(1);
  // The touch was held for a single frame, which is why the recording ends up with exactly one
  // focus touch.
  s.Runner().Release();
  s.Runner().Frames(30);
  ASSERT_TRUE(s.Press("Button_Rewind"));
  ASSERT_TRUE(s.RunUntilSettled());
  s.Runner().Frames(4);
  ASSERT_TRUE(s.Fire(115));
  s.Runner().Frames(15);
  ASSERT_TRUE(s.Press("Button_EndMove"));
  ASSERT_TRUE(s.RunUntilSettled());
  // Keeps this world current to the end of the test, so that gd is this session's profile in the
  // checks below.
  engine::World::Scope scope(s.World());
  auto& gd = profile::GameData::Instance();
  app::Replay r = recorder.Snapshot(s.World().Time().frameCount, game::PhaseName(s.CurrentPhase()),
                                    gd.NowPoint, gd.DestroyedBlock);
  // Skill1, Skill2, Skill4, Faster, Focus, Rewind and EndMove make seven: the press of Skill2 is
  // kept although there was no stock for it.
  EXPECT_EQ(r.presses.size(), 7u);
  EXPECT_EQ(r.focusTouches.size(), 1u);
  EXPECT_EQ(r.coins, 300);
  // This is the stock from before the stage: 1 and 0 as set above, and 2 for each of the two
  // skills that were not set. The presses of skills 1 and 4 do not lower it.
  EXPECT_EQ(r.stock, (std::array<int, 4>{1, 0, 2, 2}));
  EXPECT_EQ(gd.RewindCount, 1);
  std::ostringstream out;
  ReplayResult played = RunReplay(r.ToJson(), out, false);
  EXPECT_TRUE(played.matches) << played.difference;
  // Without the presses the same volleys end elsewhere.
  r.presses.clear();
  r.focusTouches.clear();
  // Only the presses and touches were removed. The volleys, the generator state and the profile
  // are the same as in the run that matched, so the difference comes from what was cleared.
  EXPECT_FALSE(RunReplay(r.ToJson(), out, false).matches);
}

// Covers two kinds of failure: a replay whose volleys no longer lead to its recorded end, and text
// that cannot be read as a replay. Both come back as a result with matches false and a reason in
// difference.
TEST(ReplayTest, ChangedReplayOrBadTextIsReported) {
  std::string json = Record(kStage, {60, 110}, 5);
  auto replay = app::Replay::FromJson(json);
  ASSERT_TRUE(replay);
  // The recorded end stays as it was, so it still belongs to a first volley aimed at 60.
  replay->volleys[0].aim = 170;  // not what was played
  std::ostringstream out;
  ReplayResult r = RunReplay(replay->ToJson(), out, false);
  EXPECT_FALSE(r.matches);
  EXPECT_FALSE(r.difference.empty());
  // The last text has several of the right keys, but its generator state has two words where four
  // are needed.
  for (const char* bad :
       {"", "{}", "[1]", R"({"stageNumber":1,"stageText":"{}","rng":[1,2],"volleys":[]})"}) {
    ReplayResult b = RunReplay(bad, out, false);
    EXPECT_FALSE(b.matches) << bad;
    EXPECT_NE(b.difference.find("not a replay"), std::string::npos) << bad;
  }
}

TEST(ReplayTest, TheBotsCandidateCopiesLeaveTheRecordingAlone) {
  PlaySession s(42);
  app::MenuScript::Overrides(s.World()).revive = [] {};
  app::ReplayRecorder& recorder = app::ReplayRecorder::Of(s.World());
  ASSERT_TRUE(s.OpenStageText(kStage, 3));
  ASSERT_TRUE(s.RunUntilSettled());
  // One real volley goes first, so the recording is not empty and a volley added by a candidate
  // would show as a second one.
  s.Fire(60);
  ASSERT_TRUE(s.RunUntilSettled());
  ASSERT_EQ(s.CurrentPhase(), Phase::WaitForShoot);
  // The phase and totals are fixed, so two snapshots differ only in what was recorded and in the
  // frame count. Equal texts therefore also show that the session's own clock stood still while
  // the bot tried its aims.
  auto snapshot = [&] { return recorder.Snapshot(s.World().Time().frameCount, "", 0, 0).ToJson(); };
  const std::string before = snapshot();
  // Each candidate builds the stage's field on a copy and fires a volley there.
  Bot bot(kStage, 3, {45, 120});
  bot.Choose(s);
  EXPECT_EQ(snapshot(), before);
  // The bot's choice is not fired, so the single volley is still the one aimed at 60.
  EXPECT_EQ(recorder.Snapshot(0, "", 0, 0).volleys.size(), 1u);
}

// Starts from one good replay and damages one thing at a time. FromJson has to refuse each text
// and name the part at fault.
TEST(ReplayTest, ReplayFileIsCheckedOnRead) {
  using nlohmann::json;
  // The values follow the order of the fields: stage number, stage text, generator state, seconds
  // per frame, volleys as frame and aim, length in frames, phase, points, destroyed blocks,
  // presses, focus touches as frame, x and y, coins and stock. The cases below lean on these
  // numbers: frame 901 is one past the length of 900, and a second volley at frame 40 ties with
  // the first.
  const json good = json::parse(app::Replay{
      3,
      kStage,
      {1, 2, 3, 4},
      1.0 / 60,
      {{40, 60}, {300, 110.5f}},
      900,
      "WaitForShoot",
      20,
      2,
      {{100, "Button_Faster"}, {200, "Button_Skill2"}},
      {{120, 10, 20}},
      150,
      {0, 1, 2, 3}}.ToJson());
  // The unchanged replay has to be accepted, or the refusals below would prove nothing.
  ASSERT_TRUE(app::Replay::FromJson(good.dump()));
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The errors count from 1 while the JSON lists count from 0, so a change to volleys[0] is
  // reported as volley 1.
  struct Case {
    const char* name;
    std::function<void(json&)> change;
    const char* reason;  // part of the error
  } cases[] = {
      {"negative frame", [](json& j) { j["volleys"][0]["frame"] = -1; }, "volley 1: the frame"},
      {"frame past the end", [](json& j) { j["volleys"][1]["frame"] = 901; },
       "volley 2: the frame"},
      {"huge frame", [](json& j) { j["frames"] = 18446744073709551615ull; },
       "\"frames\" is not a frame count"},
      {"frame count past a day", [](json& j) { j["frames"] = 60ull * 60 * 60 * 24 + 1; },
       "\"frames\""},
      {"fractional frame", [](json& j) { j["volleys"][0]["frame"] = 40.5; }, "volley 1: the frame"},
      {"volleys out of order", [](json& j) { j["volleys"][1]["frame"] = 40; },
       "volley 2: released"},
      {"volley without an aim", [](json& j) { j["volleys"][1].erase("aim"); }, "volley 2 has no"},
      {"volley not an object", [](json& j) { j["volleys"][0] = 5; }, "volley 1 has no"},
      {"aim out of range", [](json& j) { j["volleys"][0]["aim"] = 1e6; }, "volley 1: the aim"},
      {"aim too large for a float", [](json& j) { j["volleys"][0]["aim"] = 1e300; },
       "volley 1: the aim"},
      {"huge stage number", [](json& j) { j["stageNumber"] = 2147483647; }, "\"stageNumber\""},
      {"stage number 0", [](json& j) { j["stageNumber"] = 0; }, "\"stageNumber\""},
      {"stage number as text", [](json& j) { j["stageNumber"] = "3"; }, "\"stageNumber\""},
      {"short generator state",
       [](json& j) {
         j["rng"] = {1, 2};
       },
       "\"rng\""},
      {"negative generator word", [](json& j) { j["rng"][0] = -1; }, "\"rng\""},
      {"generator word past 32 bits", [](json& j) { j["rng"][0] = 4294967296ull; }, "\"rng\""},
      {"generator state of zeros",
       [](json& j) {
         // The number of words is right here, so it is the zeros themselves that are refused.
         j["rng"] = {0, 0, 0, 0};
       },
       "\"rng\""},
      {"no frame time", [](json& j) { j["frameSeconds"] = 0; }, "\"frameSeconds\""},
      {"points too large", [](json& j) { j["NowPoint"] = 1e30; }, "\"NowPoint\""},
      {"stage text not a text", [](json& j) { j["stageText"] = 5; }, "\"stageText\""},
      {"stage text not a stage", [](json& j) { j["stageText"] = "[1]"; },
       "the stage in \"stageText\" cannot be played: not a JSON object"},
      {"no volleys", [](json& j) { j.erase("volleys"); }, "\"volleys\""},
      {"no length", [](json& j) { j.erase("frames"); }, "\"frames\""},
      {"presses not a list", [](json& j) { j["presses"] = 3; }, "\"presses\" is not a list"},
      {"press of no button", [](json& j) { j["presses"][0]["button"] = "Button_Win"; },
       "press 1: \"Button_Win\" is not a button of the HUD"},
      {"press without a frame", [](json& j) { j["presses"][1].erase("frame"); }, "press 2 has no"},
      {"presses out of order", [](json& j) { j["presses"][1]["frame"] = 100; },
       "press 2: pressed no later"},
      {"press past the end", [](json& j) { j["presses"][1]["frame"] = 901; }, "press 2: the frame"},
      {"focus touch off the screen", [](json& j) { j["focusTouches"][0]["x"] = 1e9; },
       "focus touch 1: the point"},
      {"focus touch with no point", [](json& j) { j["focusTouches"][0].erase("y"); },
       "focus touch 1 has no"},
      {"negative coins", [](json& j) { j["coins"] = -5; }, "\"coins\""},
      {"short stock",
       [](json& j) {
         j["stock"] = {1, 2};
       },
       "\"stock\""},
      {"negative stock", [](json& j) { j["stock"][3] = -1; }, "\"stock\""},
  };
  for (const Case& c : cases) {
    // Each case changes a fresh copy, so the damage of one does not carry over to the next.
    json j = good;
    c.change(j);
    std::string error;
    EXPECT_FALSE(app::Replay::FromJson(j.dump(), &error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
  std::string error;
  json j = good;
  // The mark holds a place in the written text. Replacing its three characters, quotes included,
  // puts the bare nested array where the phase was, without building such a value in memory.
  j["phase"] = "@";
  std::string text = j.dump();
  text.replace(text.find("\"@\""), 3, deep);
  EXPECT_FALSE(app::Replay::FromJson(text, &error));
  EXPECT_EQ(error, "nested deeper than 64 levels");
}

}  // namespace
}  // namespace tools
