// Desktop leaderboard: signing in succeeds (or fails, if so configured) at once, and each
// board keeps the best score reported to it in memory; the "screens" are log lines.
#pragma once

#include <map>
#include <optional>

#include "engine/services/ILeaderboard.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

/// Leaderboard kept in memory.
class LocalLeaderboard : public ILeaderboard {
 public:
  explicit LocalLeaderboard(MainThreadQueue& queue, bool signInSucceeds = true)
      : poster_(queue), signInSucceeds_(signInSucceeds) {}

  void Activate() override;
  void SignIn(std::function<void(bool)> done) override;
  bool IsSignedIn() const override { return signedIn_; }
  void ReportScore(const std::string& boardId, std::int64_t value,
                   std::function<void(bool)> done = {}) override;
  void ShowLeaderboard(const std::string& boardId) override;
  void ShowAchievements() override;

  /// Best score reported to a board, if any.
  std::optional<std::int64_t> BestScore(const std::string& boardId) const;

 private:
  ScopedPoster poster_;
  bool signInSucceeds_;
  bool signedIn_ = false;
  std::map<std::string, std::int64_t> best_;
};

}  // namespace engine
