// The soak and its invariant checks: a sound field passes, a broken one is caught, and every
// violation comes with a command line that plays the same game again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "app/MenuScript.h"
#include "engine/colliders/Collider.h"
#include "engine/core/Node.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/field/BallManager.h"
#include "game/field/BallScript.h"
#include "game/field/BlockManager.h"
#include "game/field/Define.h"
#include "game/field/FieldGrid.h"
#include "game/field/GameController.h"
#include "game/skills/SkillManager.h"
#include "game/ui/UIManager.h"
#include "profile/GameData.h"
#include "support/StageJson.h"
#include "tools/sim/FieldDump.h"
#include "tools/sim/Invariants.h"
#include "tools/sim/PlaySession.h"
#include "tools/sim/Simulator.h"
#include "tools/sim/Soak.h"

namespace tools {
namespace {

using game::Phase;
using testing_support::StageJson;

bool Has(const std::vector<std::string>& problems, const std::string& name) {
  for (const auto& p : problems)
    if (p.rfind(name, 0) == 0) return true;
  return false;
}

TEST(SoakTest, SoundStagesPassEveryCheck) {
  std::vector<SoakStage> stages = {
      {"rows",
       StageJson()
           .Balls(10)
           .Points(200)
           .Block(0, 4, -2, 3)
           .Block(0, 6, 2, 4)
           .Block(0, 3, 0, 9)
           .Text(),
       1, ""},
      {"mixed",
       StageJson()
           .Balls(8)
           .Points(300)
           .Block(1, 5, -3, 2)
           .Block(7, 4, 3, 1)
           .Block(15, 1, 0, -3)
           .Text(),
       2, ""},
  };
  SoakOptions o;
  o.runs = 2;
  o.candidates = 5;
  std::ostringstream log;
  SoakReport r = RunSoak(stages, o, InvariantChecker::FieldChecks(), log);
  EXPECT_EQ(r.stageRuns, 4);
  EXPECT_GT(r.volleys, 0);
  EXPECT_TRUE(r.violations.empty()) << r.violations.front();
}

// On several threads each stage plays its runs in a world of its own; the log, the counts and
// the violations come out as one thread in one world tells them, on any number of threads.
TEST(SoakTest, OnSeveralThreadsTheSoakTellsTheSame) {
  std::vector<SoakStage> stages;
  for (int n = 1; n <= 7; ++n) {
    std::ifstream in(std::filesystem::path(VOLLEY_SOURCE_DIR) / "tests" / "fixtures" / "stages" /
                     ("stage" + std::to_string(n) + ".json"));
    std::ostringstream text;
    text << in.rdbuf();
    stages.push_back({"stage" + std::to_string(n), text.str(), n + 5, ""});
  }
  // A stage that always fails a check, so that the violations' order is compared too.
  stages.push_back({"outside", StageJson().Balls(3).Points(10).Block(0, 2, 0, 2).Text(), 9, ""});
  InvariantChecker checker = InvariantChecker::FieldChecks();
  checker.Add(CheckPoint::AfterStage, "always", [](PlaySession& s) {
    return "stage " + std::to_string(profile::GameData::LiveIn(s.World())->NowStage) + " checked";
  });
  std::string first;
  for (int threads : {1, 2, 5}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    SoakOptions o;
    o.runs = 2;
    o.seed = 3;
    o.candidates = 4;
    o.threads = threads;
    std::ostringstream log;
    const SoakReport r = RunSoak(stages, o, checker, log);
    log << r.stageRuns << " stage runs, " << r.volleys << " volleys\n";
    for (const std::string& v : r.violations) log << v << "\n";
    EXPECT_EQ(r.stageRuns, 16);
    EXPECT_EQ(r.violations.size(), 16u);
    if (first.empty())
      first = log.str();
    else
      EXPECT_EQ(log.str(), first);
  }
}

TEST(SoakTest, ChecksCatchABrokenField) {
  PlaySession s;
  ASSERT_TRUE(s.OpenStageText(StageJson().Balls(5).Block(0, 5, 0, 2).Text()));
  ASSERT_TRUE(s.RunUntilPhase(Phase::WaitForShoot));
  InvariantChecker checks = InvariantChecker::FieldChecks();
  EXPECT_TRUE(checks.Run(CheckPoint::AfterVolley, s).empty());

  s.Blocks()->CreateBlock(3, 0, 2, game::BlockType::Square, 0);  // a second block on a taken cell
  s.Blocks()->MoveBlocks(0, 0, true);
  s.Balls()->nxtBall = 2;  // counts that do not add up
  auto problems = checks.Run(CheckPoint::AfterVolley, s);
  EXPECT_TRUE(Has(problems, "one block per cell"));
  EXPECT_TRUE(Has(problems, "ball counts"));

  // A check added later (the profile's, say) runs with the others.
  checks.Add(CheckPoint::AfterStage, "profile", [](PlaySession&) { return std::string("broken"); });
  EXPECT_TRUE(Has(checks.Run(CheckPoint::AfterStage, s), "profile"));
}

}  // namespace
}  // namespace tools

namespace tools {
namespace {

TEST(SoakTest, LaunchPointLauncherCountAndCollidersAreChecked) {
  PlaySession s;
  ASSERT_TRUE(s.OpenStageText(StageJson().Balls(5).Block(0, 5, 0, 2).Text()));
  ASSERT_TRUE(s.RunUntilSettled());
  InvariantChecker checks = InvariantChecker::FieldChecks();
  ASSERT_TRUE(checks.Run(CheckPoint::AfterVolley, s).empty());
  EXPECT_EQ(LauncherCount(s), 5);

  s.Balls()->nxtSpawnPos.x = game::FieldGrid::LAUNCH_X_LIMIT;  // against the wall: fine
  EXPECT_TRUE(checks.Run(CheckPoint::AfterVolley, s).empty());
  s.Balls()->nxtSpawnPos.x = -366.58f;  // inside the wall
  EXPECT_TRUE(Has(checks.Run(CheckPoint::AfterVolley, s), "launch point"));
  s.Balls()->nxtSpawnPos.x = 0;

  // A collider off its block's cell.
  auto* col = s.Blocks()->GetChildScript(0)->GetNode()->GetComponent<engine::Collider>();
  col->offset = {-32.5f, 0};
  EXPECT_TRUE(Has(checks.Run(CheckPoint::AfterVolley, s), "colliders on their cells"));
  col->offset = {};

  // Counts that add up but a launcher that shows something else.
  s.Balls()->curBall = s.Balls()->maxBall = 4;
  EXPECT_TRUE(Has(checks.Run(CheckPoint::AfterVolley, s), "ball counts"));
  s.Balls()->SetCurBall(4);
  EXPECT_TRUE(checks.Run(CheckPoint::AfterVolley, s).empty());
}

// The skills' and the gauge's rules: a negative gauge, a gauge that shows other than its
// points, negative coins or stock, and a skill bar that does not show the stock.
TEST(SoakTest, GaugeStockAndSkillBarAreChecked) {
  PlaySession s;
  ASSERT_TRUE(s.OpenStageText(StageJson().Balls(5).Block(1, 5, 0, 2).Text(), 8));
  ASSERT_TRUE(s.RunUntilSettled());
  engine::World::Scope scope(s.World());
  InvariantChecker checks = InvariantChecker::FieldChecks();
  ASSERT_TRUE(checks.Run(CheckPoint::AfterVolley, s).empty());
  auto& gd = profile::GameData::Instance();
  game::SkillManager& sm = *game::SkillManager::instance();
  game::UIManager& ui = *game::UIManager::instance();
  struct Case {
    const char* check;
    std::function<void()> breakIt, mend;
  } cases[] = {
      {"special gauge", [&] { sm.specialGauge = -3; }, [&] { sm.SetSpecialGauge(0); }},
      {"special gauge", [&] { ui.specialGauge = 0.5f; }, [&] { sm.SetSpecialGauge(0); }},
      {"coins and stock", [&] { gd.Store().SetInt("COIN", -1); },
       [&] { gd.Store().SetInt("COIN", 500); }},
      {"coins and stock", [&] { gd.Store().SetInt("SKILL3", -2); },
       [&] { gd.Store().SetInt("SKILL3", 2); }},
      {"skill bar", [&] { gd.Store().SetInt("SKILL2", 7); }, [&] { gd.SetSkill(2, 2); }},
      {"skill bar", [&] { ui.gameControl.btnEndMove->interactable = true; },
       [&] { ui.gameControl.btnEndMove->interactable = false; }},
  };
  for (const Case& c : cases) {
    c.breakIt();
    EXPECT_TRUE(Has(checks.Run(CheckPoint::AfterVolley, s), c.check)) << c.check;
    c.mend();
    EXPECT_TRUE(checks.Run(CheckPoint::AfterVolley, s).empty()) << c.check;
  }
}

TEST(SoakTest, VolleyWatchCountsTheBallsFired) {
  PlaySession s;
  ASSERT_TRUE(s.OpenStageText(StageJson().Balls(5).Block(0, 50, 0, 2).Text()));
  ASSERT_TRUE(s.RunUntilSettled());
  {
    VolleyWatch watch(s);
    ASSERT_TRUE(s.Fire(90));
    ASSERT_TRUE(s.RunUntilSettled(60 * 60, [&] { watch.Frame(s); }));
    EXPECT_EQ(watch.Fired(), 5);
    EXPECT_TRUE(watch.Finish(s).empty());
  }
  // A launcher that promised more than the volley fired.
  s.Balls()->RefreshCountText();
  s.Controller()->GetNode()->Find("Text_Count")->GetComponent<engine::Text>()->text = "x9";
  VolleyWatch watch(s);
  ASSERT_TRUE(s.Fire(90));
  engine::log::Error("a fault during the volley");
  ASSERT_TRUE(s.RunUntilSettled(60 * 60, [&] { watch.Frame(s); }));
  EXPECT_EQ(watch.Fired(), 5);
  auto problems = watch.Finish(s);
  EXPECT_TRUE(Has(problems, "balls fired"));
  EXPECT_TRUE(Has(problems, "error logged: a fault during the volley"));
}

// The development stages the tests play (tests/fixtures/stages of the source tree).
std::filesystem::path DevStages() {
  return std::filesystem::path(VOLLEY_SOURCE_DIR) / "tests" / "fixtures" / "stages";
}

// The soak plays every stage run in one world; each command line it prints must play the same
// game in a fresh one, whatever ran in the soak's world before.
TEST(SoakTest, PrintedCommandLinesReplayTheSameField) {
  const std::filesystem::path root = DevStages();
  ASSERT_TRUE(std::filesystem::exists(root / "stage1.json")) << root;
  std::vector<SoakStage> stages;
  for (int n : {2, 6}) {
    std::ifstream in(root / ("stage" + std::to_string(n) + ".json"));
    ASSERT_TRUE(in) << "stage " << n;
    std::stringstream text;
    text << in.rdbuf();
    stages.push_back({"stage" + std::to_string(n), text.str(), n, "--stages " + std::to_string(n)});
  }
  // A probe that "fails" after every volley with the field as it stands.
  InvariantChecker probe;
  probe.Add(CheckPoint::AfterVolley, "probe", [](PlaySession& s) {
    return s.CurrentPhase() == Phase::WaitForShoot ? DumpField(s) : std::string();
  });
  SoakOptions o;
  o.runs = 1;
  o.candidates = 32;
  std::ostringstream log;
  SoakReport r = RunSoak(stages, o, probe, log);
  ASSERT_FALSE(r.violations.empty());
  int replayed = 0;
  for (const std::string& v : r.violations) {
    const size_t at = v.find("probe: ");
    const size_t cmd = v.find("reproduce: volley-sim --stages ");
    ASSERT_NE(at, std::string::npos) << v;
    ASSERT_NE(cmd, std::string::npos) << v;
    const std::string field = v.substr(at + 7, v.find('\n') - at - 7);
    std::istringstream words(v.substr(cmd + 31));
    SimOptions sim;
    std::string word, aims;
    words >> sim.stageNumber;
    while (words >> word) {
      if (word == "--seed") words >> sim.seed;
      if (word == "--aims") words >> aims;
    }
    sim.stageText = stages[sim.stageNumber == 2 ? 0 : 1].text;
    ASSERT_TRUE(ParseAims(aims, sim.aims)) << v;
    std::ostringstream out;
    RunSimulation(sim, out);
    std::string last, line;
    for (std::istringstream lines(out.str()); std::getline(lines, line);) last = line;
    EXPECT_EQ(last, field) << v;
    ++replayed;
  }
  EXPECT_GT(replayed, 3);
}

}  // namespace
}  // namespace tools

namespace tools {
namespace {

// Balls bouncing flat between the walls never come down: after LONG_VOLLEY_FRAMES the tools
// press End-move, as a player would, and the stage goes on.
TEST(LongVolleyTest, AVolleyThatNeverComesDownIsEndedAsAPlayerEndsIt) {
  PlaySession s(2);
  ClosedOffers closed(s.World());
  s.OpenStageText(testing_support::StageJson().Balls(3).Points(10).Block(0, 50, 0, 5).Text(), 1);
  ASSERT_TRUE(s.RunUntilSettled());
  ASSERT_TRUE(s.Fire(90));
  s.Runner().Frames(20);  // every ball fired
  int flat = 0;
  {
    engine::World::Scope scope(s.World());
    game::BallManager* bm = s.Balls();
    for (int i = 0; i < bm->BallNodeCount(); ++i) {
      game::BallScript* b = bm->GetChildScript(i);
      if (!b || !b->isMove) continue;
      b->GetNode()->SetLocalPosition(0, 100);
      b->curSpd = b->nxtSpd = {1.35f, 0};
      ++flat;
    }
  }
  ASSERT_EQ(flat, 3);
  EXPECT_FALSE(s.RunUntilSettled(PlaySession::LONG_VOLLEY_FRAMES - 100));
  EXPECT_EQ(s.CurrentPhase(), Phase::WaitForGroup) << "the balls were still in flight";
  EXPECT_TRUE(s.RunUntilSettled(PlaySession::LONG_VOLLEY_FRAMES + 2000));
  EXPECT_EQ(s.CurrentPhase(), Phase::WaitForShoot);
  EXPECT_EQ(s.Balls()->GetCurBall(), 3);  // every ball home for the next volley
  EXPECT_FALSE(s.EndVolley());            // no volley in flight: nothing to end
}

}  // namespace
}  // namespace tools

namespace tools {
namespace {

// The log is the process's: a volley's watch takes the errors its own world logs, not those
// of a session playing on another thread meanwhile.
TEST(VolleyWatchTest, TakesOnlyTheErrorsOfItsOwnWorld) {
  PlaySession mine(1), other(2);
  mine.OpenStageText(testing_support::StageJson().Balls(2).Points(10).Block(0, 9, 0, 3).Text(), 1);
  VolleyWatch watch(mine);
  std::thread elsewhere([&] {
    engine::World::Scope scope(other.World());
    engine::log::Error("an error of the other world");
  });
  elsewhere.join();
  {
    engine::World::Scope scope(mine.World());
    engine::log::Error("an error of this world");
  }
  int mineSeen = 0, otherSeen = 0;
  for (const std::string& p : watch.Finish(mine)) {
    mineSeen += p.find("an error of this world") != std::string::npos;
    otherSeen += p.find("an error of the other world") != std::string::npos;
  }
  EXPECT_EQ(mineSeen, 1);
  EXPECT_EQ(otherSeen, 0);
}

}  // namespace
}  // namespace tools
