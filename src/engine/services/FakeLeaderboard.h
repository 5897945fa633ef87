// Leaderboard for tests: the test scripts sign-in answers and reads back reports and the
// screens opened.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/ILeaderboard.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

/// One reported score.
struct ScoreReport {
  std::string boardId;     ///< the board
  std::int64_t value = 0;  ///< the score
};

/// Leaderboard whose behaviour the test scripts.
class FakeLeaderboard : public ILeaderboard {
 public:
  explicit FakeLeaderboard(MainThreadQueue& queue) : poster_(queue) {}

  void Activate() override { ++activateCalls_; }
  void SignIn(std::function<void(bool)> done) override;
  bool IsSignedIn() const override { return signedIn_; }
  void ReportScore(const std::string& boardId, std::int64_t value,
                   std::function<void(bool)> done = {}) override;
  void ShowLeaderboard(const std::string& boardId) override { boardsShown_.push_back(boardId); }
  void ShowAchievements() override { ++achievementScreens_; }

  // Scripting.
  /// What later sign-ins answer (default true).
  void SetSignInResult(bool ok) { signInResult_ = ok; }
  /// Signs in or out at once.
  void SetSignedIn(bool signedIn) { signedIn_ = signedIn; }

  // Inspection.
  /// Number of Activate calls.
  int ActivateCalls() const { return activateCalls_; }
  /// Number of SignIn calls.
  int SignInCalls() const { return signInCalls_; }
  /// Every ReportScore call, signed in or not.
  const std::vector<ScoreReport>& Reports() const { return reports_; }
  /// Boards whose screen was opened, in order.
  const std::vector<std::string>& BoardsShown() const { return boardsShown_; }
  /// Number of times the achievements screen was opened.
  int AchievementScreens() const { return achievementScreens_; }

 private:
  ScopedPoster poster_;
  bool signInResult_ = true;
  bool signedIn_ = false;
  int activateCalls_ = 0;
  int signInCalls_ = 0;
  int achievementScreens_ = 0;
  std::vector<ScoreReport> reports_;
  std::vector<std::string> boardsShown_;
};

}  // namespace engine
