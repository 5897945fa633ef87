#include "tools/sim/Simulator.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/World.h"
#include "game/field/GameController.h"
#include "game/ui/UIManager.h"
#include "profile/GameData.h"
#include "program/OptionChecks.h"
#include "program/Replay.h"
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

Simulation::Simulation(const SimOptions& options, std::ostream& out)
    : options_(options),
      out_(out),
      wallStart_(std::chrono::steady_clock::now()),
      session_(options.profile ? std::make_unique<PlaySession>(options.seed, *options.profile)
                               : std::make_unique<PlaySession>(options.seed)),
      checker_(std::make_unique<InvariantChecker>(InvariantChecker::FieldChecks())) {
  PlaySession& session = *session_;
  closed_ = std::make_unique<ClosedOffers>(session.World());  // popups that would wait
  {
    engine::World::Scope scope(session.World());
    app::ApplyProfileSettings(options_.settings, session.Profile());
  }
  session.OpenStageText(options_.stageText, options_.stageNumber);
  startFrame_ = session.World().Time().frameCount;
  bot_ = std::make_unique<Bot>(
      options_.stageText, options_.stageNumber,
      options_.candidates.empty() ? Bot::EvenAngles(32) : options_.candidates);
  // The field of a fresh stage settles before the first aim.
  Settle(false);
}

Simulation::~Simulation() = default;

void Simulation::Settle(bool dumpAfter) {
  state_ = State::Settling;
  framesLeft_ = options_.maxFramesPerVolley;
  dumpAfter_ = dumpAfter;
}

std::optional<float> Simulation::NextAim() {
  if (options_.bot) {
    if (result_.volleys >= options_.maxVolleys) return std::nullopt;
    return bot_->Choose(*session_).angle;
  }
  if (nextAim_ >= options_.aims.size()) return std::nullopt;
  return options_.aims[nextAim_++];
}

bool Simulation::Step() {
  PlaySession& session = *session_;
  engine::World::Scope scope(session.World());
  switch (state_) {
    case State::Settling:
      // The player's turn (or the end of the stage) is checked before every frame of the
      // budget and once after it; the volley's watch looks at the game before each check.
      if (watch_) watch_->Frame(session);
      if (session.Settled()) {
        if (options_.dump && dumpAfter_) out_ << DumpField(session) << "\n";
        CheckVolley();
        state_ = State::Deciding;
      } else if (framesLeft_ == 0) {
        if (options_.dump && dumpAfter_) out_ << DumpField(session) << "\n";
        watch_.reset();
        result_.stuck = true;
        Finish();
      } else {
        // A volley that goes on and on is ended as a player ends it.
        if (options_.maxFramesPerVolley - framesLeft_ == PlaySession::LONG_VOLLEY_FRAMES)
          session.EndVolley();
        --framesLeft_;
        session.Runner().Frames(1);
      }
      break;
    case State::Deciding:
      Decide();
      break;
    case State::Releasing:
      session.Runner().Release();
      session.Runner().Frames(1);
      if (session.CurrentPhase() != Phase::WaitForMove) {
        // The field waited for the player, yet the game did not take the touch.
        result_.refused = "aim " + std::to_string(result_.volleys + 1) + " (" +
                          AngleText(pendingAim_) + ") was not taken by the game at frame " +
                          std::to_string(session.World().Time().frameCount - startFrame_);
        watch_.reset();
        Finish();
        break;
      }
      result_.fired.push_back(pendingAim_);
      ++result_.volleys;
      Settle(true);
      break;
    case State::Done:
      break;
  }
  return state_ != State::Done;
}

void Simulation::Decide() {
  PlaySession& session = *session_;
  for (;;) {
    Phase p = session.CurrentPhase();
    if (p == Phase::Win || p == Phase::Lose) return Finish();
    if (p == Phase::Revive) {
      if (options_.revive == "decline") {
        session.Controller()->EndMove(false);
        if (options_.dump) out_ << DumpField(session) << "\n";
        return Finish();
      }
      if (options_.revive != "accept") return Finish();
      // Accepted: play goes on from the player's turn, once the field would take a touch.
      session.Controller()->SetPhase(Phase::WaitForShoot);
      if (auto* ui = game::UIManager::instance()) ui->EnableSkillUI();
      return Settle(false);
    }
    std::optional<float> aim = NextAim();
    if (!aim) return Finish();
    if (options_.check) watch_ = std::make_unique<VolleyWatch>(session);
    // The touch goes down on this frame and comes up on the next.
    session.PressAt(*aim);
    pendingAim_ = *aim;
    state_ = State::Releasing;
    return;
  }
}

void Simulation::CheckVolley() {
  if (!watch_) return;
  PlaySession& session = *session_;
  const std::string at = "volley " + std::to_string(result_.volleys) + ": ";
  for (const std::string& p : watch_->Finish(session)) result_.violations.push_back(at + p);
  checkFrames_ += watch_->FinishFrames();
  for (const std::string& p : checker_->Run(CheckPoint::AfterVolley, session))
    result_.violations.push_back(at + p);
  watch_.reset();
}

void Simulation::Finish() {
  PlaySession& session = *session_;
  if (options_.check)
    for (const std::string& p : checker_->Run(CheckPoint::AfterStage, session))
      result_.violations.push_back(p);
  Phase end = session.CurrentPhase();
  result_.phase = game::PhaseName(end);
  result_.won = end == Phase::Win;
  result_.lost = end == Phase::Lose;
  auto& gd = profile::GameData::Instance();
  result_.points = gd.NowPoint;
  result_.stars = result_.won ? profile::GameData::StarsFor(gd.NowPoint, gd.MaxPoint) : 0;
  result_.destroyed = gd.DestroyedBlock;
  // Frames the checks ran to bring a finished stage's balls home are not play.
  result_.simSeconds =
      static_cast<double>(session.World().Time().frameCount - startFrame_ - checkFrames_) *
      session.Runner().Backend().FrameSeconds();
  result_.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  state_ = State::Done;
}

const SimResult& Simulation::Run() {
  while (Step()) {
  }
  return result_;
}

SimResult RunSimulation(const SimOptions& options, std::ostream& out) {
  Simulation simulation(options, out);
  return simulation.Run();
}

ReplayResult RunReplay(const std::string& replayJson, std::ostream& out, bool dump) {
  std::string error;
  auto replay = app::Replay::FromJson(replayJson, &error);
  if (!replay) {
    ReplayResult rr;
    rr.difference = "not a replay: " + error;
    return rr;
  }
  return RunReplay(*replay, out, dump);
}

ReplayResult RunReplay(const app::Replay& recorded, std::ostream& out, bool dump) {
  const app::Replay* replay = &recorded;
  ReplayResult rr;
  auto wallStart = std::chrono::steady_clock::now();
  PlaySession session;
  engine::World::Scope scope(session.World());
  session.Runner().Backend().SetFrameSeconds(replay->frameSeconds);
  ClosedOffers closed(session.World());
  session.World().Rng().SetState(replay->rng);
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
