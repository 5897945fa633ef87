#include "tools/sim/Soak.h"

#include <map>

#include "engine/core/World.h"
#include "game/field/BallManager.h"
#include "game/field/BlockManager.h"
#include "game/field/GameController.h"
#include "profile/GameData.h"
#include "tools/sim/Bot.h"
#include "tools/sim/PlaySession.h"

namespace tools {

using game::Phase;

namespace {

// Lives of the blocks waiting above the field when a volley is fired: no ball may touch them.
struct Waiting {
  engine::Handle<game::BlockScript> block;
  int life;
};

std::vector<Waiting> WaitingBlocks(PlaySession& s) {
  std::vector<Waiting> out;
  if (game::BlockManager* bm = s.Blocks())
    for (int i = 0; i < bm->ChildCount(); ++i)
      if (game::BlockScript* b = bm->GetChildScript(i); b && b->GetIsAlive() && b->yPos >= 7)
        out.push_back({engine::Handle<game::BlockScript>(b), b->curLife});
  return out;
}

}  // namespace

SoakReport RunSoak(const std::vector<SoakStage>& stages, const SoakOptions& options,
                   const InvariantChecker& checker, std::ostream& log) {
  SoakReport report;
  PlaySession session(options.seed);
  engine::World::Scope scope(session.World());
  ClosedOffers closed(session.World());

  std::map<std::string, size_t> nodesAtOpen;  // one world for every run: counts must agree
  for (int run = 0; run < options.runs; ++run) {
    for (const SoakStage& stage : stages) {
      std::string where = stage.name + " run " + std::to_string(run);
      auto violation = [&](const std::string& what) {
        report.violations.push_back(where + ": " + what);
      };
      session.World().Rng().Seed(options.seed + static_cast<uint64_t>(run) * 7919);
      session.OpenStageText(stage.text, stage.number);
      if (!session.RunUntilSettled()) {
        violation("the field never settled");
        continue;
      }
      size_t nodes = session.World().NodeCount();
      auto [it, first] = nodesAtOpen.emplace(stage.name, nodes);
      if (!first && it->second != nodes)
        violation("nodes left over: " + std::to_string(nodes) + " at open, " +
                  std::to_string(it->second) + " before");
      ++report.stageRuns;
      Bot bot(stage.text, stage.number, Bot::EvenAngles(options.candidates));
      int volleys = 0;
      while (session.CurrentPhase() == Phase::WaitForShoot && volleys < options.maxVolleys) {
        auto waiting = WaitingBlocks(session);
        session.Fire(bot.Choose(session).angle);
        ++volleys;
        ++report.volleys;
        if (!session.RunUntilSettled()) {
          violation("volley " + std::to_string(volleys) + " never settled");
          break;
        }
        // A stage that has just ended calls its balls home: let them arrive.
        if (session.CurrentPhase() != Phase::WaitForShoot)
          session.Runner().RunUntil(
              [&] { return session.Balls()->nxtBall == session.Balls()->maxBall; }, 60 * 5);
        for (const Waiting& w : waiting)
          if (game::BlockScript* b = w.block.Get();
              b && b->GetIsAlive() && b->yPos >= 7 && b->curLife != w.life)
            violation("volley " + std::to_string(volleys) +
                      ": a block waiting above the field was hit");
        for (const std::string& p : checker.Run(CheckPoint::AfterVolley, session))
          violation("volley " + std::to_string(volleys) + ": " + p);
        if (session.CurrentPhase() == Phase::Revive) session.Controller()->EndMove(false);
      }
      session.RunUntilSettled();
      for (const std::string& p : checker.Run(CheckPoint::AfterStage, session)) violation(p);
      auto& gd = profile::GameData::Instance();
      log << where << ": " << game::PhaseName(session.CurrentPhase()) << " after " << volleys
          << " volleys, " << gd.NowPoint << " points\n";
    }
  }
  return report;
}

}  // namespace tools
