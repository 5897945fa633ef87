// The stages the game ships: numbered without gaps, every file read without a problem, the
// made stages with the counts their balancing measured (the report beside them says so), and
// the event stages among them. (That the bot wins them is played by the shipped_stages_won
// test for a sample, and by scripts/check-stages.sh for every one.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/field/Define.h"
#include "game/field/StageFile.h"
#include "profile/GameData.h"
#include "tools/sim/PlaySession.h"

namespace {

namespace fs = std::filesystem;

// Checks the stage files on disk against three sources that must agree: their own numbering, the
// balance report and the event table. Small helpers locate the folder under the source tree, read
// whole files and count the consecutive stage numbers. The first two tests parse the stage text
// directly, without running a game. The third reads the event list from the profile data of a play
// session's world. StageCount ties them together, as the report and the events are both held to
// it.
fs::path StagesDir() {
  return fs::path(VOLLEY_SOURCE_DIR) / "assets" / "Stages";
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Counts up from stage1.json and stops at the first missing number, so files 1, 2 and 4 give 2.
// The directory count below then shows the stray file: 3 against 2.
int StageCount() {
  int n = 0;
  while (fs::exists(StagesDir() / ("stage" + std::to_string(n + 1) + ".json"))) ++n;
  return n;
}

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream ss(line);
  for (std::string cell; std::getline(ss, cell, ',');) cells.push_back(cell);
  return cells;
}

TEST(ShippedStagesTest, NumberedWithoutGapsAndReadWithoutAProblem) {
  const int count = StageCount();
  EXPECT_GE(count, game::Define::TUTORIAL_STAGE + 300);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(StagesDir()))
    files += entry.path().extension() == ".json";
  EXPECT_EQ(files, count) << "a stage file outside the numbering";
  for (int n = 1; n <= count; ++n) {
    SCOPED_TRACE("stage " + std::to_string(n));
    const game::StageRead read =
        game::ReadStageText(ReadFile(StagesDir() / ("stage" + std::to_string(n) + ".json")));
    ASSERT_TRUE(read.Playable()) << read.error;
    // The message is built just when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(read.problems.empty()) << read.problems.front();
    int balls = 0, points = 0, blocks = 0;
    for (const game::ObjectData& r : read.records) {
      if (r.objectType == "MaxBall") balls = r.maxBall;
      if (r.objectType == "MaxPoint") points = r.maxPoint;
      blocks += r.objectType == "Block";
    }
    EXPECT_GT(balls, 0);
    EXPECT_GT(points, 0);
    EXPECT_GT(blocks, 0);
  }
}

TEST(ShippedStagesTest, TheMadeStagesHoldTheCountsTheirBalancingMeasured) {
  std::ifstream in(StagesDir() / "balance-report.csv");
  ASSERT_TRUE(in) << "no balance-report.csv beside the stages";
  std::string header;
  std::getline(in, header);
  const std::vector<std::string> columns = Split(header);
  std::map<std::string, size_t> at;
  for (size_t i = 0; i < columns.size(); ++i) at[columns[i]] = i;
  // The names are checked before use because at[] on a missing one would insert 0 and quietly read
  // the first column instead.
  for (const char* c : {"stage", "maxBall", "maxPoint", "runs", "wins", "targetWinShare", "rest"})
    ASSERT_TRUE(at.count(c)) << c;
  int lines = 0, previous = game::Define::TUTORIAL_STAGE;
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> cells = Split(line);
    ASSERT_GT(cells.size(), at["maxPoint"]);
    const int stage = std::stoi(cells[at["stage"]]);
    SCOPED_TRACE("stage " + std::to_string(stage));
    // Counting on from the tutorial stage, each row must be the next number; with the last row
    // equal to StageCount() below, no later stage lacks a row.
    EXPECT_EQ(stage, previous + 1);
    previous = stage;
    ++lines;
    const game::StageRead read =
        game::ReadStageText(ReadFile(StagesDir() / ("stage" + std::to_string(stage) + ".json")));
    ASSERT_GE(read.records.size(), 2u);
    EXPECT_EQ(read.records[0].objectType, "MaxBall");
    EXPECT_EQ(read.records[0].maxBall, std::stoi(cells[at["maxBall"]]));
    EXPECT_EQ(read.records[1].objectType, "MaxPoint");
    EXPECT_EQ(read.records[1].maxPoint, std::stoi(cells[at["maxPoint"]]));
    // The bot won at least the share asked of the stage, and rest stages come every tenth.
    const double share = std::stod(cells[at["targetWinShare"]]);
    // A target share of 0.6 over 20 runs asks for 12 wins; the tiny slack keeps rounding in the
    // product from failing an exact 12.
    EXPECT_GE(std::stoi(cells[at["wins"]]) + 1e-9, share * std::stoi(cells[at["runs"]]) - 1e-6);
    EXPECT_EQ(cells[at["rest"]] == "1", stage % 10 == 0);
  }
  EXPECT_GE(lines, 300);
  EXPECT_EQ(previous, StageCount());
  EXPECT_TRUE(fs::exists(StagesDir() / "balance-plot.png"));
}

TEST(ShippedStagesTest, EventStagesAreShippedStagesOfferedBeforeTheyArePlayable) {
  tools::PlaySession session;
  // The event list is reached through Instance(), so the session's world must be the current one
  // while it is read.
  engine::World::Scope scope(session.World());
  const auto& events = profile::GameData::Instance().EventStages;
  ASSERT_FALSE(events.empty());
  int lastNotice = -1;
  for (const auto& e : events) {
    SCOPED_TRACE("event stage " + std::to_string(e.stageNo));
    EXPECT_GT(e.stageNo, game::Define::TUTORIAL_STAGE);
    EXPECT_LE(e.stageNo, StageCount());
    EXPECT_LT(e.noticeNo, e.stageNo);
    // Notices may share a stage but must not go backwards; starting at -1 lets the first one be 0.
    EXPECT_GE(e.noticeNo, lastNotice);
    lastNotice = e.noticeNo;
    EXPECT_FALSE(e.stageType.empty());
    EXPECT_GT(e.prizeCoin + e.prizeSkill1 + e.prizeSkill2 + e.prizeSkill3 + e.prizeSkill4, 0);
  }
}

}  // namespace
