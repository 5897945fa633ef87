// The simulator's bot: before each volley it tries every candidate angle on a copy of the
// field (a second world, the stage opened there once, the field put back from the turn
// controller's snapshot before each candidate), and fires the best.
// Score, best first: the stage is won; more blocks destroyed; then the lowest block stands
// higher (further from the bottom line); ties go to the earlier candidate.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tools {

class PlaySession;

/// What one candidate volley did on the copy.
struct CandidateScore {
  float angle = 90;
  bool won = false;
  bool lost = false;
  int destroyed = 0;   ///< blocks destroyed by the volley
  int lowestRow = 99;  ///< row of the lowest block after it (99: none left)

  /// Better by the bot's order (won, destroyed, lowest row).
  bool BetterThan(const CandidateScore& o) const;
};

/// The bot.
class Bot {
 public:
  /// count angles evenly spread over the firing range (5..175, ends excluded).
  static std::vector<float> EvenAngles(int count);

  /// Where the candidates are played: one copy world kept for the bot's whole run and put
  /// back to the stage's first turn before each candidate, or (the reference it must agree
  /// with, and slower) a new world for every candidate.
  enum class Copies { Reused, FreshEach };

  Bot(std::string stageText, int stageNumber, std::vector<float> candidates,
      Copies copies = Copies::Reused);
  ~Bot();
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

  /// Scores every candidate on copies of the session's field (which it leaves untouched)
  /// and returns the best; the session must be waiting for the player.
  CandidateScore Choose(PlaySession& session);
  /// Plays one candidate volley on a copy of the session's field.
  CandidateScore Try(PlaySession& session, float angle);

 private:
  struct CopyWorld;
  /// The copy as a fresh world has it at the stage's first turn (made at the first call).
  CopyWorld& Copy(PlaySession& session);

  std::string stageText_;
  int stageNumber_;
  std::vector<float> candidates_;
  Copies copies_;
  std::unique_ptr<CopyWorld> copy_;
};

}  // namespace tools
