// What the play field reports to the daily missions and the achievements: the mission kinds
// as they are stored, and one report.
#pragma once

namespace profile {

/// Kinds of daily missions (stored by value).
enum class DailyMission_Mission : int {
  AllMissionClear = 0,
  DestroyBlock = 1,
  GetScore = 2,
  ClearStage = 3,
  GetStar = 4,
  MakeCombo = 5,
  UseItem = 6,
};

/// Kinds of achievements (stored by value).
enum class Achievement_Mission : int {
  DestroyBlock = 0,
  GetScore = 1,
  Login = 2,
  DailyMission = 3,
  LaserMaster = 4,
  ItemMania = 5,
};

/// One report of progress: to a daily mission or to an achievement.
struct ProgressReport {
  bool achievement = false;  ///< an achievement (else a daily mission)
  int mission = 0;           ///< the mission's value
  int score = 0;             ///< the amount reported
};

}  // namespace profile
