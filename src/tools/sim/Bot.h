// The simulator's bot: before each volley it tries every candidate angle on a copy of the
// field (a second world rebuilt from the turn controller's snapshot), and fires the best.
// Score, best first: the stage is won; more blocks destroyed; then the lowest block stands
// higher (further from the bottom line); ties go to the earlier candidate.
#pragma once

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

  Bot(std::string stageText, int stageNumber, std::vector<float> candidates)
      : stageText_(std::move(stageText)),
        stageNumber_(stageNumber),
        candidates_(std::move(candidates)) {}

  /// Scores every candidate on copies of the session's field (which it leaves untouched)
  /// and returns the best; the session must be waiting for the player.
  CandidateScore Choose(PlaySession& session);
  /// Plays one candidate volley on a copy of the session's field.
  CandidateScore Try(PlaySession& session, float angle);

 private:
  std::string stageText_;
  int stageNumber_;
  std::vector<float> candidates_;
};

}  // namespace tools
