// Launchers of the popups the play field opens. The popups themselves come later; until
// they exist the result of each offer is decided here: a won or lost stage returns to the
// Splash scene and the revive offer is declined. Tools and tests may answer them instead.
#pragma once

#include <functional>

namespace engine {
class World;
}

namespace app {

/// Popup launchers of the Game and Menu scenes.
class MenuScript {
 public:
  static void CallRevivePopup();
  static void CallLastChanceButtonPopup(bool isDanger, bool isLast);
  static void CallWinPopup();
  static void CallLosePopup();
  static void CallStartBonusPopup();

  /// Answers for the stand-in offers of a world (the simulator and tests set these).
  struct Answers {
    std::function<void()> revive;                ///< the revive offer was opened
    std::function<void(bool, bool)> lastChance;  ///< the last-chance offer was opened
    std::function<void(bool)> result;            ///< the win (true) or lose popup was opened
    std::function<void()> startBonus;            ///< the start-bonus offer was opened
  };
  /// The answers of the current world.
  static Answers& Overrides();
  /// The answers of a world.
  static Answers& Overrides(engine::World& world);
};

}  // namespace app
