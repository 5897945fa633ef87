// The simulator's output for a few fixed runs, pinned byte for byte by files under
// tests/golden/: the development stages (tests/fixtures/stages) fired with lists of aims (played
// under several stage numbers and seeds, so the random draws of coin blocks, lights and items
// count), a bot run, the soak's log, a replay recorded from scripted play and that replay played
// back. A change of the game's behaviour shows here as a changed byte. After an intended change,
// run the test with VOLLEY_UPDATE_GOLDEN=1 to write the files again, and review their difference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/MenuScript.h"
#include "game/field/GameController.h"
#include "profile/GameData.h"
#include "program/Replay.h"
#include "tools/sim/Bot.h"
#include "tools/sim/Invariants.h"
#include "tools/sim/PlaySession.h"
#include "tools/sim/Simulator.h"
#include "tools/sim/Soak.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

fs::path SourceDir() {
  return fs::path(VOLLEY_SOURCE_DIR);
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string DevStage(int n) {
  return ReadFile(SourceDir() / "tests" / "fixtures" / "stages" /
                  ("stage" + std::to_string(n) + ".json"));
}

bool Updating() {
  const char* v = std::getenv("VOLLEY_UPDATE_GOLDEN");
  return v && *v && std::string(v) != "0";
}

// Compares the output with its golden file, or writes the file when updating.
void ExpectGolden(const std::string& name, const std::string& actual) {
  fs::path file = SourceDir() / "tests" / "golden" / name;
  if (Updating()) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << actual;
    return;
  }
  ASSERT_TRUE(fs::exists(file)) << file << " is missing (VOLLEY_UPDATE_GOLDEN=1 writes it)";
  std::string expected = ReadFile(file);
  if (expected == actual) return;
  // Name the first line that differs; the whole text would be too long to read.
  std::istringstream e(expected), a(actual);
  std::string le, la;
  int line = 1;
  while (std::getline(e, le) && std::getline(a, la) && le == la) ++line;
  ADD_FAILURE() << name << " differs from line " << line << "\n  expected: " << le.substr(0, 400)
                << "\n  actual:   " << la.substr(0, 400);
}

// The report line without the wall-clock time, which no two runs share.
std::string Report(const std::string& stage, int run, uint64_t seed, const SimResult& r) {
  std::string line = ReportLine(stage, run, seed, r);
  const std::string key = ",\"wallSeconds\":";
  size_t at = line.find(key);
  if (at == std::string::npos) return line;
  size_t end = line.find_first_of(",}", at + key.size());
  return line.erase(at, end - at);
}

struct AimRun {
  const char* golden;
  int file;    // development stage file (tests/fixtures/stages)
  int number;  // stage number it is played as (from 8 on, squares may become coin blocks)
  uint64_t seed;
  const char* aims;
  const char* revive;
};

const AimRun kAimRuns[] = {
    {"aims-stage4.txt", 4, 4, 3, "90,47.5,120,60,135,100,30,150,75,20", ""},
    {"aims-stage5.txt", 5, 5, 11, "60,120,90,33.3,146.7,80,100", ""},
    {"aims-stage6-as-9.txt", 6, 9, 5, "95,40,140,65,115,25,155,85,50,130,70,110", "decline"},
    {"aims-stage7-as-12.txt", 7, 12, 8, "30,150,45,135,60,120,75,105,90,10,170", "accept"},
    // The player's other actions: the skills, the shock ball, the volley bar's buttons, and
    // presses the game refuses.
    {"actions-stage3.txt", 3, 3, 6, "special,90,special,60,faster@20,faster@40,faster@50,120", ""},
    {"actions-stage7-as-9.txt", 7, 9, 4,
     "skill1,90,skill2,skill3,skill4,60,faster@10,faster@20,rewind@40,80,endmove@30,slower@31,"
     "special,skill3,70,rewind@5,110",
     ""},
};

TEST(PinnedOutputTest, StagesFiredWithAims) {
  for (const AimRun& run : kAimRuns) {
    SCOPED_TRACE(run.golden);
    SimOptions o;
    o.stageText = DevStage(run.file);
    o.stageNumber = run.number;
    o.seed = run.seed;
    o.revive = run.revive;
    ASSERT_TRUE(ParseAims(run.aims, o.aims));
    std::ostringstream out;
    SimResult r = RunSimulation(o, out);
    out << Report("stage" + std::to_string(run.file), 0, run.seed, r) << "\n";
    for (const std::string& refused : r.refusals) out << "refused " << refused << "\n";
    for (const std::string& v : r.violations) out << "VIOLATION " << v << "\n";
    ExpectGolden(run.golden, out.str());
  }
}

TEST(PinnedOutputTest, BotRun) {
  std::ostringstream out;
  for (int file : {3, 6}) {
    SimOptions o;
    o.stageText = DevStage(file);
    o.stageNumber = file + 6;
    o.bot = true;
    o.candidates = Bot::EvenAngles(8);
    o.seed = 2;
    o.revive = "decline";
    SimResult r = RunSimulation(o, out);
    out << Report("stage" + std::to_string(file), 0, o.seed, r) << "\n";
  }
  ExpectGolden("bot-stages3-6.txt", out.str());
}

TEST(PinnedOutputTest, SoakLog) {
  std::vector<SoakStage> stages;
  for (int n = 1; n <= 7; ++n) stages.push_back({"stage" + std::to_string(n), DevStage(n), n, ""});
  SoakOptions o;
  o.runs = 2;
  o.seed = 9;
  o.candidates = 4;
  std::ostringstream log;
  SoakReport r = RunSoak(stages, o, InvariantChecker::FieldChecks(), log);
  log << r.stageRuns << " stage runs, " << r.volleys << " volleys, " << r.violations.size()
      << " violations\n";
  ExpectGolden("soak-stages1-7.txt", log.str());
}

// A replay of stage 7 played as stage 10, recorded from play with pauses before each aim.
std::string RecordReplay() {
  PlaySession s(42);
  app::MenuScript::Overrides(s.World()).revive = [] {};
  app::MenuScript::Overrides(s.World()).result = [](bool) {};
  app::MenuScript::Overrides(s.World()).lastChance = [](bool, bool) {};  // declined
  app::ReplayRecorder& recorder = app::ReplayRecorder::Of(s.World());
  s.OpenStageText(DevStage(7), 10);
  int wait = 3;
  for (float a : {62.5f, 118.f, 41.f, 150.f, 90.f, 75.5f}) {
    s.RunUntilSettled();
    if (s.CurrentPhase() != game::Phase::WaitForShoot) break;
    s.Runner().Frames(wait);
    wait = wait * 3 % 41;
    s.Fire(a);
  }
  s.RunUntilSettled();
  auto& gd = profile::GameData::Instance();
  app::Replay r = recorder.Snapshot(s.World().Time().frameCount, game::PhaseName(s.CurrentPhase()),
                                    gd.NowPoint, gd.DestroyedBlock);
  return r.ToJson();
}

TEST(PinnedOutputTest, ReplayRecordedAndPlayedBack) {
  ExpectGolden("replay-stage7-as-10.json", RecordReplay());
  std::string replay = ReadFile(SourceDir() / "tests" / "golden" / "replay-stage7-as-10.json");
  std::ostringstream out;
  ReplayResult r = RunReplay(replay, out, true);
  EXPECT_TRUE(r.matches) << r.difference;
  out << Report("replay", 0, 0, r.sim) << "\n";
  ExpectGolden("replay-stage7-as-10.txt", out.str());
}

}  // namespace
}  // namespace tools
