// Desktop leaderboard: signing in succeeds (or fails, if so configured) at once, and each
// board keeps the best score reported to it, in memory and, when a file is given, in that
// file (so the board survives a restart, as an online one would). Opening a board's screen
// writes it out as a text page beside the file and opens that with the desktop's viewer;
// without a file the screen is a log line.
#pragma once

#include <filesystem>
#include <map>
#include <optional>

#include "engine/services/ILeaderboard.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/ProcessLauncher.h"

namespace engine {

/// How the local leaderboard behaves.
struct LocalLeaderboardOptions {
  bool signInSucceeds = true;  ///< whether signing in is accepted
  std::filesystem::path file;  ///< where the boards are kept (JSON); empty: memory only
  LaunchProgram launch;        ///< opens the screen page (xdg-open); empty: log only
};

/// Leaderboard kept on this computer.
class LocalLeaderboard : public ILeaderboard {
 public:
  explicit LocalLeaderboard(MainThreadQueue& queue, bool signInSucceeds = true);
  LocalLeaderboard(MainThreadQueue& queue, LocalLeaderboardOptions options);

  void Activate() override;
  void SignIn(std::function<void(bool)> done) override;
  bool IsSignedIn() const override { return signedIn_; }
  void ReportScore(const std::string& boardId, std::int64_t value,
                   std::function<void(bool)> done = {}) override;
  void ShowLeaderboard(const std::string& boardId) override;
  void ShowAchievements() override;

  /// Best score reported to a board, if any.
  std::optional<std::int64_t> BestScore(const std::string& boardId) const;
  /// The page a board's screen shows.
  std::string ScreenText(const std::string& boardId) const;
  /// Where the screen page of the boards is written (empty without a file).
  std::filesystem::path ScreenFile() const;

 private:
  void Load();
  void Save() const;

  ScopedPoster poster_;
  LocalLeaderboardOptions options_;
  bool signedIn_ = false;
  std::map<std::string, std::int64_t> best_;
};

}  // namespace engine
