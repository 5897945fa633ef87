// Scoring: points by the combo, stars of a result, best results that only improve and move
// between the three lists, the bonus stack, event prizes paid once, the rewind price and the
// leaderboard report.
#include <gtest/gtest.h>

#include "ProfileWorld.h"
#include "services/GameCenterManager.h"

namespace profile {
namespace {

using test::ProfileWorld;

struct StarCase {
  int nowPoint, maxPoint, stars;
};

TEST(ScoringTest, StarsOfAResult) {
  const StarCase cases[] = {
      {1000, 1000, 3}, {1200, 1000, 3}, {999, 1000, 2}, {601, 1000, 2}, {600, 1000, 1},
      {1, 1000, 1},    {0, 1000, 0},    {0, 0, 3},      {4, 5, 2},      {3, 5, 1},
  };
  for (const StarCase& c : cases)
    EXPECT_EQ(GameData::StarsFor(c.nowPoint, c.maxPoint), c.stars)
        << c.nowPoint << " of " << c.maxPoint;
}

// Win a stage with the points given, as the turn controller records it.
void Win(GameData& g, int stage, int nowPoint, int maxPoint = 1000) {
  g.NowStage = stage;
  g.NowPoint = nowPoint;
  g.MaxPoint = maxPoint;
  g.SetStageScore(stage);
}

TEST(ScoringTest, BestResultsOnlyImproveAndMoveBetweenTheLists) {
  ProfileWorld w;
  GameData& g = w.Data();
  auto lists = [&] {
    return w.Store().GetString("SCORE1_STAGE", "{}") + " " +
           w.Store().GetString("SCORE2_STAGE", "{}") + " " +
           w.Store().GetString("SCORE3_STAGE", "{}");
  };
  Win(g, 4, 601);  // 2 stars
  EXPECT_EQ(g.GetStageScore(4), 2);
  EXPECT_EQ(lists(), R"({"items":[]} {"items":[4]} {"items":[]})");
  EXPECT_EQ(g.BonusStack(), 2);
  EXPECT_EQ(g.LastEarnedBonus, 2);
  EXPECT_EQ(g.ClearStage(), 1);

  Win(g, 4, 1000);  // 3 stars: moves up
  EXPECT_EQ(lists(), R"({"items":[]} {"items":[]} {"items":[4]})");
  EXPECT_EQ(g.BonusStack(), 3);
  EXPECT_EQ(g.LastEarnedBonus, 1);
  EXPECT_EQ(g.ClearStage(), 1);

  Win(g, 4, 100);  // 1 star: worse, nothing changes
  EXPECT_EQ(lists(), R"({"items":[]} {"items":[]} {"items":[4]})");
  EXPECT_EQ(g.LastEarnedBonus, 0);
  EXPECT_EQ(g.BonusStack(), 3);

  Win(g, 9, 0);  // no star: never listed
  EXPECT_EQ(g.GetStageScore(9), 0);
  EXPECT_EQ(g.LastEarnedBonus, 0);
  EXPECT_EQ(g.ClearStage(), 1);

  Win(g, 2, 10);
  Win(g, 2, 700);
  EXPECT_EQ(lists(), R"({"items":[]} {"items":[2]} {"items":[4]})");
  EXPECT_EQ(g.ClearStage(), 2);
  EXPECT_EQ(g.BonusStack(), 5);
  // A stage is in one list only, whatever order the results came in.
  for (int stage : {2, 4}) {
    int in = 0;
    for (const auto* list : {&g.Score1Stage, &g.Score2Stage, &g.Score3Stage})
      in += static_cast<int>(std::count(list->begin(), list->end(), stage));
    EXPECT_EQ(in, 1) << stage;
  }
}

// ClearStage is reported to the leaderboard after every win, improved or not.
TEST(ScoringTest, EveryWinReportsTheStagesWithStars) {
  ProfileWorld w;
  services::GameCenterManager::Instance();
  w.Services().leaderboard->SetSignedIn(true);
  Win(w.Data(), 1, 1000);
  Win(w.Data(), 1, 1000);
  Win(w.Data(), 2, 0);
  Win(w.Data(), 3, 5);
  std::vector<int64_t> reported;
  for (const engine::ScoreReport& r : w.Services().leaderboard->Reports())
    reported.push_back(r.value);
  EXPECT_EQ(reported, (std::vector<int64_t>{1, 1, 1, 2}));
}

TEST(ScoringTest, AnEventStagesPrizeIsPaidOnceOnItsFirstWinWithAStar) {
  ProfileWorld w;
  GameData& g = w.Data();
  g.EventStages = {{12, 5, "STAGE_BONUS", 100, 2, 0, 0, 1},
                   {12, 5, "STAGE_BONUS", 999, 9, 9, 9, 9}};
  Win(g, 12, 0);  // no star: no prize
  EXPECT_EQ(g.Coin(), 500);
  EXPECT_FALSE(g.GetEventClear(12));

  Win(g, 12, 300);
  EXPECT_EQ(g.Coin(), 600);
  EXPECT_EQ(g.Skill1(), 4);
  EXPECT_EQ(g.Skill2(), 2);
  EXPECT_EQ(g.Skill4(), 3);
  EXPECT_TRUE(g.GetEventClear(12));
  EXPECT_EQ(w.Store().GetString("EVENT_STAGE_CLEAR"), R"({"items":[12]})");
  EXPECT_EQ(g.LastEarnedCoin, 100);

  Win(g, 12, 1000);  // a better result later pays nothing more
  EXPECT_EQ(g.Coin(), 600);
  EXPECT_EQ(g.Skill1(), 4);
  EXPECT_EQ(w.Store().GetString("EVENT_STAGE_CLEAR"), R"({"items":[12]})");
  // Prizes are plain property writes: no analytics event.
  EXPECT_EQ(w.Services().analytics->Count(engine::AnalyticsRecord::Kind::Event, "GetCoin"), 0u);
}

TEST(ScoringTest, RewindPriceRisesToTwoHundredAndStartsOverWithTheStage) {
  ProfileWorld w;
  GameData& g = w.Data();
  std::vector<int> prices;
  for (int i = 0; i < 4; ++i) {
    prices.push_back(g.RewindPrice());
    ++g.RewindCount;
  }
  EXPECT_EQ(prices, (std::vector<int>{100, 200, 200, 200}));
  g.ResetStage();
  EXPECT_EQ(g.RewindPrice(), 100);
}

TEST(ScoringTest, PointsGrowWithTheComboAndDoubleUnderLastChance) {
  ProfileWorld w;
  GameData& g = w.Data();
  for (int i = 0; i < 4; ++i) g.AddPoint(false);
  EXPECT_EQ(g.NowPoint, 10 + 15 + 20 + 25);
  EXPECT_EQ(g.BonusPoint, 20);
  g.AddPoint(true);  // no bonus: worth the combo, does not raise it
  EXPECT_EQ(g.BonusPoint, 20);
  EXPECT_EQ(g.NowPoint, 70 + 30);

  g.ResetStage();
  g.LastChance = true;
  g.AddPoint(false);
  g.AddPoint(false);
  const int before = g.NowPoint;
  g.AddPoint(false);
  EXPECT_EQ(g.NowPoint - before, 40);
}

TEST(ScoringTest, ResetStageClearsThePlayStateOnly) {
  ProfileWorld w;
  GameData& g = w.Data();
  g.NowStage = 9;
  g.MaxStage = 20;
  g.NowPoint = g.MaxPoint = g.BonusPoint = g.DestroyedBlock = g.ReviveCount = g.RewindCount = 5;
  g.LastChance = g.ReviveAds = true;
  int refreshed = 0;
  w.Hooks().refreshScoreBoard = [&] { ++refreshed; };
  g.ResetStage();
  EXPECT_EQ(g.NowStage, 9);
  EXPECT_EQ(g.MaxStage, 20);
  EXPECT_EQ(
      g.NowPoint + g.MaxPoint + g.BonusPoint + g.DestroyedBlock + g.ReviveCount + g.RewindCount, 0);
  EXPECT_FALSE(g.LastChance || g.ReviveAds);
  EXPECT_EQ(refreshed, 1);
}

// A win: the result, the sound, the play count.
TEST(ScoringTest, AWinRecordsTheResultPlaysTheSoundAndCountsThePlay) {
  ProfileWorld w;
  GameData& g = w.Data();
  w.InScene("Game");
  g.NowStage = 3;
  g.NowPoint = 700;
  g.MaxPoint = 1000;
  g.ReportWin();
  EXPECT_EQ(g.GetStageScore(3), 2);
  EXPECT_EQ(g.TotalPlayCount(), 1);
  EXPECT_EQ(w.Sounds(), std::vector<std::string>{"StageWin"});
}

}  // namespace
}  // namespace profile
