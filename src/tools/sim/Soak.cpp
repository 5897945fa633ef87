#include "tools/sim/Soak.h"

#include <map>

#include "engine/core/World.h"
#include "game/field/BallManager.h"
#include "game/field/BlockManager.h"
#include "game/field/GameController.h"
#include "profile/GameData.h"
#include "tools/sim/Bot.h"
#include "tools/sim/PlaySession.h"
#include "tools/sim/Simulator.h"

namespace tools {

using game::Phase;

std::string SimCommand(const std::string& simArgs, uint64_t seed, const std::vector<float>& aims) {
  std::string cmd = "volley-sim " + simArgs + " --seed " + std::to_string(seed);
  if (!aims.empty()) {
    cmd += " --aims ";
    for (size_t i = 0; i < aims.size(); ++i) cmd += (i ? "," : "") + AngleText(aims[i]);
  }
  return cmd + " --dump";
}

SoakReport RunSoak(const std::vector<SoakStage>& stages, const SoakOptions& options,
                   const InvariantChecker& checker, std::ostream& log) {
  SoakReport report;
  PlaySession session(options.seed);
  engine::World::Scope scope(session.World());
  ClosedOffers closed(session.World());

  std::map<std::string, size_t> nodesAtOpen;  // one world for every run: counts must agree
  for (int run = 0; run < options.runs; ++run) {
    for (const SoakStage& stage : stages) {
      const uint64_t seed = options.seed + static_cast<uint64_t>(run) * 7919;
      const std::string args = stage.simArgs.empty() ? "--stage-file " + stage.name : stage.simArgs;
      std::vector<float> fired;
      std::string where = stage.name + " run " + std::to_string(run);
      auto violation = [&](const std::string& what) {
        report.violations.push_back(where + ": " + what +
                                    "\n    reproduce: " + SimCommand(args, seed, fired));
      };
      session.World().Rng().Seed(seed);
      session.OpenStageText(stage.text, stage.number);
      if (!session.RunUntilSettled()) {
        violation("the field never settled");
        continue;
      }
      size_t nodes = session.World().NodeCount();
      auto [it, first] = nodesAtOpen.emplace(stage.name, nodes);
      if (!first && it->second != nodes)
        report.violations.push_back(where + ": nodes left over: " + std::to_string(nodes) +
                                    " at open, " + std::to_string(it->second) + " before");
      ++report.stageRuns;
      Bot bot(stage.text, stage.number, Bot::EvenAngles(options.candidates));
      int volleys = 0;
      while (session.CurrentPhase() == Phase::WaitForShoot && volleys < options.maxVolleys) {
        const std::string at = "volley " + std::to_string(volleys + 1) + ": ";
        float aim = bot.Choose(session).angle;
        VolleyWatch watch(session);
        if (!session.Fire(aim)) {
          fired.push_back(aim);
          violation(at + "the game did not take the aim");
          break;
        }
        fired.push_back(aim);
        ++volleys;
        ++report.volleys;
        if (!session.RunUntilSettled(60 * 600, [&] { watch.Frame(session); })) {
          violation(at + "the field never settled");
          break;
        }
        for (const std::string& p : watch.Finish(session)) violation(at + p);
        for (const std::string& p : checker.Run(CheckPoint::AfterVolley, session))
          violation(at + p);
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
