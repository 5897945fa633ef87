#include "services/GameCenterManager.h"

#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/Platform.h"
#include "engine/services/Services.h"
#include "profile/GameData.h"
#include "services/ServiceSettings.h"

namespace services {
namespace {

engine::ILeaderboard& Board() {
  return *engine::Platform::Get().leaderboard;
}

// "GameCenterFail" of the current world's profile.
void RememberSignIn(bool ok) {
  profile::GameData::StoreOf(*engine::World::Current())
      .SetInt(GameCenterManager::kFailKey, ok ? 0 : 1);
}

}  // namespace

void GameCenterManager::Start() {
  Board().Activate();
  if (profile::GameData::StoreOf(*GetWorld()).GetInt(kFailKey, 0) != 0) return;
  Board().SignIn(RememberSignIn);
}

void GameCenterManager::ReportLeaderboardScore(int score) {
  if (!Board().IsSignedIn()) return;
  Board().ReportScore(ServiceSettings::Current().leaderboardId, score);
}

void GameCenterManager::ShowLeaderBoard() {
  const std::string board = ServiceSettings::Current().leaderboardId;
  if (Board().IsSignedIn()) {
    Board().ShowLeaderboard(board);
    return;
  }
  engine::log::Info("Social not authenticated");
  Board().SignIn([board](bool ok) {
    if (!ok) {
      engine::log::Error("Failed to authenticate");
      return;
    }
    RememberSignIn(true);
    engine::log::Info("Authenticated, checking achievements");
    Board().ShowLeaderboard(board);
  });
}

void GameCenterManager::ShowAchievement() {
  if (Board().IsSignedIn()) {
    Board().ShowAchievements();
    return;
  }
  Board().SignIn([](bool ok) {
    if (!ok) {
      engine::log::Error("Failed to authenticate");
      return;
    }
    RememberSignIn(true);
    Board().ShowAchievements();
  });
}

void GameCenterManager::ReportLevelAchievement(int /*level*/) {
  (void)Board().IsSignedIn();
}

}  // namespace services
