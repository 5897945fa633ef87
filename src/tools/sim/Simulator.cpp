/*
 * Plays one stage without a screen, either from a list of actions or by letting the bot choose,
 * and reports how it ended. Simulation is a state machine: Step waits for the field to settle,
 * Decide picks the next action, a touch is released or a skill plays out, and the machine goes
 * back to waiting until Finish fills in the result. Presses tied to a volley wait in a queue of
 * their own and are made by frame number while the balls fly. RunReplay takes another path: it
 * rebuilds a recorded start, repeats the recorded touches on their frames and compares the
 * outcome. The parsing, pressing and reporting helpers are free functions, and they return reasons
 * as text, empty when all went well.
 */
#include "tools/sim/Simulator.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/MenuScript.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/field/BlockManager.h"
#include "game/field/GameController.h"
#include "game/items/ItemManager.h"
#include "game/tutorial/TutorialScript.h"
#include "game/ui/UIManager.h"
#include "profile/GameData.h"
#include "profile/Moments.h"
#include "program/OptionChecks.h"
#include "program/Replay.h"
#include "tools/sim/Bot.h"
#include "tools/sim/FieldDump.h"
#include "tools/sim/Invariants.h"
#include "tools/sim/PlaySession.h"

namespace tools {

using game::Phase;

namespace {
// The latest frame a volley's button may be pressed at: a day of frames at 60 a second.
constexpr uint64_t kMaxPressFrame = 60ull * 60 * 60 * 24;
}  // namespace

// Without a precision, to_chars writes the shortest text that reads back as the same float, so
// 45.5 gives "45.5" where to_string would give "45.500000". An angle copied from a report
// therefore aims exactly as the original did. to_string is the fallback should the buffer be too
// small.
std::string AngleText(float angle) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, angle);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(angle);
}

bool ParseAims(const std::string& text, std::vector<float>& aims) {
  std::string error;
  return app::ParseAngleList(text, aims, error);
}

// Writes an action in the form ParseAims reads, such as "skill3" or "rewind@120", so that a
// refusal quotes what the player of the list typed.
std::string SimAction::Text() const {
  switch (kind) {
    case Kind::Aim:
      return AngleText(angle);
    case Kind::Skill:
      return "skill" + std::to_string(skill);
    case Kind::Special:
      return "special";
    case Kind::Rewind:
      return "rewind@" + std::to_string(frame);
    case Kind::EndMove:
      return "endmove@" + std::to_string(frame);
    case Kind::Faster:
      return "faster@" + std::to_string(frame);
    case Kind::Slower:
      return "slower@" + std::to_string(frame);
  }
  return "?";
}

// Works on a list of its own and moves it into `aims` at the very end, so a failure leaves the
// caller's list untouched. "45,endmove@90" becomes an aim at 45 degrees followed by an End-move 90
// frames into its volley. The reason for a failure is stored only when `error` is given.
bool ParseAims(const std::string& text, std::vector<SimAction>& aims, std::string* error) {
  std::vector<SimAction> out;
  std::string why;
  auto fail = [&](std::string reason) {
    if (error) *error = std::move(reason);
    return false;
  };
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    const std::string part =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // The length and digit tests are strict: "skill5" or "skill12" is not matched here and falls
    // through to the angle parser, which then has to judge it.
    if (part.size() == 6 && part.compare(0, 5, "skill") == 0 && part[5] >= '1' && part[5] <= '4') {
      out.push_back(SimAction(SimAction::Kind::Skill, part[5] - '0', 0));
    } else if (part == "special") {
      out.push_back(SimAction(SimAction::Kind::Special, 0, 0));
    } else if (const size_t at = part.find('@'); at != std::string::npos) {
      const std::string name = part.substr(0, at);
      const struct {
        const char* name;
        SimAction::Kind kind;
      } presses[] = {{"rewind", SimAction::Kind::Rewind},
                     {"endmove", SimAction::Kind::EndMove},
                     {"faster", SimAction::Kind::Faster},
                     {"slower", SimAction::Kind::Slower}};
      const auto* found = std::find_if(std::begin(presses), std::end(presses),
                                       [&](const auto& p) { return name == p.name; });
      if (found == std::end(presses)) return fail("'" + part + "' is not an action");
      uint64_t frame = 0;
      // The frame must lie between 0 and kMaxPressFrame, which works out at 5184000.
      if (!app::ParseDecimal(part.substr(at + 1), 0, kMaxPressFrame, frame, why))
        return fail("in '" + part + "', the frame " + why);
      // The item before a press must be an aim or another press, which by the same rule leads back
      // to an aim. "45,faster@10,endmove@90" passes, while "45,skill1,endmove@90" is refused
      // because the skill sits between the aim and the press.
      if (out.empty() || (!out.back().DuringVolley() && out.back().kind != SimAction::Kind::Aim))
        return fail("'" + part + "' presses a button of a volley: it goes after an angle");
      // PressDuringVolley takes the queue from the front and stops at the first press that is not
      // due, so the frames must not go down. Equal frames are fine; "45,faster@60,endmove@30" is
      // refused.
      if (out.back().DuringVolley() && out.back().frame > frame)
        return fail("'" + part + "' comes before the press ahead of it (" + out.back().Text() +
                    ")");
      out.push_back(SimAction(found->kind, 0, frame));
    } else {
      std::vector<float> angle;
      if (!app::ParseAngleList(part, angle, why)) return fail(why);
      out.push_back(SimAction(angle.front()));
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  aims = std::move(out);
  return true;
}

Simulation::Simulation(const SimOptions& options, std::ostream& out)
    : options_(options),
      out_(out),
      wallStart_(std::chrono::steady_clock::now()),
      session_(options.profile ? std::make_unique<PlaySession>(options.seed, *options.profile)
                               : std::make_unique<PlaySession>(options.seed)),
      checker_(std::make_unique<InvariantChecker>(InvariantChecker::FieldChecks())) {
  PlaySession& session = *session_;
  // This clears the world's answers and fills in ones that do nothing, so it has to come before
  // SetUpOffers, which replaces some of them. The other way round, the offers asked for in the
  // options would be wiped.
  closed_ = std::make_unique<ClosedOffers>(session.World());  // popups that would wait
  {
    engine::World::Scope scope(session.World());
    app::ApplyProfileSettings(options_.settings, session.Profile());
    if (options_.clock) profile::ProfileClock::Of(session.World()).StartAtLocal(*options_.clock);
    // A kept profile's reward programmes start as the game's start-up starts them: the day's
    // missions and play-time goals, the achievements and the day's login.
    if (options_.profile) profile::GameData::Instance().StartRewardProgrammes();
  }
  SetUpOffers();
  session.OpenStageText(options_.stageText, options_.stageNumber);
  // Taken after the scene has loaded but before the start bonus is answered, so the simulated time
  // leaves out the loading and includes the frames spent on that popup.
  startFrame_ = session.World().Time().frameCount;
  bot_ = std::make_unique<Bot>(
      options_.stageText, options_.stageNumber,
      options_.candidates.empty() ? Bot::EvenAngles(32) : options_.candidates);
  // The field of a fresh stage settles before the first aim (shown when a bonus was taken).
  const bool bonus = AnswerStartBonus();
  Settle(bonus);
}

Simulation::~Simulation() = default;

// Starts a wait for the field with a fresh frame budget. The opening of the stage, a volley and a
// revive all wait this way. Step ends a long volley by the frames used so far: with a budget of
// 30000, that happens when 10000 are left. A budget of LONG_VOLLEY_FRAMES or less runs out first,
// and the run then ends as stuck.
void Simulation::Settle(bool dumpAfter) {
  state_ = State::Settling;
  framesLeft_ = options_.maxFramesPerVolley;
  dumpAfter_ = dumpAfter;
}

// Returning nothing makes Decide finish the run. The bot is bounded by the number of volleys
// fired, a given list by its length.
std::optional<SimAction> Simulation::NextAction() {
  if (options_.bot) {
    if (result_.volleys >= options_.maxVolleys) return std::nullopt;
    // In a tutorial stage the bot does what the tutorial's hand shows: the stage's power
    // first, when its button can be pressed.
    if (result_.volleys == 0 && !tutorialPowerTried_) {
      // Set before the attempt. If the press is then refused, no volley has been fired yet, and
      // without this flag the bot would ask for the same power again and again inside Decide's
      // loop.
      tutorialPowerTried_ = true;
      if (std::optional<SimAction> power = TutorialPower(*session_, options_.stageNumber))
        return power;
    }
    return SimAction(bot_->Choose(*session_).angle);
  }
  if (nextAim_ >= options_.aims.size()) return std::nullopt;
  return options_.aims[nextAim_++];
}

void Simulation::Refuse(const SimAction& a, const std::string& why) {
  result_.refusals.push_back(a.Text() + ": " + why);
}

// Turns the tutorial's power number into an action: negative means none, 0 the special ball, and a
// positive number a skill. Skills count from 1 in actions and from 0 in the HUD, so power 2 is
// checked as SkillRefusal(1) and returned as skill 2. Nothing is returned while the button cannot
// be pressed, and the bot then simply aims.
std::optional<SimAction> TutorialPower(PlaySession& session, int stage) {
  const int power = game::TutorialScript::PowerButtonOf(stage);
  if (power < 0) return std::nullopt;
  engine::World::Scope scope(session.World());
  game::UIManager* ui = game::UIManager::instance();
  if (!ui) return std::nullopt;
  if (power == 0) {
    const engine::Button* b = ui->sSkill.btnSkill.Get();
    if (!b || !b->interactable || !b->IsActiveAndEnabled()) return std::nullopt;
    return SimAction(SimAction::Kind::Special, 0, 0);
  }
  if (!ui->SkillRefusal(power - 1).empty()) return std::nullopt;
  return SimAction(SimAction::Kind::Skill, power, 0);
}

// Returns an empty string when the press was made, otherwise the reason it was not. The checks
// that can be made beforehand come first; a lack of stock or coins shows up only after the click,
// by the store opening.
std::string PressAction(PlaySession& session, const SimAction& a) {
  engine::World::Scope scope(session.World());
  game::UIManager* ui = game::UIManager::instance();
  if (!ui) return "the game has no HUD";
  const Phase p = session.CurrentPhase();
  engine::Button* button = nullptr;
  switch (a.kind) {
    case SimAction::Kind::Aim:
      return "an aim is no press";
    case SimAction::Kind::Skill: {
      const std::string why = ui->SkillRefusal(a.skill - 1);
      if (!why.empty()) return why;
      button = ui->nSkill[static_cast<size_t>(a.skill - 1)].btnSkill.Get();
      break;
    }
    case SimAction::Kind::Special:
      button = ui->sSkill.btnSkill.Get();
      if (!button || !button->interactable || !button->IsActiveAndEnabled())
        return "the special gauge is not full";
      break;
    case SimAction::Kind::Rewind:
      button = ui->gameControl.btnRewind.Get();
      break;
    case SimAction::Kind::EndMove:
      button = ui->gameControl.btnEndMove.Get();
      break;
    case SimAction::Kind::Faster:
      button = ui->timeControl.btnFaster.Get();
      break;
    case SimAction::Kind::Slower:
      button = ui->timeControl.btnSlower.Get();
      break;
  }
  // Rewind, End-move and the speed buttons count only while balls are out, that is in WaitForMove
  // or WaitForGroup.
  if (a.DuringVolley()) {
    if (p != Phase::WaitForMove && p != Phase::WaitForGroup) return "the volley is over";
    if (!button || !button->interactable || !button->IsActiveAndEnabled()) {
      const engine::Button* end = ui->gameControl.btnEndMove.Get();
      if (!end || !end->interactable) return "the volley is already ending";
      return a.kind == SimAction::Kind::Faster ? "the speed is already at its top"
                                               : "the speed is already at its bottom";
    }
  }
  if (!button) return "the HUD has no such button";
  // The store opening is the game's way of saying no.
  auto& answers = app::MenuScript::Overrides(session.World());
  // The handler installed below refers to the local `store`, so the earlier one must be put back
  // before this function returns. Popups other than the store are passed on to it, so offers set
  // up by the simulation still open during the click.
  auto before = answers.open;
  int store = 0;
  answers.open = [&store, before](app::MenuScript::Popup popup,
                                  const app::MenuScript::PopupArgs& args) {
    if (popup == app::MenuScript::Popup::Store)
      store = args.tab;
    else if (before)
      before(popup, args);
  };
  auto& gd = profile::GameData::Instance();
  // Read before the click, so the message gives the balance and price the press was made with.
  const int coins = gd.Coin(), price = gd.RewindPrice();
  // `store` is read straight after the click, so a store that opened on a later frame would not be
  // seen as a refusal.
  button->Click();
  answers.open = before;
  if (store == app::MenuScript::STORE_TAB_ITEMS)
    return "no stock left (the store opens on its items tab)";
  if (store == app::MenuScript::STORE_TAB_COIN)
    return "not enough coins: " + std::to_string(coins) + " for a rewind of " +
           std::to_string(price) + " (the store opens on its coin tab)";
  return {};
}

bool Simulation::PressBetweenVolleys(const SimAction& a) {
  const std::string why = PressAction(*session_, a);
  if (why.empty()) return true;
  Refuse(a, why);
  return false;
}

// Makes the presses that are due, counting frames from firedAt_. A press at frame 0 is made on the
// first settling step after the release, before another frame runs, and presses sharing a frame
// are made in one pass, in list order. A refused press is noted and dropped, and the rest still
// get their turn.
void Simulation::PressDuringVolley() {
  PlaySession& session = *session_;
  const uint64_t since = session.World().Time().frameCount - firedAt_;
  while (nextPress_ < volleyPresses_.size() && volleyPresses_[nextPress_].frame <= since) {
    const SimAction& a = volleyPresses_[nextPress_++];
    const std::string why = PressAction(session, a);
    if (!why.empty()) {
      Refuse(a, why);
      continue;
    }
    // A rewind or End-move can stop the launcher before all its balls are out, so the watch must
    // be told, or its count of balls fired would be reported as a violation.
    if (watch_ && (a.kind == SimAction::Kind::Rewind || a.kind == SimAction::Kind::EndMove))
      watch_->CutShort();
    if (options_.dump) out_ << DumpField(session) << "\n";
  }
}

// Stricter than the session's own test: after a skill the phase may already be WaitForShoot while
// blocks or items are still sliding, and an aim taken then would meet a moving field. Once the
// stage is over or waiting on a revive, the movement is not waited for.
bool Simulation::ActionSettled() {
  PlaySession& session = *session_;
  if (!session.Settled()) return false;
  if (session.CurrentPhase() != Phase::WaitForShoot) return true;
  if (game::BlockManager* blocks = session.Blocks())
    for (int i = 0; i < blocks->ChildCount(); ++i)
      if (game::BlockScript* b = blocks->GetChildScript(i); b && b->GetIsMove()) return false;
  if (game::ItemManager* items = session.Items())
    for (int i = 0; i < items->ChildCount(); ++i)
      if (game::ItemScript* it = items->GetChildScript(i); it && it->GetIsMove()) return false;
  return true;
}

// Does one piece of work and returns false once the run is done. A wait costs one frame per call,
// while a decision may run many frames when it answers a popup. Calls after the end change
// nothing.
bool Simulation::Step() {
  PlaySession& session = *session_;
  engine::World::Scope scope(session.World());
  switch (state_) {
    case State::Settling:
      // The player's turn (or the end of the stage) is checked before every frame of the
      // budget and once after it; the volley's watch looks at the game before each check.
      if (watch_) watch_->Frame(session);
      // Comes before the settled test, so a press due on this very frame is tried before the
      // leftovers are refused.
      PressDuringVolley();
      if (session.Settled()) {
        // Presses still waiting came too late for their volley.
        while (nextPress_ < volleyPresses_.size())
          Refuse(volleyPresses_[nextPress_++], "the volley was home before that frame");
        if (options_.dump && dumpAfter_) out_ << DumpField(session) << "\n";
        CheckVolley();
        state_ = State::Deciding;
      } else if (framesLeft_ == 0) {
        if (options_.dump && dumpAfter_) out_ << DumpField(session) << "\n";
        // The watch's closing checks expect a settled field, so here it is dropped without being
        // asked. The checks at the end of the stage still run in Finish.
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
      // The volley counts only now that the game has taken the touch. The frame noted here, just
      // after the release, is the zero from which the "@" frames of its presses are measured.
      result_.fired.push_back(pendingAim_);
      ++result_.volleys;
      firedAt_ = session.World().Time().frameCount;
      Settle(true);
      break;
    case State::Acting:
      // A skill or the special ball: its effect (and animation) plays out.
      if (ActionSettled()) {
        if (options_.dump) out_ << DumpField(session) << "\n";
        state_ = State::Deciding;
      } else if (actingFrames_ == 0) {
        if (options_.dump) out_ << DumpField(session) << "\n";
        result_.stuck = true;
        Finish();
      } else {
        --actingFrames_;
        session.Runner().Frames(1);
      }
      break;
    case State::Done:
      break;
  }
  return state_ != State::Done;
}

// Loops until something changes the state. The end of the stage is looked at first, then a revive,
// then the last-chance gift, then the next action. A refused action goes round again, so with
// "special,45" and an empty gauge the refusal is noted and the aim at 45 follows in the same call.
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
      // With no setting, the run stops in the Revive phase, and the result is neither won nor
      // lost.
      if (options_.revive.empty()) return Finish();
      // Revived through the popup: play goes on from the player's turn once the beams have
      // cleared the bottom rows. A revive the game refused (no video, too few coins) is
      // declined in its stead.
      if (AnswerRevive(options_.revive != "coins")) return Settle(true);
      if (options_.dump) out_ << DumpField(session) << "\n";
      return Finish();
    }
    if (AnswerLastChance()) {
      // The bonus plays out like a skill, with the same frame budget, and Decide is then entered
      // again from the settled field.
      actingFrames_ = options_.maxFramesPerVolley;
      state_ = State::Acting;
      return;
    }
    std::optional<SimAction> action = NextAction();
    if (!action) return Finish();
    if (action->DuringVolley()) {
      // Parsed lists never start a volley's presses without an aim.
      Refuse(*action, "no volley to press it in");
      continue;
    }
    if (action->kind != SimAction::Kind::Aim) {
      if (!PressBetweenVolleys(*action)) continue;
      actingFrames_ = options_.maxFramesPerVolley;
      state_ = State::Acting;
      return;
    }
    // The volley bar's presses that follow the aim belong to its volley.
    volleyPresses_.clear();
    nextPress_ = 0;
    // With "45,faster@60,endmove@200,30" the aim at 45 takes both presses along and leaves
    // nextAim_ at 30 for the next decision. The bot makes no such presses, so its queue stays
    // empty.
    if (!options_.bot)
      while (nextAim_ < options_.aims.size() && options_.aims[nextAim_].DuringVolley())
        volleyPresses_.push_back(options_.aims[nextAim_++]);
    if (options_.check) watch_ = std::make_unique<VolleyWatch>(session);
    // The touch goes down on this frame and comes up on the next.
    session.PressAt(action->angle);
    pendingAim_ = action->angle;
    state_ = State::Releasing;
    return;
  }
}

// The watch goes first because its Finish may run frames to bring the balls of an ended stage
// home, and the field checks that follow expect them there. Does nothing when no volley was
// watched, as after the opening of the stage.
void Simulation::CheckVolley() {
  if (!watch_) return;
  PlaySession& session = *session_;
  const std::string at = "volley " + std::to_string(result_.volleys) + ": ";
  for (const std::string& p : watch_->Finish(session)) result_.violations.push_back(at + p);
  // Kept so that Finish can take these frames off the play time: 1900 frames on the clock, less
  // 100 at the start and 60 here, leave 1740, or 29 seconds at 60 a second.
  checkFrames_ += watch_->FinishFrames();
  for (const std::string& p : checker_->Run(CheckPoint::AfterVolley, session))
    result_.violations.push_back(at + p);
  watch_.reset();
}

// Each way a run can end comes through here, stuck and refused ones included, so the result
// describes the game as it stood at that moment.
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
  // Counted from the construction of the simulation, so opening the stage and the bot's thinking
  // are included.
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

// The recorded frame length, coins, stock and generator state are all put in place before the
// stage opens, because the stage is built from them. A touch that fails is noted and the replay
// goes on, so `difference` can list several problems.
ReplayResult RunReplay(const app::Replay& recorded, std::ostream& out, bool dump) {
  const app::Replay* replay = &recorded;
  ReplayResult rr;
  auto wallStart = std::chrono::steady_clock::now();
  PlaySession session;
  engine::World::Scope scope(session.World());
  session.Runner().Backend().SetFrameSeconds(replay->frameSeconds);
  ClosedOffers closed(session.World());
  {
    // The profile the stage was started with.
    auto& gd = profile::GameData::Instance();
    gd.Store().SetInt("COIN", replay->coins);
    for (int n = 1; n <= 4; ++n)
      gd.Store().SetInt("SKILL" + std::to_string(n), replay->stock[static_cast<size_t>(n - 1)]);
  }
  // Comes after the session's constructor has seeded the generator, which would otherwise decide
  // the draws, and right before the load, so that whatever the stage draws continues from the
  // recorded state.
  session.World().Rng().SetState(replay->rng);
  session.OpenStageText(replay->stageText, replay->stageNumber);
  uint64_t open = session.World().Time().frameCount;
  auto rel = [&] { return session.World().Time().frameCount - open; };
  // Volleys, presses and focus touches in frame order, each made with the touches that made
  // it: a volley's and a press's touch comes up on its frame, a focus touch goes down on its.
  struct Step {
    uint64_t frame;
    int kind;  // 0 volley, 1 press, 2 focus touch
    size_t index;
  };
  std::vector<Step> steps;
  for (size_t i = 0; i < replay->volleys.size(); ++i)
    steps.push_back({replay->volleys[i].frame, 0, i});
  for (size_t i = 0; i < replay->presses.size(); ++i)
    steps.push_back({replay->presses[i].frame, 1, i});
  // Steps are timed by their release, one frame after the touch goes down. A focus touch recorded
  // at frame 50 becomes a step at 51, which puts the finger down on 50.
  for (size_t i = 0; i < replay->focusTouches.size(); ++i)
    steps.push_back({replay->focusTouches[i].frame + 1, 2, i});
  // Stable, so steps on the same frame keep the order they were added in: volleys, then presses,
  // then focus touches.
  std::stable_sort(steps.begin(), steps.end(),
                   [](const Step& a, const Step& b) { return a.frame < b.frame; });
  // With `dump`, a volley's line is printed once the field has settled after it.
  bool dumpDue = false;
  auto frame = [&] {
    session.Runner().Frames(1);
    if (dumpDue && session.Settled()) {
      out << DumpField(session) << "\n";
      dumpDue = false;
    }
  };
  // For a volley at frame 120 the wait below stops at 118; Fire then presses on 119 and releases
  // on 120. The test adds 2 on the left because subtracting it from an unsigned frame of 0 or 1
  // would wrap around to a huge wait.
  for (const Step& step : steps) {
    // The touch goes down on the frame before `step.frame` and comes up on it.
    while (rel() + 2 < step.frame) frame();
    if (step.kind == 0) {
      const app::ReplayVolley& v = replay->volleys[step.index];
      if (!session.Fire(v.aim))
        rr.difference += "volley " + std::to_string(rr.sim.volleys + 1) + " at frame " +
                         std::to_string(v.frame) + " was not taken by the game ";
      rr.sim.fired.push_back(v.aim);
      ++rr.sim.volleys;
      dumpDue = dump;
    } else if (step.kind == 1) {
      const app::ReplayPress& p = replay->presses[step.index];
      if (!session.Press(p.button))
        rr.difference += "the press of " + p.button + " at frame " + std::to_string(p.frame) +
                         " found no such button ";
    } else {
      const app::ReplayTouch& t = replay->focusTouches[step.index];
      session.Runner().PressScene({t.x, t.y});
      session.Runner().Frames(1);
      session.Runner().Release();
      session.Runner().Frames(1);
    }
  }
  while (rel() < replay->frames) frame();
  if (dumpDue) {
    session.RunUntilSettled();
    out << DumpField(session) << "\n";
  }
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
  // Any note counts as a mismatch, so a replay that reaches the same phase and points but had a
  // volley refused along the way still fails.
  rr.matches = rr.difference.empty();
  return rr;
}

// The ordered JSON type keeps the keys in the order written here, and dump without an indent puts
// the whole report on one line. The library throws on text that is not valid UTF-8, which matters
// for the stage name.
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
