// Whole stages played from touches alone, as a player would: a win, a loss, odd stage files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/KestoPopup.h"
#include "app/MenuScript.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/field/BallManager.h"
#include "game/field/BlockManager.h"
#include "game/field/GameController.h"
#include "game/field/StageFile.h"
#include "profile/GameData.h"
#include "support/StageJson.h"
#include "tools/sim/PlaySession.h"

namespace game {
namespace {

using testing_support::StageJson;
using tools::PlaySession;

// Two squares with 3 and 2 lives stand in one column, and six balls are fired straight at them.
// The checks then follow the win from the phase to the profile, the stored star list and the
// result popup.
TEST(ScenarioTest, SmallStageIsWonFromTouchesAndRecorded) {
  PlaySession s;
  ASSERT_TRUE(s.OpenStageText(
      StageJson().Balls(6).Points(20).Block(0, 3, 0, 2).Block(0, 2, 0, 4).Text(), 1));
  ASSERT_TRUE(s.RunUntilPhase(Phase::WaitForShoot));
  EXPECT_EQ(s.Blocks()->CountBlock(), 2);
  int volleys = 0;
  // The limit of ten volleys ends the loop if the blocks are never cleared; the check for Win then
  // fails instead of the test running on.
  while (s.CurrentPhase() == Phase::WaitForShoot && volleys < 10) {
    s.Fire(90);
    ++volleys;
    ASSERT_TRUE(s.RunUntilSettled());
  }
  ASSERT_EQ(s.CurrentPhase(), Phase::Win);
  auto& gd = profile::GameData::Instance();
  EXPECT_EQ(gd.DestroyedBlock, 2);
  EXPECT_EQ(gd.NowPoint, 10 + 15);  // 10, then 15 with the combo of one volley
  EXPECT_EQ(gd.GetStageScore(1), 3);
  EXPECT_EQ(gd.TotalPlayCount(), 1);
  // The list under this key holds the numbers of the stages won with three stars, not a score for
  // each stage.
  EXPECT_EQ(s.Store().GetString("SCORE3_STAGE"), R"({"items":[1]})");
  // Once every ball is home the result opens by itself, over the field.
  ASSERT_TRUE(s.Runner().RunUntil(
      [&] {
        // The popup count is asked of the current world, so the condition makes this session's
        // world current each time it runs.
        engine::World::Scope scope(s.World());
        return app::KestoPopup::GetPopupCount() == 1;
      },
      60 * 10));
  EXPECT_EQ(s.World().Scenes().ActiveName(), "Game");
}

// One ball cannot use up 99 lives in this volley, so the block is still standing in its low row
// when the blocks come down.
TEST(ScenarioTest, BlockReachingTheBottomLosesWhenReviveIsDeclined) {
  PlaySession s;
  bool lost = false;
  app::MenuScript::Overrides(s.World()).result = [&](bool won) { lost = !won; };
  // Declining is answered straight through the controller, without a popup or a touch.
  app::MenuScript::Overrides(s.World()).revive = [&] { s.Controller()->EndMove(false); };
  ASSERT_TRUE(s.OpenStageText(StageJson().Balls(1).Block(0, 99, 5, -7).Text(), 1));
  ASSERT_TRUE(s.RunUntilPhase(Phase::WaitForShoot));
  s.Fire(90);
  ASSERT_TRUE(s.RunUntilPhase(Phase::Lose, 60 * 30));
  // The phase turns to Lose before the result is reported, so the handler gets time of its own.
  // The flag is set only by a result that says the stage was not won.
  ASSERT_TRUE(s.Runner().RunUntil([&] { return lost; }, 60 * 10));
  EXPECT_EQ(profile::GameData::Instance().GetStageScore(1), 0);
}

// Unlike the texts of the next test, these can be read as stages. None of them leaves a block to
// break, so the win has to come without a volley being fired.
TEST(ScenarioTest, StageFilesWithoutABreakableBlockAreWonAtOnce) {
  bool result = false;
  for (const char* text :
       {R"({"items":[{"objectType":"Block","life":"x"}]})", R"({"items":[{"objectType":"Wall"}]})",
        "{}", R"({"items":[]})", R"({"items":[{"objectType":"Block","blockType":15,"life":1}]})"}) {
    PlaySession s;
    app::MenuScript::Overrides(s.World()).result = [&](bool) { result = true; };
    // The flag is shared by all the texts. Without this reset, the result of the previous text
    // would satisfy the wait below.
    result = false;
    ASSERT_TRUE(s.OpenStageText(text, 1)) << text;
    ASSERT_TRUE(s.RunUntilPhase(Phase::Win, 120)) << text;
    ASSERT_TRUE(s.Runner().RunUntil([&] { return result; }, 60 * 5)) << text;
  }
}

TEST(ScenarioTest, StageFileThatCannotBeReadIsNotPlayed) {
  bool result = false;
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  struct Case {
    std::string text;
    const char* reason;
  } cases[] = {
      {"definitely not json", "not valid JSON"},
      {"", "not valid JSON"},
      {R"({"items":[{"objectType":"Block","life":3,"xPos":0,"yPos":2})", "not valid JSON"},
      {"[1,2,3]", "not a JSON object"},
      {"null", "not a JSON object"},
      {R"({"items":{"objectType":"Block"}})", "\"items\" is not an array"},
      {R"({"items":[)" + deep + "]}", "nested deeper than 64 levels"},
  };
  for (const Case& c : cases) {
    const std::string shown = c.text.substr(0, 40);
    std::vector<std::string> errors;
    // The sink is added before the session, so it hears the errors of opening the stage. It writes
    // into this turn's list and is removed before that list goes away.
    int sink = engine::log::AddSink([&](engine::log::Level l, std::string_view m) {
      if (l == engine::log::Level::Error) errors.emplace_back(m);
    });
    {
      PlaySession s;
      app::MenuScript::Overrides(s.World()).result = [&](bool) { result = true; };
      result = false;
      s.OpenStageText(c.text, 2);
      // Back to the start behind the fade, with the player told on screen.
      ASSERT_TRUE(
          s.Runner().RunUntil([&] { return s.World().Scenes().ActiveName() == "Splash"; }, 120))
          << shown;
      // The notice hangs under the persistent root, outside the scenes, so it is still there once
      // Splash has replaced the stage.
      engine::Node* notice = s.World().PersistentRoot().Find("Notice_Stage");
      ASSERT_NE(notice, nullptr) << shown;
      ASSERT_NE(notice->GetComponent<engine::Text>(), nullptr);
      EXPECT_EQ(notice->GetComponent<engine::Text>()->text,
                "Stage 2 could not be loaded:\nits file is damaged or missing.");
      // Three more seconds give a late result or a late write to the profile the chance to show
      // up.
      s.Runner().Frames(60 * 3);
      // Nothing was won or recorded.
      auto& gd = profile::GameData::Instance();
      EXPECT_FALSE(result) << shown;
      EXPECT_EQ(gd.GetStageScore(2), 0) << shown;
      EXPECT_EQ(gd.TotalPlayCount(), 0) << shown;
      EXPECT_EQ(gd.NowPoint, 0) << shown;
      EXPECT_FALSE(s.Store().HasKey("SCORE3_STAGE")) << shown;
    }
    engine::log::RemoveSink(sink);
    ASSERT_FALSE(errors.empty()) << shown;
    EXPECT_EQ(errors[0], std::string("Stage file Stages/stage2: ") + c.reason) << shown;
  }
}

TEST(ScenarioTest, StageCountsAreBroughtWithinBounds) {
  // Too few balls would leave the volley without a ball; too many would not fit in memory.
  struct Case {
    int asked;
    int played;
  } cases[] = {{0, 1}, {-5, 1}, {1, 1}, {1000, 1000}, {1001, 1000}, {2147483647, 1000}};
  // The values sit on both sides of each bound: 1 and 1000 are kept without a word, while 0 and
  // 1001 are moved to the nearest bound with one error in the log.
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    int sink = engine::log::AddSink([&](engine::log::Level l, std::string_view m) {
      if (l == engine::log::Level::Error) errors.emplace_back(m);
    });
    PlaySession s;
    ASSERT_TRUE(s.OpenStageText(StageJson().Balls(c.asked).Points(10).Block(0, 1, 0, 0).Text(), 1));
    // Only the errors from opening the stage are counted, not those of the play that follows.
    engine::log::RemoveSink(sink);
    EXPECT_EQ(s.Balls()->maxBall, c.played) << c.asked;
    EXPECT_EQ(s.Balls()->BallNodeCount(), c.played) << c.asked;
    if (c.asked == c.played) {
      EXPECT_TRUE(errors.empty()) << c.asked;
    } else {
      ASSERT_EQ(errors.size(), 1u) << c.asked;
      EXPECT_EQ(errors[0], "Stage file Stages/stage1: asks for " + std::to_string(c.asked) +
                               " balls; " + std::to_string(c.played) +
                               " are used (1 to 1000 can be played)");
    }
    // Only the cases that end up with one ball, asked for as 0, -5 and 1, are played out.
    if (c.played > 1) continue;
    // The one ball flies and comes home: the volley ends and the block is broken.
    ASSERT_TRUE(s.RunUntilSettled());
    s.Fire(90);
    ASSERT_TRUE(s.RunUntilSettled(60 * 20)) << c.asked;
    EXPECT_EQ(s.CurrentPhase(), Phase::Win) << c.asked;
  }
}

TEST(ScenarioTest, RecordsPastTheLimitAreDropped) {
  StageJson stage;
  stage.Balls(3);
  const int limit = StageLimits::MAX_RECORDS;
  // Eleven columns from -5 to 5 are filled row by row from row 7, so each block has a cell of its
  // own: i = 0 lands at (-5, 7) and i = 12 at (-4, 8).
  for (int i = 0; i < limit + 20; ++i) stage.Block(0, 1, i % 11 - 5, 7 + i / 11);
  std::vector<std::string> errors;
  int sink = engine::log::AddSink([&](engine::log::Level l, std::string_view m) {
    if (l == engine::log::Level::Error) errors.emplace_back(m);
  });
  PlaySession s;
  ASSERT_TRUE(s.OpenStageText(stage.Text(), 1));
  engine::log::RemoveSink(sink);
  // The stage text holds limit + 20 blocks and the record of the balls, which makes limit + 21. Of
  // the first limit records one is the balls, leaving limit - 1 blocks.
  EXPECT_EQ(s.Blocks()->ChildCount(), limit - 1);  // the first record holds the balls
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Stage file Stages/stage1: holds " + std::to_string(limit + 21) +
                           " records; only the first " + std::to_string(limit) + " are used");
}

// The draws are random, so the test checks what has to hold for any seed: upper bounds for the
// drawn blocks and a fixed sum over the types that can turn into each other.
TEST(ScenarioTest, StageBuildAppliesTheDrawsAndLimits) {
  // Stages from 8 on turn at most one square into a coin block and one into a shock block;
  // a second light block is dropped; a type out of range becomes a square.
  StageJson stage;
  // Two light blocks, one block of unknown type 99 and one circle, all outside the rows filled
  // below, so the last two can be found again by their cells.
  stage.Balls(1).Block(23, 10, 0, 5).Block(23, 10, 3, 5).Block(99, 4, -5, -3).Block(1, 4, 5, -3);
  for (int x = -5; x <= 5; ++x)
    for (int y = -2; y <= 2; ++y) stage.Block(0, 5, x, y);
  // Number 3 lies below the first stage with draws and number 8 is that stage, so the same text is
  // built without them and with them.
  for (int number : {3, 8}) {
    for (uint64_t seed = 1; seed <= 6; ++seed) {
      PlaySession s(seed);
      ASSERT_TRUE(s.OpenStageText(stage.Text(), number));
      int coin = 0, shock = 0, light = 0, squares = 0;
      BlockManager* bm = s.Blocks();
      for (int i = 0; i < bm->ChildCount(); ++i) {
        BlockScript* b = bm->GetChildScript(i);
        coin += b->blockType == BlockType::ItemCoin;
        shock += b->blockType == BlockType::ItemShock;
        light += b->blockType == BlockType::LightBlock;
        squares += b->blockType == BlockType::Square;
        if (b->xPos == 5 && b->yPos == -3) {
          EXPECT_EQ(b->blockType, BlockType::Circle);
        }
        if (b->xPos == -5 && b->yPos == -3) {
          EXPECT_EQ(b->blockType, BlockType::Square);
        }
      }
      EXPECT_EQ(light, 1);
      EXPECT_LE(coin, number >= 8 ? 1 : 0);
      EXPECT_LE(shock, number >= 8 ? 1 : 0);
      // The loops above add 11 x 5 = 55 squares and the block of type 99 makes 56. A drawn coin or
      // shock block takes the place of a square, so the sum stays the same. The dropped light
      // block must not come back as a square, which would make 57.
      EXPECT_EQ(squares + coin + shock, 56);
    }
  }
}

}  // namespace
}  // namespace game
