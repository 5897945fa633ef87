// Launchers of the popups the play field opens. The game calls them by name; what each one
// opens is set per world by the layer that owns the popups (the scene's openers), and tools
// and tests may answer an offer themselves instead (their answers come first).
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
  /// The store, open on a tab (STORE_TAB_ITEMS or STORE_TAB_COIN).
  static void CallStorePopup(int tab);
  /// A skill was used: the last-chance offer, if it is open, ends.
  static void SkillUsed();
  static constexpr int STORE_TAB_ITEMS = 1;
  static constexpr int STORE_TAB_COIN = 2;
  /// The stage bonus track over the result of a tenth stage's first clear.
  static void CallStageBonusPopup();
  /// The missions popup on a tab (1 achievements, 2 daily missions, 3 play time).
  static void CallMissionPopup(int tab);
  static void CallBonusStackPopup();

  /// What each launcher does.
  struct Answers {
    std::function<void()> revive;                ///< the revive offer was opened
    std::function<void(bool, bool)> lastChance;  ///< the last-chance offer was opened
    std::function<void(bool)> result;            ///< the win (true) or lose popup was opened
    std::function<void()> startBonus;            ///< the start-bonus offer was opened
    std::function<void(int)> store;              ///< the store was opened on a tab
    std::function<void()> skillUsed;             ///< a skill was used
    std::function<void()> stageBonus;            ///< the stage bonus track was opened
    std::function<void(int)> mission;            ///< the missions popup, on a tab
    std::function<void()> bonusStack;            ///< the bonus stack popup
  };
  /// Answers of tools and tests for the current world (they come before the openers).
  static Answers& Overrides();
  /// Answers of tools and tests for a world.
  static Answers& Overrides(engine::World& world);
  /// What the launchers of a world open: set by the scene that owns the popups.
  static Answers& Openers(engine::World& world);
};

}  // namespace app
