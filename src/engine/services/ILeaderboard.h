// Contract of the leaderboard service: sign the player in, report scores to a board and
// open the service's own leaderboard and achievements screens. Answers arrive on the
// main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

/// Online leaderboard service.
class ILeaderboard {
 public:
  virtual ~ILeaderboard() = default;

  /// Starts the service's client; call once before anything else.
  virtual void Activate() = 0;
  /// Asks the service to sign the player in; `done` gets whether it succeeded.
  virtual void SignIn(std::function<void(bool)> done) = 0;
  /// Whether the player is signed in.
  virtual bool IsSignedIn() const = 0;
  /// Submits a score to a board; `done` (optional) gets whether the service took it.
  virtual void ReportScore(const std::string& boardId, std::int64_t value,
                           std::function<void(bool)> done = {}) = 0;
  /// Opens the service's screen of a board.
  virtual void ShowLeaderboard(const std::string& boardId) = 0;
  /// Opens the service's achievements screen.
  virtual void ShowAchievements() = 0;
};

}  // namespace engine
