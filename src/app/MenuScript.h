// The popup launchers and the menu's operations, by name. The game and the popups call them
// here; what each one does is set per world by the scene's controller in the layer that owns
// the popups (the openers), so the frame never includes the game. Tools and tests may answer
// an offer themselves instead (their answers come first).
#pragma once

#include <functional>

namespace engine {
class World;
}

namespace app {

/// Popup launchers and operations of the Game and Menu scenes.
class MenuScript {
 public:
  /// The popups the launchers open.
  enum class Popup {
    DailyBonus,
    DailyGift,
    Term,
    StartBonus,
    Option,
    Mission,
    Store,
    Pause,
    Exit,
    Help,
    Win,
    Lose,
    Revive,
    Tutorial,
    StageBonus,
    FreeCoin,
    BonusStack,
    Language,
    LastChanceButton,
    LastChance,
  };
  /// What a launcher passes on to its popup's follow-up call.
  struct PopupArgs {
    int tab = 0;            ///< the mission and store popups' tab
    bool isDanger = false;  ///< the last-chance popups'
    bool isLast = false;
  };
  /// The operations bound to buttons (scene changes, settings toggles, the back key).
  enum class Operation {
    GoToMenu,
    Replay,
    GoToNext,
    ExitGame,
    ShowGameCenter,
    VolumeToggle,
    PushToggle,
    ColorBlindToggle,
    BackButton,
    CheatGold,
  };

  // --- launchers ------------------------------------------------------------------------
  static void CallDailyBonusPopup();
  static void CallDailyGiftPopup();
  static void CallTermPopup();
  static void CallStartBonusPopup();
  static void CallOptionPopup();
  static void CallMissionPopup(int tab);
  static void CallStorePopup(int tab);
  static void CallPausePopup();
  static void CallExitPopup();
  static void CallHelpPopup();
  static void CallWinPopup();
  static void CallLosePopup();
  static void CallRevivePopup();
  static void CallTutorialPopup();
  static void CallStageBonusPopup();
  static void CallFreeCoinPopup();
  static void CallBonusStackPopup();
  static void CallLanguagePopup();
  static void CallLastChanceButtonPopup(bool isDanger, bool isLast);
  static void CallLastChancePopup(bool isDanger, bool isLast);
  /// The store's tabs the game opens it on: the items (skills) and the coins.
  static constexpr int STORE_TAB_ITEMS = 1;
  static constexpr int STORE_TAB_COIN = 2;
  /// A skill was used: the last-chance offer, if it is open, ends.
  static void SkillUsed();

  // --- operations -------------------------------------------------------------------------
  static void Scene_GoToMenu();
  static void Scene_Replay();
  static void Scene_GoToNext();
  static void Scene_ExitGame();
  static void Menu_ShowGameCenter();
  static void Option_VolumeToggle();
  static void Option_PushToggle();
  /// The colour-blind-safe life palette on or off.
  static void Option_ColorBlindToggle();
  /// The device's back key.
  static void BackButtonPress();
  static void Cheat_Gold();

  /// What the launchers and operations do.
  struct Answers {
    std::function<void()> revive;                ///< the revive offer was opened
    std::function<void(bool, bool)> lastChance;  ///< the last-chance offer was opened
    std::function<void(bool)> result;            ///< the win (true) or lose popup was opened
    std::function<void()> startBonus;            ///< the start-bonus offer was opened
    std::function<void()> stageBonus;            ///< the stage bonus track was opened
    std::function<void(int)> mission;            ///< the missions popup, on a tab
    std::function<void()> bonusStack;            ///< the bonus stack popup was opened
    std::function<void()> skillUsed;             ///< a skill was used
    /// Any launcher without its own answer above.
    std::function<void(Popup, const PopupArgs&)> open;
    /// The operations.
    std::function<void(Operation)> run;
  };
  /// Answers of tools and tests for the current world (they come before the openers).
  static Answers& Overrides();
  /// Answers of tools and tests for a world.
  static Answers& Overrides(engine::World& world);
  /// What the launchers of a world open: set by the scene that owns the popups.
  static Answers& Openers(engine::World& world);

  /// The class name of a popup's behaviour ("PausePopup").
  static const char* ClassName(Popup popup);
};

}  // namespace app
