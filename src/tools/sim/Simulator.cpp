#include "tools/sim/Simulator.h"

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/OptionChecks.h"
#include "app/Replay.h"
#include "engine/math/Random.h"
#include "game/field/GameController.h"
#include "game/ui/UIManager.h"
#include "profile/GameData.h"
#include "tools/sim/Bot.h"
#include "tools/sim/FieldDump.h"
#include "tools/sim/PlaySession.h"

namespace tools {

using game::Phase;

bool ParseAims(const std::string& text, std::vector<float>& aims) {
  std::string error;
  return app::ParseAngleList(text, aims, error);
}

SimResult RunSimulation(const SimOptions& options, std::ostream& out) {
  auto wallStart = std::chrono::steady_clock::now();
  SimResult result;
  PlaySession session(options.seed);

  ClosedOffers closed;  // popups that would wait for the player

  session.OpenStageText(options.stageText, options.stageNumber);
  uint64_t startFrame = session.World().Time().frameCount;
  Bot bot(options.stageText, options.stageNumber,
          options.candidates.empty() ? Bot::EvenAngles(32) : options.candidates);

  size_t next = 0;
  auto nextAim = [&]() -> std::optional<float> {
    if (options.bot) {
      if (result.volleys >= options.maxVolleys) return std::nullopt;
      return bot.Choose(session).angle;
    }
    if (next >= options.aims.size()) return std::nullopt;
    return options.aims[next++];
  };

  // The field of a fresh stage settles before the first aim.
  bool settled = session.RunUntilSettled(options.maxFramesPerVolley);
  while (settled) {
    Phase p = session.CurrentPhase();
    if (p == Phase::Win || p == Phase::Lose) break;
    if (p == Phase::Revive) {
      if (options.revive == "decline") {
        session.Controller()->EndMove(false);
        if (options.dump) out << DumpField(session) << "\n";
        break;
      }
      if (options.revive != "accept") break;
      // Accepted: play goes on from the player's turn.
      session.Controller()->SetPhase(Phase::WaitForShoot);
      if (auto* ui = game::UIManager::instance()) ui->EnableSkillUI();
      continue;
    }
    std::optional<float> aim = nextAim();
    if (!aim) break;
    session.Fire(*aim);
    result.fired.push_back(*aim);
    ++result.volleys;
    settled = session.RunUntilSettled(options.maxFramesPerVolley);
    if (options.dump) out << DumpField(session) << "\n";
  }
  result.stuck = !settled;
  Phase end = session.CurrentPhase();
  result.phase = game::PhaseName(end);
  result.won = end == Phase::Win;
  result.lost = end == Phase::Lose;
  auto& gd = profile::GameData::Instance();
  result.points = gd.NowPoint;
  result.stars = result.won ? profile::GameData::StarsFor(gd.NowPoint, gd.MaxPoint) : 0;
  result.destroyed = gd.DestroyedBlock;
  result.simSeconds = static_cast<double>(session.World().Time().frameCount - startFrame) *
                      session.Runner().Backend().FrameSeconds();
  result.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  return result;
}

ReplayResult RunReplay(const std::string& replayJson, std::ostream& out, bool dump) {
  ReplayResult rr;
  std::string error;
  auto replay = app::Replay::FromJson(replayJson, &error);
  if (!replay) {
    rr.difference = "not a replay: " + error;
    return rr;
  }
  auto wallStart = std::chrono::steady_clock::now();
  PlaySession session;
  session.Runner().Backend().SetFrameSeconds(replay->frameSeconds);
  ClosedOffers closed;
  engine::Random::Global().SetState(replay->rng);
  session.OpenStageText(replay->stageText, replay->stageNumber);
  uint64_t open = session.World().Time().frameCount;
  auto rel = [&] { return session.World().Time().frameCount - open; };
  for (const app::ReplayVolley& v : replay->volleys) {
    // The release lands on the recorded frame: the press one frame before it.
    while (rel() + 2 < v.frame) session.Runner().Frames(1);
    session.Fire(v.aim);
    rr.sim.fired.push_back(v.aim);
    ++rr.sim.volleys;
    if (dump) {
      session.RunUntilSettled();
      out << DumpField(session) << "\n";
    }
  }
  while (rel() < replay->frames) session.Runner().Frames(1);
  auto& gd = profile::GameData::Instance();
  rr.sim.phase = game::PhaseName(session.CurrentPhase());
  rr.sim.points = gd.NowPoint;
  rr.sim.destroyed = gd.DestroyedBlock;
  rr.sim.won = session.CurrentPhase() == Phase::Win;
  rr.sim.lost = session.CurrentPhase() == Phase::Lose;
  rr.sim.simSeconds = static_cast<double>(rel()) * replay->frameSeconds;
  rr.sim.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  if (rr.sim.phase != replay->phase)
    rr.difference += "phase " + rr.sim.phase + " (recorded " + replay->phase + ") ";
  if (rr.sim.points != replay->nowPoint)
    rr.difference += "NowPoint " + std::to_string(rr.sim.points) + " (recorded " +
                     std::to_string(replay->nowPoint) + ") ";
  if (rr.sim.destroyed != replay->destroyedBlock)
    rr.difference += "DestroyedBlock " + std::to_string(rr.sim.destroyed) + " (recorded " +
                     std::to_string(replay->destroyedBlock) + ")";
  rr.matches = rr.difference.empty();
  return rr;
}

std::string ReportLine(const std::string& stage, int run, uint64_t seed, const SimResult& r) {
  nlohmann::ordered_json j;
  j["stage"] = stage;
  j["run"] = run;
  j["seed"] = seed;
  j["won"] = r.won;
  j["lost"] = r.lost;
  j["phase"] = r.phase;
  j["volleys"] = r.volleys;
  j["points"] = r.points;
  j["stars"] = r.stars;
  j["destroyed"] = r.destroyed;
  j["simSeconds"] = r.simSeconds;
  j["wallSeconds"] = r.wallSeconds;
  return j.dump();
}

}  // namespace tools
