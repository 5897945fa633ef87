// The records the reward programmes keep in the profile, one JSON array each in the list
// envelope: {"items":[{...},{...}]}, written compactly, each record's members in their
// declared order, enumeration values as integers and booleans as true or false. A stored
// array is used only when it is exactly what the programme keeps: valid JSON, the right
// number of records, every member present with its type, every kind and prize one of its
// enumeration. Anything else reads as absent, and the programme that owns the key makes
// fresh records.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace profile {

/// Play-time goals: row index = goal (5, 10, 30, 60, 90 and 120 minutes).
enum class ConnectBonus_Minute {
  Min_5 = 0,
  Min_10 = 1,
  Min_30 = 2,
  Min_60 = 3,
  Min_90 = 4,
  Min_120 = 5
};

/// One play-time goal of the day ("CONNECT_BONUS", six of them).
struct ConnectBonus {
  int target = 5;  ///< minutes
  int current = 0;
  bool isCleared = false;
  bool isClaimed = false;

  /// The goal of a row: targets 10, 30, 60, 90, 120 for rows 1..5, 5 for any other.
  static ConnectBonus ForMinute(int minute);
  bool operator==(const ConnectBonus&) const = default;
};

/// Kinds of daily mission (stored as their value).
enum class DailyMission_Mission {
  AllMissionClear = 0,
  DestroyBlock = 1,
  GetScore = 2,
  ClearStage = 3,
  GetStar = 4,
  MakeCombo = 5,
  UseItem = 6,
};

/// Prizes of daily missions (stored as their value).
enum class DailyMission_Prize { Coin80 = 0, Skill1 = 1, Skill2 = 2, Skill3 = 3, Skill4 = 4 };

/// One of the day's four missions ("DAILY_MISSION"; index 3 is the all-clear mission).
struct DailyMission {
  DailyMission_Mission mission = DailyMission_Mission::AllMissionClear;
  DailyMission_Prize prize = DailyMission_Prize::Coin80;
  int target = 3;
  int current = 0;
  bool isCleared = false;
  bool isClaimed = false;

  /// The target of a mission: 400, 20000, 10, 20, 15 and 5 for the kinds 1..6, else 3.
  static int TargetOf(DailyMission_Mission mission);
  bool operator==(const DailyMission&) const = default;
};

/// Kinds of achievement (stored as their value; record k is kind k).
enum class Achievement_Mission {
  DestroyBlock = 0,
  GetScore = 1,
  Login = 2,
  DailyMission = 3,
  LaserMaster = 4,
  ItemMania = 5,
};

/// The lifetime progress of one achievement ("ACHIEVEMENT", six of them).
struct Achievement_Progress {
  Achievement_Mission mission = Achievement_Mission::DestroyBlock;
  int current = 0;
  int nextIdx = 0;
  bool operator==(const Achievement_Progress&) const = default;
};

inline constexpr size_t kConnectBonusCount = 6;
inline constexpr size_t kDailyMissionCount = 4;
inline constexpr size_t kAchievementCount = 6;

/// The stored text of a record array.
std::string EncodeRecords(const std::vector<ConnectBonus>& records);
std::string EncodeRecords(const std::vector<DailyMission>& records);
std::string EncodeRecords(const std::vector<Achievement_Progress>& records);

/// The records of a stored array, or nothing when it is not exactly `count` sound records
/// (also for an empty or absent text). `problem`, when given, says what was wrong.
std::optional<std::vector<ConnectBonus>> DecodeConnectBonus(std::string_view text, size_t count,
                                                            std::string* problem = nullptr);
std::optional<std::vector<DailyMission>> DecodeDailyMission(std::string_view text, size_t count,
                                                            std::string* problem = nullptr);
std::optional<std::vector<Achievement_Progress>> DecodeAchievement(std::string_view text,
                                                                   size_t count,
                                                                   std::string* problem = nullptr);

}  // namespace profile
