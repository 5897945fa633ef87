// The simulator: plays a stage file headless with the real game code at a fixed frame time,
// firing a list of aims or the bot's choices, and reports the field after every volley and
// the stage's result. No window, and no effect on the player's profile unless it is given
// one to play with; the same inputs give the same output.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace app {
struct Replay;
}

#include "engine/prefs/PreferenceStore.h"

namespace tools {

class Bot;
class ClosedOffers;
class InvariantChecker;
class PlaySession;
class VolleyWatch;

/// One thing the player does: an aim (a volley fired at an angle), a skill or the special
/// ball between volleys, or a button of the volley bar pressed a number of frames after the
/// volley before it was fired.
struct SimAction {
  enum class Kind { Aim, Skill, Special, Rewind, EndMove, Faster, Slower };
  Kind kind = Kind::Aim;
  float angle = 90;    ///< Aim: degrees
  int skill = 0;       ///< Skill: 1..4
  uint64_t frame = 0;  ///< volley buttons: frames after the firing
  SimAction() = default;
  /// An aim.
  SimAction(float degrees) : angle(degrees) {}  // NOLINT: a list of angles reads as aims
  SimAction(Kind k, int skillNumber, uint64_t afterFrames)
      : kind(k), skill(skillNumber), frame(afterFrames) {}
  /// Pressed during a volley (rewind, end-move, faster, slower).
  bool DuringVolley() const { return kind >= Kind::Rewind; }
  /// As written in --aims: "47.5", "skill2", "special", "rewind@30".
  std::string Text() const;
};

/// What to play.
struct SimOptions {
  std::string stageText;          ///< the stage file's content
  int stageNumber = 1;            ///< the number it is played as (stages from 8 draw coin blocks)
  std::vector<SimAction> aims;    ///< the player's aims and actions, in order (when no bot)
  bool bot = false;               ///< the bot chooses every aim
  std::vector<float> candidates;  ///< the bot's angles (default: 32 spread evenly)
  uint64_t seed = 1;
  /// The answer to a revive offer: "" (the run ends there), "video", "coins", "decline", or
  /// "accept" (as "video").
  std::string revive;
  /// The answer to the start-bonus offer: "none" (or ""), "video" or "coins".
  std::string startBonus;
  /// The answer to the last chance's gift: "decline" (or "") or "take".
  std::string lastChance;
  /// How every rewarded video ends: "watched" (or ""), "closed", "not-ready" or "failed".
  std::string video;
  bool dump = true;      ///< print a state line after every volley
  int maxVolleys = 300;  ///< the bot gives up after this many
  uint64_t maxFramesPerVolley = 60 * 60 * 10;
  bool check = false;  ///< check the field's invariants after every volley (as the soak does)
  /// The player's profile to play with, recorded as the game records it (not owned); none:
  /// a profile of the run's own that is not kept.
  engine::PreferenceStore* profile = nullptr;
  /// Keys written into the profile before the stage opens (--set).
  std::vector<std::pair<std::string, engine::PreferenceValue>> settings;
  /// The local time the run's clock starts at (--clock), in ticks; none: the system's.
  std::optional<int64_t> clock;
};

/// How the run ended.
struct SimResult {
  std::string phase;  ///< last phase name
  int volleys = 0;
  bool won = false;
  bool lost = false;
  bool stuck = false;  ///< a volley did not settle within the frame budget
  /// Set when the game did not take an aim although the field waited for the player: what
  /// was refused (the run ends there; the aim is not counted as fired).
  std::string refused;
  int points = 0;
  int stars = 0;
  int destroyed = 0;
  double simSeconds = 0;     ///< game frames played × frame time
  double wallSeconds = 0;    ///< real time the run took
  std::vector<float> fired;  ///< the aims fired, in order
  /// With `check`: "volley N: check: problem" for every invariant that failed.
  std::vector<std::string> violations;
  /// Presses the game refused (the run went on): "skill2 (action 3): no stock ...".
  std::vector<std::string> refusals;
};

/// One simulation played a frame at a time, so that several can run interleaved on one
/// thread or side by side on several: each has a world of its own.
class Simulation {
 public:
  /// Opens the stage; state lines go to out.
  Simulation(const SimOptions& options, std::ostream& out);
  ~Simulation();
  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  /// Plays one frame, or, when the field waits for the player, answers it (fires the next
  /// aim, answers a revive offer). False once the run has ended.
  bool Step();
  /// Steps until the run ends.
  const SimResult& Run();
  bool Done() const { return state_ == State::Done; }
  /// How the run ended (complete once Done()).
  const SimResult& Result() const { return result_; }

 private:
  enum class State { Settling, Deciding, Releasing, Acting, Done };
  void Settle(bool dumpAfter);
  void Decide();
  void Finish();
  void CheckVolley();  // the checks of a volley that has settled, with `check`
  std::optional<SimAction> NextAction();
  /// A skill or the special ball, pressed while the game waits for the player; false when
  /// the game refused it.
  bool PressBetweenVolleys(const SimAction& a);
  /// The volley bar's buttons due by now (frames since the firing).
  void PressDuringVolley();
  void Refuse(const SimAction& a, const std::string& why);
  /// Whatever a skill set moving has stopped: the turn is the player's again.
  bool ActionSettled();

  // The offers of the stage, answered through their popups' own buttons (SimOffers.cpp).
  /// Before the stage opens: the videos' answer, and the offers that open their popups.
  void SetUpOffers();
  /// Right after the stage opened: the start bonus taken as asked; true when it was.
  bool AnswerStartBonus();
  /// The revive offer answered by video or coins: true when the stage goes on.
  bool AnswerRevive(bool byVideo);
  /// The last chance's gift taken, if it is on offer and asked for: true when its bonus was
  /// granted (its effect then plays out).
  bool AnswerLastChance();
  /// Runs frames (at most `limit`) until `done`; false when the limit came first.
  bool RunFramesUntil(const std::function<bool()>& done, uint64_t limit);
  /// Clicks the button of that name on the top popup; false without one to click.
  bool ClickOnTop(const char* button);
  /// What a press that opened the store or a video that gave nothing says.
  std::string OfferRefusal(const char* offer);

  SimOptions options_;
  std::ostream& out_;
  std::chrono::steady_clock::time_point wallStart_;
  std::unique_ptr<PlaySession> session_;
  std::unique_ptr<ClosedOffers> closed_;
  std::unique_ptr<Bot> bot_;
  std::unique_ptr<InvariantChecker> checker_;
  std::unique_ptr<VolleyWatch> watch_;  ///< the volley in flight, with `check`
  SimResult result_;
  State state_ = State::Settling;
  uint64_t startFrame_ = 0;
  uint64_t framesLeft_ = 0;  ///< of the settling budget
  bool dumpAfter_ = false;   ///< print the field once settled
  size_t nextAim_ = 0;
  float pendingAim_ = 0;                  ///< the aim pressed, fired once the game takes it
  std::vector<SimAction> volleyPresses_;  ///< the volley bar's buttons for the volley in flight
  size_t nextPress_ = 0;
  uint64_t firedAt_ = 0;             ///< frame of the last firing
  uint64_t actingFrames_ = 0;        ///< left of the budget for a skill's effect
  int storeOpened_ = 0;              ///< the store's tab the last press opened (0: none)
  uint64_t checkFrames_ = 0;         ///< frames the checks ran after a stage ended: not play
  bool storeOpen_ = false;           ///< an offer's press opened the store (coins were short)
  bool tutorialPowerTried_ = false;  ///< the bot looked for the tutorial stage's power
};

/// The press of a tutorial stage's power (the shock ball in stage 3, skills 1..4 in stages
/// 4..7) when the game waits for the player and its button can be pressed; none otherwise.
std::optional<SimAction> TutorialPower(PlaySession& session, int stage);

/// Presses the button of a skill, the special ball or a volley-bar action as a tap does (its
/// click): "" when the game took it, else why the game refused it (and nothing changed).
std::string PressAction(PlaySession& session, const SimAction& a);

/// Plays the stage; state lines go to out.
SimResult RunSimulation(const SimOptions& options, std::ostream& out);

/// Plays a replay back: the same field, the same volleys on the same frames. The result
/// says whether it ended as recorded (`matches`).
struct ReplayResult {
  SimResult sim;
  bool matches = false;
  std::string difference;  ///< what differed, when it did not match
};
ReplayResult RunReplay(const std::string& replayJson, std::ostream& out, bool dump);
/// The same for a replay already read (and so checked).
ReplayResult RunReplay(const app::Replay& replay, std::ostream& out, bool dump);

/// The one-line JSON report of a stage run (the bot's --json output).
std::string ReportLine(const std::string& stage, int run, uint64_t seed, const SimResult& r);

/// An angle as the shortest text that reads back as the same float ("47.5", "10.2").
std::string AngleText(float angle);

/// Parses "90,47.5,…" (finite angles from 0 to 180 degrees); false on a malformed list.
bool ParseAims(const std::string& text, std::vector<float>& aims);
/// Parses the player's aims and actions: angles, "skill1".."skill4", "special", and after an
/// angle "rewind@F", "endmove@F", "faster@F", "slower@F" (F: frames after that volley's
/// firing, not decreasing). False with the reason in `error` on a malformed list.
bool ParseAims(const std::string& text, std::vector<SimAction>& aims, std::string* error = nullptr);

}  // namespace tools
