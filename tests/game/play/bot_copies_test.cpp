// The bot plays its candidates in one copy world that it puts back before each of them. A
// candidate must score there exactly as it would in a world made new for it: every candidate
// of every volley of whole bot runs is played both ways and compared.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/World.h"
#include "game/field/GameController.h"
#include "support/StageJson.h"
#include "tools/sim/Bot.h"
#include "tools/sim/PlaySession.h"

namespace tools {
namespace {

std::string DevStage(int n) {
  std::ifstream in(std::filesystem::path(VOLLEY_SOURCE_DIR) / "tests" / "fixtures" / "stages" /
                   ("stage" + std::to_string(n) + ".json"));
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string Describe(const CandidateScore& s) {
  return "angle " + std::to_string(s.angle) + (s.won ? " won" : "") + (s.lost ? " lost" : "") +
         " destroyed " + std::to_string(s.destroyed) + " lowest " + std::to_string(s.lowestRow);
}

// Plays the stage with the reused copy's choices, comparing every candidate with a fresh
// world's; returns the volleys played.
int PlayBothWays(const std::string& text, int number, uint64_t seed, int candidates) {
  PlaySession session(seed);
  ClosedOffers closed(session.World());
  session.OpenStageText(text, number);
  const std::vector<float> angles = Bot::EvenAngles(candidates);
  Bot reused(text, number, angles, Bot::Copies::Reused);
  Bot fresh(text, number, angles, Bot::Copies::FreshEach);
  int volleys = 0;
  while (volleys < 40 && session.RunUntilSettled() &&
         session.CurrentPhase() == game::Phase::WaitForShoot) {
    CandidateScore best;
    for (size_t i = 0; i < angles.size(); ++i) {
      const CandidateScore a = reused.Try(session, angles[i]);
      const CandidateScore b = fresh.Try(session, angles[i]);
      EXPECT_EQ(Describe(a), Describe(b)) << "volley " << volleys + 1;
      if (i == 0 || a.BetterThan(best)) best = a;
    }
    if (!session.Fire(best.angle)) break;
    ++volleys;
  }
  return volleys;
}

TEST(BotCopiesTest, TheReusedCopyScoresEveryCandidateAsAFreshWorld) {
  // The development stages hold lights, toggles, lasers, springs, wormholes, shock and ball items;
  // from stage number 8 on squares may turn into coin and shock blocks.
  int volleys = 0;
  for (int n = 1; n <= 7; ++n) {
    SCOPED_TRACE("stage " + std::to_string(n));
    volleys += PlayBothWays(DevStage(n), n, 3, 12);
    volleys += PlayBothWays(DevStage(n), n + 10, 17, 9);
  }
  EXPECT_GT(volleys, 20);
}

TEST(BotCopiesTest, ACandidateThatWinsOrLosesLeavesNothingForTheNext) {
  using testing_support::StageJson;
  // One block low on the field: some angles break it and win, the others let the field step
  // down onto the bottom line and lose; each candidate after them starts as the first did.
  const std::string text = StageJson()
                               .Balls(3)
                               .Points(50)
                               .Block(0, 3, -4, -7)
                               .Block(0, 40, 3, -6)
                               .Block(6, 5, 0, -3)
                               .Item(14, 2, -2)
                               .Text();
  PlayBothWays(text, 9, 5, 16);
}

}  // namespace
}  // namespace tools
