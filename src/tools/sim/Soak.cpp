#include "tools/sim/Soak.h"

#include <atomic>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/World.h"
#include "game/field/BallManager.h"
#include "game/field/BlockManager.h"
#include "game/field/GameController.h"
#include "game/items/ItemManager.h"
#include "profile/GameData.h"
#include "tools/sim/Bot.h"
#include "tools/sim/PlaySession.h"
#include "tools/sim/Simulator.h"

namespace tools {

using game::Phase;

std::string SimCommand(const std::string& simArgs, uint64_t seed, const std::vector<float>& aims) {
  return SimCommand(simArgs, seed, std::vector<SimAction>(aims.begin(), aims.end()));
}

std::string SimCommand(const std::string& simArgs, uint64_t seed,
                       const std::vector<SimAction>& actions) {
  std::string cmd = "volley-sim " + simArgs + " --seed " + std::to_string(seed);
  if (!actions.empty()) {
    cmd += " --aims ";
    for (size_t i = 0; i < actions.size(); ++i) cmd += (i ? "," : "") + actions[i].Text();
  }
  return cmd + " --dump";
}

namespace {

// What the player does besides aiming, drawn from the run's own generator (not the game's):
// now and then a skill or the shock ball before a volley, and a volley-bar button at some
// frame of it.
struct PlayerHabits {
  explicit PlayerHabits(uint64_t seed) : rng(seed ^ 0x9e3779b97f4a7c15ull) {}
  std::optional<SimAction> BeforeVolley() {
    if (Draw(4) != 0) return std::nullopt;
    const int pick = Draw(5);
    return pick == 4 ? SimAction(SimAction::Kind::Special, 0, 0)
                     : SimAction(SimAction::Kind::Skill, pick + 1, 0);
  }
  std::optional<SimAction> DuringVolley() {
    if (Draw(3) != 0) return std::nullopt;
    const int pick = Draw(10);
    const SimAction::Kind kind = pick < 5   ? SimAction::Kind::Faster
                                 : pick < 7 ? SimAction::Kind::Rewind
                                 : pick < 9 ? SimAction::Kind::EndMove
                                            : SimAction::Kind::Slower;
    return SimAction(kind, 0, static_cast<uint64_t>(1 + Draw(120)));
  }
  int Draw(int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); }
  std::mt19937_64 rng;
};

// A skill's effect (and animation) has played out: the turn is the player's again.
bool EffectsSettled(PlaySession& s) {
  if (!s.Settled()) return false;
  if (s.CurrentPhase() != Phase::WaitForShoot) return true;
  if (game::BlockManager* blocks = s.Blocks())
    for (int i = 0; i < blocks->ChildCount(); ++i)
      if (game::BlockScript* b = blocks->GetChildScript(i); b && b->GetIsMove()) return false;
  if (game::ItemManager* items = s.Items())
    for (int i = 0; i < items->ChildCount(); ++i)
      if (game::ItemScript* it = items->GetChildScript(i); it && it->GetIsMove()) return false;
  return true;
}

}  // namespace

namespace {

// One stage run of the soak in a session: the stage opened from its run's seed, played by
// the bot (and now and then the player's other actions) to its end with the checks after
// every volley and after the stage. Violations go to `report`; the progress line is returned.
std::string SoakStageRun(PlaySession& session, const SoakStage& stage, int run,
                         const SoakOptions& options, const InvariantChecker& checker,
                         std::map<std::string, size_t>& nodesAtOpen, SoakReport& report) {
  const uint64_t seed = options.seed + static_cast<uint64_t>(run) * 7919;
  const std::string args = stage.simArgs.empty() ? "--stage-file " + stage.name : stage.simArgs;
  std::vector<SimAction> fired;
  PlayerHabits habits(seed);
  std::string where = stage.name + " run " + std::to_string(run);
  auto violation = [&](const std::string& what) {
    report.violations.push_back(where + ": " + what +
                                "\n    reproduce: " + SimCommand(args, seed, fired));
  };
  session.World().Rng().Seed(seed);
  if (options.actions) {
    // Each run starts with a fresh profile's coins and stock, as its command line does.
    auto& gd = profile::GameData::Instance();
    gd.Store().SetInt("COIN", 500);
    for (int n = 1; n <= 4; ++n) gd.Store().SetInt("SKILL" + std::to_string(n), 2);
  }
  session.OpenStageText(stage.text, stage.number);
  if (!session.RunUntilSettled()) {
    violation("the field never settled");
    return {};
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
    if (options.actions)
      if (std::optional<SimAction> skill = habits.BeforeVolley()) {
        if (PressAction(session, *skill).empty()) {
          fired.push_back(*skill);
          ++report.presses;
          if (!session.Runner().RunUntil([&] { return EffectsSettled(session); }, 60 * 60)) {
            violation(at + skill->Text() + ": the field never settled");
            break;
          }
          if (session.CurrentPhase() != Phase::WaitForShoot) break;
        }
      }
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
    std::optional<SimAction> press = options.actions ? habits.DuringVolley() : std::nullopt;
    const uint64_t firedAt = session.World().Time().frameCount;
    auto eachFrame = [&] {
      watch.Frame(session);
      if (!press || session.World().Time().frameCount - firedAt < press->frame) return;
      if (PressAction(session, *press).empty()) {
        fired.push_back(*press);
        ++report.presses;
        if (press->kind == SimAction::Kind::Rewind || press->kind == SimAction::Kind::EndMove)
          watch.CutShort();
      }
      press.reset();
    };
    if (!session.RunUntilSettled(60 * 600, eachFrame)) {
      violation(at + "the field never settled");
      break;
    }
    for (const std::string& p : watch.Finish(session)) violation(at + p);
    for (const std::string& p : checker.Run(CheckPoint::AfterVolley, session)) violation(at + p);
    if (session.CurrentPhase() == Phase::Revive) session.Controller()->EndMove(false);
  }
  session.RunUntilSettled();
  for (const std::string& p : checker.Run(CheckPoint::AfterStage, session)) violation(p);
  auto& gd = profile::GameData::Instance();
  std::ostringstream line;
  line << where << ": " << game::PhaseName(session.CurrentPhase()) << " after " << volleys
       << " volleys, " << gd.NowPoint << " points\n";
  return line.str();
}

}  // namespace

SoakReport RunSoak(const std::vector<SoakStage>& stages, const SoakOptions& options,
                   const InvariantChecker& checker, std::ostream& log) {
  SoakReport report;
  if (options.threads <= 1) {
    // One world for every run: nothing may be left over from one stage to the next.
    PlaySession session(options.seed);
    engine::World::Scope scope(session.World());
    ClosedOffers closed(session.World());
    std::map<std::string, size_t> nodesAtOpen;
    for (int run = 0; run < options.runs; ++run)
      for (const SoakStage& stage : stages)
        log << SoakStageRun(session, stage, run, options, checker, nodesAtOpen, report);
    return report;
  }
  // On several threads each stage has a world of its own, in which its runs follow each
  // other; what they find is told in the order one thread would tell it.
  struct StageSoak {
    SoakReport report;
    std::vector<std::string> lines;                    // by run
    std::vector<std::vector<std::string>> violations;  // by run
  };
  std::vector<StageSoak> results(stages.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < stages.size(); i = next++) {
      PlaySession session(options.seed);
      engine::World::Scope scope(session.World());
      ClosedOffers closed(session.World());
      std::map<std::string, size_t> nodesAtOpen;
      StageSoak& r = results[i];
      for (int run = 0; run < options.runs; ++run) {
        const size_t before = r.report.violations.size();
        r.lines.push_back(
            SoakStageRun(session, stages[i], run, options, checker, nodesAtOpen, r.report));
        r.violations.emplace_back(r.report.violations.begin() + static_cast<std::ptrdiff_t>(before),
                                  r.report.violations.end());
      }
    }
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < options.threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  for (int run = 0; run < options.runs; ++run)
    for (StageSoak& r : results) {
      log << r.lines[static_cast<size_t>(run)];
      for (std::string& v : r.violations[static_cast<size_t>(run)])
        report.violations.push_back(std::move(v));
    }
  for (const StageSoak& r : results) {
    report.stageRuns += r.report.stageRuns;
    report.volleys += r.report.volleys;
    report.presses += r.report.presses;
  }
  return report;
}

}  // namespace tools
