// Gameplay constants shared by the play field, and the names of the profile's keys.
#pragma once

namespace game {

/// Constants of the game (compiled in; server-tunable values come from remote configuration).
struct Define {
  static constexpr float BALL_SPD = 1500;      ///< field units per second for a unit direction
  static constexpr float BALL_SIZE = 12;       ///< ball radius for ball and guide casts
  static constexpr int SHOCK_GAUGE_MAX = 500;  ///< full special gauge
  static constexpr int TUTORIAL_STAGE = 7;     ///< stages 1..7 are tutorial stages
  static constexpr int BONUS_STACK_MAX = 15;   ///< stars that fill the bonus stack

  static constexpr int TUTORIAL_STAGE_BASIC = 1;
  static constexpr int TUTORIAL_STAGE_COMBO = 2;
  static constexpr int TUTORIAL_STAGE_SHOCK_BALL = 3;
  static constexpr int TUTORIAL_STAGE_SKILL_1 = 4;
  static constexpr int TUTORIAL_STAGE_SKILL_2 = 5;
  static constexpr int TUTORIAL_STAGE_SKILL_3 = 6;
  static constexpr int TUTORIAL_STAGE_SKILL_4 = 7;

  static constexpr const char* TUTORIAL_WARNING_SHOCK_BALL = "번개 공을 사용해보세요";
  static constexpr const char* TUTORIAL_WARNING_SKILL_1 =
      "아이템을 사용해 모든 블럭의 체력을 18 이하로 줄여보세요";
  static constexpr const char* TUTORIAL_WARNING_SKILL_2 =
      "아이템을 사용해 체력 80 이상인 블럭을 모두 제거하세요";
  static constexpr const char* TUTORIAL_WARNING_SKILL_3 =
      "아이템을 사용해 유리한 각도를 만들어보세요";
  static constexpr const char* TUTORIAL_WARNING_SKILL_4 = "아이템을 사용해 모든 블럭을 제거하세요";

  static constexpr float LAUNCH_LINE_Y = -541.5f;  ///< launch line of the field

  static constexpr const char* BGM_MAIN = "Bgm1";      ///< the menu's music
  static constexpr const char* BGM_GAME = "Bgm2";      ///< the game's music
  static constexpr const char* SFX_BUTTON = "Button";  ///< a button's click

  // Keys of the player's profile in the preference store (types and defaults: the profile's
  // key table, profile/ProfileKeys.h).
  static constexpr const char* KEY_COIN = "COIN";
  static constexpr const char* KEY_SKILL1 = "SKILL1";
  static constexpr const char* KEY_SKILL2 = "SKILL2";
  static constexpr const char* KEY_SKILL3 = "SKILL3";
  static constexpr const char* KEY_SKILL4 = "SKILL4";
  static constexpr const char* KEY_CLEAR_STAGE = "CLEAR_STAGE";
  static constexpr const char* KEY_SCORE1_STAGE = "SCORE1_STAGE";
  static constexpr const char* KEY_SCORE2_STAGE = "SCORE2_STAGE";
  static constexpr const char* KEY_SCORE3_STAGE = "SCORE3_STAGE";
  static constexpr const char* KEY_EVENT_STAGE_CLEAR = "EVENT_STAGE_CLEAR";
  /// "STAGE_BONUS_" + stage + "_N" (premium reward claimed) or "_P" (normal reward claimed).
  static constexpr const char* KEY_STAGE_BONUS = "STAGE_BONUS_";
  static constexpr const char* KEY_BONUS_STACK = "BONUS_STACK";
  static constexpr const char* KEY_TOTAL_PLAY_COUNT = "TOTAL_PLAY_COUNT";
  static constexpr const char* KEY_DAILY_BONUS_DAY = "DAILY_BONUS_DAY";
  static constexpr const char* KEY_DAILY_BONUS_COUNT = "DAILY_BONUS_COUNT";
  static constexpr const char* KEY_DAILY_GIFT_DAY = "DAILY_GIFT_DAY";
  static constexpr const char* KEY_CONNECT_BONUS_DAY = "CONNECT_BONUS_DAY";
  static constexpr const char* KEY_CONNECT_BONUS = "CONNECT_BONUS";
  static constexpr const char* KEY_DAILY_MISSION_DAY = "DAILY_MISSION_DAY";
  static constexpr const char* KEY_DAILY_MISSION = "DAILY_MISSION";
  static constexpr const char* KEY_ACHIEVEMENT = "ACHIEVEMENT";
  static constexpr const char* KEY_ACHIEVEMENT_DAY = "ACHIEVEMENT_DAY";
  static constexpr const char* KEY_REWARD_TIME_SKILL1 = "REWARD_TIME_SKILL1";
  static constexpr const char* KEY_REWARD_TIME_SKILL2 = "REWARD_TIME_SKILL2";
  static constexpr const char* KEY_REWARD_TIME_SKILL3 = "REWARD_TIME_SKILL3";
  static constexpr const char* KEY_REWARD_TIME_SKILL4 = "REWARD_TIME_SKILL4";
  static constexpr const char* KEY_REWARD_TIME_COIN = "REWARD_TIME_COIN";
  static constexpr const char* KEY_MUSIC_ON = "IsMusicOn";
  static constexpr const char* KEY_SOUND_FX_ON = "IsSoundFxOn";
  static constexpr const char* KEY_VIBRATION_ON = "IsVibrationOn";
  static constexpr const char* KEY_NOTIFICATION_ON = "isNotificationOn";
  /// Blocks show their life step by a colour-blind-safe palette and a row of pips.
  static constexpr const char* KEY_COLOR_BLIND_ON = "IsColorBlindOn";
  static constexpr const char* KEY_LAUNCH_COUNT = "LAUNCH_COUNT";
  static constexpr const char* KEY_TERM_ACCEPT = "IS_TERM_ACCEPT";
  static constexpr const char* KEY_FIRST_OPEN = "FirstOpen";
  static constexpr const char* KEY_FIRST_INSTALL = "FirstInstall";
  static constexpr const char* KEY_STRICT_RETENTION_DAY1 = "StrictRetentionDay1";
  static constexpr const char* KEY_STRICT_RETENTION_DAY2 = "StrictRetentionDay2";
  static constexpr const char* KEY_STRICT_RETENTION_DAY3 = "StrictRetentionDay3";
  static constexpr const char* KEY_STRICT_RETENTION_DAY7 = "StrictRetentionDay7";
  static constexpr const char* KEY_GAME_CENTER_FAIL = "GameCenterFail";
  /// The language the player plays in ("English", "Korean"); absent: the device's.
  static constexpr const char* KEY_LANGUAGE = "LANGUAGE";
};

}  // namespace game
