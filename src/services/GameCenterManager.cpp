#include "services/GameCenterManager.h"

#include "app/Platform.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/Services.h"
#include "profile/GameData.h"
#include "services/ServiceSettings.h"

namespace services {
namespace {

engine::ILeaderboard& Board() {
  return *app::Platform::Get().leaderboard;
}

}  // namespace

void GameCenterManager::Start() {
  Board().Activate();
  if (profile::GameData::Store().GetInt(kFailKey, 0) != 0) return;
  Board().SignIn([](bool ok) { profile::GameData::Store().SetInt(kFailKey, ok ? 0 : 1); });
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
    profile::GameData::Store().SetInt(kFailKey, 0);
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
    profile::GameData::Store().SetInt(kFailKey, 0);
    Board().ShowAchievements();
  });
}

void GameCenterManager::ReportLevelAchievement(int /*level*/) {
  (void)Board().IsSignedIn();
}

}  // namespace services
