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
};

}  // namespace game
