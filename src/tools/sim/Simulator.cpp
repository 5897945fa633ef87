#include "tools/sim/Simulator.h"

#include <charconv>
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
#include "tools/sim/Invariants.h"
#include "tools/sim/PlaySession.h"

namespace tools {

using game::Phase;

std::string AngleText(float angle) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, angle);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(angle);
}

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

  const InvariantChecker checker = InvariantChecker::FieldChecks();
  uint64_t checkFrames = 0;  // frames the checks ran after the stage ended: not play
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
      // Accepted: play goes on from the player's turn, once the field would take a touch.
      session.Controller()->SetPhase(Phase::WaitForShoot);
      if (auto* ui = game::UIManager::instance()) ui->EnableSkillUI();
      settled = session.RunUntilSettled(options.maxFramesPerVolley);
      continue;
    }
    std::optional<float> aim = nextAim();
    if (!aim) break;
    VolleyWatch watch(session);
    if (!session.Fire(*aim)) {
      result.refused = "aim " + std::to_string(result.volleys + 1) + " (" + AngleText(*aim) +
                       ") was not taken by the game at frame " +
                       std::to_string(session.World().Time().frameCount - startFrame);
      break;
    }
    result.fired.push_back(*aim);
    ++result.volleys;
    std::function<void()> look;
    if (options.check) look = [&] { watch.Frame(session); };
    settled = session.RunUntilSettled(options.maxFramesPerVolley, look);
    if (options.dump) out << DumpField(session) << "\n";
    if (options.check && settled) {
      const std::string at = "volley " + std::to_string(result.volleys) + ": ";
      for (const std::string& p : watch.Finish(session)) result.violations.push_back(at + p);
      checkFrames += watch.FinishFrames();
      for (const std::string& p : checker.Run(CheckPoint::AfterVolley, session))
        result.violations.push_back(at + p);
    }
  }
  if (options.check)
    for (const std::string& p : checker.Run(CheckPoint::AfterStage, session))
      result.violations.push_back(p);
  result.stuck = !settled;
  Phase end = session.CurrentPhase();
  result.phase = game::PhaseName(end);
  result.won = end == Phase::Win;
  result.lost = end == Phase::Lose;
  auto& gd = profile::GameData::Instance();
  result.points = gd.NowPoint;
  result.stars = result.won ? profile::GameData::StarsFor(gd.NowPoint, gd.MaxPoint) : 0;
  result.destroyed = gd.DestroyedBlock;
  result.simSeconds =
      static_cast<double>(session.World().Time().frameCount - startFrame - checkFrames) *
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
    if (!session.Fire(v.aim))
      rr.difference += "volley " + std::to_string(rr.sim.volleys + 1) + " at frame " +
                       std::to_string(v.frame) + " was not taken by the game ";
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
