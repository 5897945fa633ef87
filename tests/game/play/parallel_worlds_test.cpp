// Simulations side by side: each plays in a world of its own, so running several interleaved
// frame by frame on one thread, or at once on several threads, prints the same bytes and ends
// the same as each run alone. The runs differ in stage, stage number (coin draws from 8 on)
// and seed; one is played by the bot, whose candidate copies are worlds of their own too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/MenuScript.h"
#include "audio/SFXManager.h"
#include "engine/core/World.h"
#include "profile/GameData.h"
#include "tools/sim/Bot.h"
#include "tools/sim/PlaySession.h"
#include "tools/sim/Simulator.h"

namespace tools {
namespace {

std::string DevStage(int n) {
  std::ifstream in(std::filesystem::path(VOLLEY_SOURCE_DIR) / "tests" / "fixtures" / "stages" /
                       ("stage" + std::to_string(n) + ".json"),
                   std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<SimOptions> Runs() {
  std::vector<SimOptions> runs(3);
  runs[0].stageText = DevStage(6);  // every kind of block, a light among them
  runs[0].stageNumber = 9;
  runs[0].seed = 5;
  ParseAims("95,40,140,65,115,25,155,85,50,130", runs[0].aims);
  runs[0].revive = "decline";
  runs[1].stageText = DevStage(7);  // every kind of item
  runs[1].stageNumber = 12;
  runs[1].seed = 8;
  ParseAims("30,150,45,135,60,120,75,105,90", runs[1].aims);
  runs[1].revive = "accept";
  runs[2].stageText = DevStage(4);
  runs[2].stageNumber = 14;  // past the tutorial: the bot aims from its first volley
  runs[2].seed = 3;
  runs[2].bot = true;
  runs[2].candidates = Bot::EvenAngles(5);
  runs[2].revive = "decline";
  return runs;
}

// What a run printed and how it ended (not how long it took).
struct Outcome {
  std::string out;
  std::string phase;
  int volleys = 0, points = 0, destroyed = 0;
  double simSeconds = 0;
  std::vector<float> fired;
  bool operator==(const Outcome&) const = default;
};

Outcome OutcomeOf(const std::string& out, const SimResult& r) {
  return {out, r.phase, r.volleys, r.points, r.destroyed, r.simSeconds, r.fired};
}

std::vector<Outcome> EachAlone(const std::vector<SimOptions>& runs) {
  std::vector<Outcome> alone;
  for (const SimOptions& o : runs) {
    std::ostringstream out;
    SimResult r = RunSimulation(o, out);
    alone.push_back(OutcomeOf(out.str(), r));
  }
  return alone;
}

TEST(ParallelWorldsTest, SimulationsInterleavedFrameByFrameMatchEachAlone) {
  const std::vector<SimOptions> runs = Runs();
  const std::vector<Outcome> alone = EachAlone(runs);
  for (const Outcome& o : alone) ASSERT_GT(o.volleys, 2) << "every run plays a few volleys";

  std::vector<std::ostringstream> outs(runs.size());
  std::vector<std::unique_ptr<Simulation>> sims;
  for (size_t i = 0; i < runs.size(); ++i)
    sims.push_back(std::make_unique<Simulation>(runs[i], outs[i]));
  // One frame of each in turn, until all have ended.
  for (bool any = true; any;) {
    any = false;
    for (auto& s : sims) any |= s->Step();
  }
  for (size_t i = 0; i < runs.size(); ++i)
    EXPECT_EQ(OutcomeOf(outs[i].str(), sims[i]->Result()), alone[i]) << "run " << i;
}

TEST(ParallelWorldsTest, SimulationsOnSeveralThreadsMatchEachAlone) {
  const std::vector<SimOptions> runs = Runs();
  const std::vector<Outcome> alone = EachAlone(runs);
  // Each thread plays every run, starting from a different one, so that different stages
  // play at the same moment.
  const size_t threads = runs.size();
  std::vector<std::vector<Outcome>> got(threads, std::vector<Outcome>(runs.size()));
  std::vector<std::thread> pool;
  for (size_t t = 0; t < threads; ++t)
    pool.emplace_back([&, t] {
      for (size_t k = 0; k < runs.size(); ++k) {
        size_t i = (t + k) % runs.size();
        std::ostringstream out;
        SimResult r = RunSimulation(runs[i], out);
        got[t][i] = OutcomeOf(out.str(), r);
      }
    });
  for (std::thread& th : pool) th.join();
  for (size_t t = 0; t < threads; ++t)
    for (size_t i = 0; i < runs.size(); ++i)
      EXPECT_EQ(got[t][i], alone[i]) << "thread " << t << ", run " << i;
}

TEST(ParallelWorldsTest, ProfileServicesOffersAndSoundsBelongToTheirWorld) {
  PlaySession a, b;
  int offersInB = 0;
  app::MenuScript::Overrides(b.World()).startBonus = [&] { ++offersInB; };
  {
    engine::World::Scope inA(a.World());
    audio::SFXManager::Instance().TakeRequested();
    profile::GameData::Instance().GetCoin(5, "Test_5");
    app::MenuScript::CallStartBonusPopup();
    EXPECT_EQ(audio::SFXManager::Instance().TakeRequested().size(), 0u) << "a gain plays no sound";
    profile::GameData::Instance().UseCoin(1, "Test_1");
    EXPECT_EQ(audio::SFXManager::Instance().TakeRequested(), std::vector<std::string>{"Coin"});
  }
  EXPECT_EQ(a.Store().GetInt("COIN", 500), 504);
  EXPECT_FALSE(b.Store().HasKey("COIN")) << "the other world's profile is untouched";
  EXPECT_EQ(a.Services().analytics->Count(engine::AnalyticsRecord::Kind::Event, "GetCoin"), 1u);
  EXPECT_TRUE(b.Services().analytics->Records().empty());
  EXPECT_EQ(offersInB, 0) << "an offer opened in one world is answered there";
  engine::World::Scope inB(b.World());
  EXPECT_TRUE(audio::SFXManager::Instance().TakeRequested().empty());
  app::MenuScript::CallStartBonusPopup();
  EXPECT_EQ(offersInB, 1);
}

}  // namespace
}  // namespace tools
