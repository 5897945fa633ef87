// The online leaderboard: signs the player in when it starts (unless the last start's
// sign-in failed, which is remembered in "GameCenterFail" so the player is not asked at
// every start), reports the player's progress while signed in, and opens the leaderboard
// and achievements screens, signing in first if needed.
#pragma once

#include "app/KestoSingleton.h"
#include "game/field/Define.h"

namespace services {

/// Leaderboard sign-in, reports and screens.
class GameCenterManager : public app::KestoSingleton<GameCenterManager> {
 public:
  static constexpr const char* kClassName = "GameCenterManager";
  static constexpr const char* kFailKey = game::Define::KEY_GAME_CENTER_FAIL;

  void Start() override;
  /// Submits the score while signed in; dropped otherwise.
  void ReportLeaderboardScore(int score);
  /// Opens the leaderboard screen (signing in first when signed out).
  void ShowLeaderBoard();
  /// Opens the achievements screen (signing in first when signed out).
  void ShowAchievement();
  /// Does nothing.
  void ReportLevelAchievement(int level);

  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<GameCenterManager>();
  }
};

}  // namespace services
