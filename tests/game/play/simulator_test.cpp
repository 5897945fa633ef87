// The simulator: a stage file and a list of aims give the same lines every time, one line
// per volley, ending when the stage is won or lost or the aims run out.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/prefs/TempDir.h"
#include "profile/GameData.h"
#include "program/ProfileStore.h"
#include "support/StageJson.h"
#include "tools/sim/Bot.h"
#include "tools/sim/Simulator.h"

namespace tools {
namespace {

using testing_support::StageJson;

std::vector<nlohmann::json> Lines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
  return lines;
}

TEST(SimulatorTest, SameInputsSameBytes) {
  SimOptions o;
  o.stageText = StageJson()
                    .Balls(12)
                    .Points(300)
                    .Block(0, 9, -2, 3)
                    .Block(1, 6, 2, 2)
                    .Block(7, 5, 0, 4)
                    .Block(0, 4, 4, 8)
                    .Item(10, -3, 1)
                    .Text();
  ASSERT_TRUE(ParseAims("60,90,120,47.5", o.aims));
  o.seed = 7;
  std::ostringstream a, b;
  SimResult ra = RunSimulation(o, a);
  SimResult rb = RunSimulation(o, b);
  EXPECT_FALSE(ra.stuck);
  EXPECT_EQ(a.str(), b.str());
  EXPECT_EQ(ra.volleys, rb.volleys);
  auto lines = Lines(a.str());
  ASSERT_EQ(lines.size(), static_cast<size_t>(ra.volleys));
  ASSERT_FALSE(lines.empty());
  for (auto& l : lines) {
    for (const char* key :
         {"phase", "NowPoint", "BonusPoint", "maxBall", "curBall", "launchX", "blocks", "items"})
      EXPECT_TRUE(l.contains(key)) << key;
  }
  EXPECT_EQ(lines[0]["BonusPoint"], 0);  // settled after the volley
  EXPECT_EQ(lines[0]["maxBall"].get<int>() + 0, lines[0]["curBall"].get<int>());
}

TEST(SimulatorTest, StopsAtTheEndOfTheStage) {
  SimOptions o;
  o.stageText = StageJson().Balls(5).Points(10).Block(0, 1, 0, 3).Text();
  ASSERT_TRUE(ParseAims("90,90,90", o.aims));
  std::ostringstream out;
  SimResult r = RunSimulation(o, out);
  EXPECT_TRUE(r.won);
  EXPECT_EQ(r.volleys, 1);
  auto lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["phase"], "Win");
  EXPECT_TRUE(lines[0]["blocks"].empty());
}

TEST(SimulatorTest, ReviveOfferEndsTheRunUnlessAnswered) {
  SimOptions o;
  o.stageText = StageJson().Balls(1).Block(0, 99, 5, -7).Block(0, 99, -5, 4).Text();
  ASSERT_TRUE(ParseAims("90,90", o.aims));
  std::ostringstream silent, declined;
  SimResult r = RunSimulation(o, silent);
  EXPECT_EQ(r.phase, "Revive");
  EXPECT_EQ(Lines(silent.str()).back()["phase"], "Revive");
  o.revive = "decline";
  r = RunSimulation(o, declined);
  EXPECT_TRUE(r.lost);
  EXPECT_EQ(Lines(declined.str()).back()["phase"], "Lose");
}

TEST(SimulatorTest, EveryAimIsFiredOnceTheGameTakesTouchesAgain) {
  // A shock item on the first volley's path: its charge is still on the field when the
  // volley is home, then flies to the special button, and the field takes no aim meanwhile.
  // Each aim waits for that; none is used up without a volley.
  SimOptions o;
  o.stageText = StageJson().Balls(1).Points(100).Item(14, 0, -1).Block(0, 50, 0, 3).Text();
  ASSERT_TRUE(ParseAims("90,90,90", o.aims));
  std::ostringstream out;
  SimResult r = RunSimulation(o, out);
  EXPECT_TRUE(r.refused.empty()) << r.refused;
  EXPECT_EQ(r.fired.size(), 3u);
  auto lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 3u);
  // The block, straight above the launcher, loses a life to every volley.
  std::vector<int> lives;
  for (auto& l : lines)
    for (auto& b : l["blocks"]) lives.push_back(b["life"].get<int>());
  EXPECT_EQ(lives, (std::vector<int>{49, 48, 47}));
}

TEST(SimulatorTest, AimListParsing) {
  std::vector<float> aims;
  EXPECT_TRUE(ParseAims("90,47.5,5", aims));
  EXPECT_EQ(aims, (std::vector<float>{90, 47.5f, 5}));
  std::vector<float> edges;
  EXPECT_TRUE(ParseAims("0,180,1e1,175.25", edges));
  EXPECT_EQ(edges, (std::vector<float>{0, 180, 10, 175.25f}));
  for (const char* bad : {"90,,5", "ninety", "90,", "1e", "5;6", "", ",90", "nan", "inf", "-inf",
                          "1e6", "-0.5", "180.5", " 90", "90 ", "+90", "0x5a", "90,nan"}) {
    std::vector<float> v;
    EXPECT_FALSE(ParseAims(bad, v)) << bad;
  }
}

TEST(SimulatorTest, ActionListParsing) {
  std::vector<SimAction> a;
  ASSERT_TRUE(ParseAims("skill1,90,rewind@0,endmove@12,skill4,special,47.5,faster@3,slower@3", a));
  std::vector<std::string> texts;
  for (const SimAction& x : a) texts.push_back(x.Text());
  EXPECT_EQ(texts, (std::vector<std::string>{"skill1", "90", "rewind@0", "endmove@12", "skill4",
                                             "special", "47.5", "faster@3", "slower@3"}));
  EXPECT_EQ(a[0].kind, SimAction::Kind::Skill);
  EXPECT_EQ(a[0].skill, 1);
  EXPECT_TRUE(a[3].DuringVolley());
  EXPECT_EQ(a[3].frame, 12u);
  struct Bad {
    const char* text;
    const char* why;  // part of the reason given
  } bad[] = {
      {"rewind@5", "after an angle"},
      {"skill1,faster@5", "after an angle"},
      {"90,rewind@9,endmove@3", "before"},
      {"90,rewind@", "frame"},
      {"90,rewind@-1", "frame"},
      {"90,rewind@x", "frame"},
      {"90,jump@4", "not an action"},
      {"skill5", "number"},
      {"skill0,90", "number"},
      {"Skill1", "number"},
      {"90,,skill1", "number"},
      {"special,", "number"},
      {"90,rewind@99999999999", "frame"},
  };
  for (const Bad& b : bad) {
    std::vector<SimAction> v;
    std::string why;
    EXPECT_FALSE(ParseAims(b.text, v, &why)) << b.text;
    EXPECT_NE(why.find(b.why), std::string::npos) << b.text << ": " << why;
  }
}

// Skills between volleys and the volley bar's buttons during one, each with a state line
// once it has taken effect; refused presses are reported and the run goes on.
TEST(SimulatorTest, ActionsAreTakenInOrderAndRefusalsDoNotStopTheRun) {
  SimOptions o;
  o.stageNumber = 8;
  o.stageText = StageJson()
                    .Balls(20)
                    .Points(5000)
                    .Block(1, 9, -2, 3)
                    .Block(1, 7, 2, 2)
                    .Block(1, 300, 0, 5)
                    .Text();
  ASSERT_TRUE(ParseAims(
      "skill1,special,60,faster@5,faster@6,faster@7,endmove@20,90,rewind@10,120,rewind@10,"
      "100,rewind@10,110,rewind@10,skill1,skill1,skill1",
      o.aims));
  std::ostringstream out;
  SimResult r = RunSimulation(o, out);
  EXPECT_TRUE(r.refused.empty()) << r.refused;
  EXPECT_EQ(r.volleys, 5);
  auto lines = Lines(out.str());
  // skill1; volley 1 with two speed-ups and end-move (the third speed-up is refused at the
  // top); four rewinds of which the fourth is refused (500 coins: 100, 200, 200); the
  // volleys; three skill1 presses, of which the last two find the stock spent.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0]["stock"], (nlohmann::json{1, 2, 2, 2}));
  EXPECT_EQ(lines[0]["blocks"][0]["life"], 5) << "9 halved";
  for (auto& l : lines)
    for (const char* key : {"gauge", "stock", "coins", "ballType"}) EXPECT_TRUE(l.contains(key));
  int coins = lines.back()["coins"].get<int>();
  EXPECT_EQ(coins, 0);
  EXPECT_EQ(lines.back()["stock"], (nlohmann::json{0, 2, 2, 2}));
  std::vector<std::string> expected = {
      "special: the special gauge is not full",
      "faster@7: the speed is already at its top",
      "rewind@10: not enough coins: 0 for a rewind of 200 (the store opens on its coin tab)",
      "skill1: no stock left (the store opens on its items tab)",
      "skill1: no stock left (the store opens on its items tab)",
  };
  EXPECT_EQ(r.refusals, expected);
  // The volley ended early by end-move still counts its balls right.
  EXPECT_TRUE(r.violations.empty());
}

TEST(SimulatorTest, APressAfterTheVolleyIsHomeIsRefused) {
  SimOptions o;
  o.stageText = StageJson().Balls(1).Points(100).Block(1, 50, 0, 3).Text();
  ASSERT_TRUE(ParseAims("90,faster@1,endmove@5000,90", o.aims));
  std::ostringstream out;
  SimResult r = RunSimulation(o, out);
  EXPECT_EQ(r.volleys, 2);
  ASSERT_EQ(r.refusals.size(), 1u);
  EXPECT_EQ(r.refusals[0], "endmove@5000: the volley was home before that frame");
}

}  // namespace
}  // namespace tools

namespace tools {
namespace {

TEST(BotTest, PlaysAStageDeterministicallyWithoutTouchingItsField) {
  SimOptions o;
  o.stageText = testing_support::StageJson()
                    .Balls(8)
                    .Points(200)
                    .Block(0, 6, -3, 3)
                    .Block(0, 9, 3, 4)
                    .Block(1, 4, 0, 2)
                    .Block(0, 5, 0, 8)
                    .Text();
  o.bot = true;
  o.candidates = Bot::EvenAngles(8);
  o.seed = 3;
  std::ostringstream a, b;
  SimResult ra = RunSimulation(o, a);
  SimResult rb = RunSimulation(o, b);
  EXPECT_EQ(a.str(), b.str());
  EXPECT_EQ(ra.fired, rb.fired);
  EXPECT_TRUE(ra.won);
  EXPECT_GT(ra.destroyed, 0);
  // The bot's aims, fired by hand, play the same stage.
  SimOptions manual = o;
  manual.bot = false;
  manual.aims.assign(ra.fired.begin(), ra.fired.end());
  std::ostringstream c;
  EXPECT_EQ(RunSimulation(manual, c).points, ra.points);
  EXPECT_EQ(c.str(), a.str());
}

TEST(BotTest, EvenAnglesAndTheScoreOrder) {
  auto angles = Bot::EvenAngles(3);
  EXPECT_EQ(angles, (std::vector<float>{47.5f, 90, 132.5f}));
  CandidateScore win{90, true, false, 1, 3}, many{90, false, false, 5, -2},
      higher{90, false, false, 5, 4}, lost{90, false, true, 9, 5};
  EXPECT_TRUE(win.BetterThan(many));
  EXPECT_TRUE(higher.BetterThan(many));
  EXPECT_TRUE(many.BetterThan(lost));
  EXPECT_FALSE(many.BetterThan(many));
}

// A simulation given the player's profile records its results there as the game does; the
// game, opening that profile afterwards, reads them.
TEST(SimulatorTest, AProfilePlayedWithIsReadByTheGameAfterwards) {
  engine::test::TempDir dir;
  const std::string stage = StageJson().Balls(1).Points(20).Block(0, 2, 0, 4).Item(13, 0, 1).Text();
  int coinsAfter = 0;
  {
    auto opened = engine::SqlitePreferenceStore::Open(dir.Path() / "profile.db");
    ASSERT_TRUE(opened.store);
    SimOptions o;
    o.stageText = stage;
    o.stageNumber = 12;
    o.aims = {90, 90, 90};
    o.dump = true;
    o.profile = opened.store.get();
    o.settings = {{"SKILL3", engine::PreferenceValue(std::in_place_type<int>, 7)}};
    std::ostringstream out;
    SimResult r = RunSimulation(o, out);
    ASSERT_TRUE(r.won) << out.str();
    EXPECT_EQ(r.stars, 3);
    // The last line tells the result's stars.
    EXPECT_EQ(Lines(out.str()).back()["stars"], 3);
    coinsAfter = opened.store->GetInt("COIN", 500);
  }
  // The game's own start: the program opens the profile file and reads it.
  engine::World world;
  engine::World::Scope scope(world);
  app::OpenedProfile opened = app::OpenProfile(dir.Path().string());
  ASSERT_TRUE(opened.store->Saving());
  profile::GameData::SetStore(world, std::move(opened.store));
  auto& gd = profile::GameData::Instance();
  EXPECT_EQ(gd.GetStageScore(12), 3);
  EXPECT_EQ(gd.GetStageScore(1), 0);
  EXPECT_EQ(gd.ClearStage(), 1);
  EXPECT_EQ(gd.BonusStack(), 3);
  EXPECT_EQ(gd.TotalPlayCount(), 1);
  EXPECT_EQ(gd.Skill3(), 7);
  EXPECT_EQ(gd.Coin(), coinsAfter);
  EXPECT_GT(gd.Coin(), 500);  // the coin item was collected
}

}  // namespace
}  // namespace tools
