// Replays: a stage recorded while it is played comes back to the same result headless, and a
// replay that does not match the game says where it differs.
#include <gtest/gtest.h>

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

std::string Record(const std::string& stage, std::initializer_list<float> aims, int waitFrames) {
  PlaySession s(42);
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
  s.RunUntilSettled();
  auto& gd = profile::GameData::Instance();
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
  std::string json = Record(kStage, {60, 110, 75, 135}, 37);
  auto replay = app::Replay::FromJson(json);
  ASSERT_TRUE(replay);
  EXPECT_EQ(replay->volleys.size(), 4u);
  EXPECT_EQ(replay->stageNumber, 3);
  std::ostringstream out;
  ReplayResult r = RunReplay(json, out, false);
  EXPECT_TRUE(r.matches) << r.difference;
  EXPECT_EQ(r.sim.volleys, 4);
  EXPECT_GT(r.sim.destroyed, 0);
}

TEST(ReplayTest, ChangedReplayOrBadTextIsReported) {
  std::string json = Record(kStage, {60, 110}, 5);
  auto replay = app::Replay::FromJson(json);
  ASSERT_TRUE(replay);
  replay->volleys[0].aim = 170;  // not what was played
  std::ostringstream out;
  ReplayResult r = RunReplay(replay->ToJson(), out, false);
  EXPECT_FALSE(r.matches);
  EXPECT_FALSE(r.difference.empty());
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
  s.Fire(60);
  ASSERT_TRUE(s.RunUntilSettled());
  ASSERT_EQ(s.CurrentPhase(), Phase::WaitForShoot);
  auto snapshot = [&] { return recorder.Snapshot(s.World().Time().frameCount, "", 0, 0).ToJson(); };
  const std::string before = snapshot();
  // Each candidate builds the stage's field on a copy and fires a volley there.
  Bot bot(kStage, 3, {45, 120});
  bot.Choose(s);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(recorder.Snapshot(0, "", 0, 0).volleys.size(), 1u);
}

}  // namespace
}  // namespace tools
