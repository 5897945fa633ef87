// The tutorial overlay of stages 1 to 7, over the field until the stage's first volley.
// Stages 1 and 2 play an aiming hint ("Tutorial_1" and "Tutorial_2") while the player is idle;
// it stops while the player drags to aim and starts again when the drag is let go without a
// volley. Stages 3 to 7 each bring in one power (the shock ball, then skills 1 to 4): the
// tutorial card explains it first, and once the card is closed a hand points at the power's
// button whenever the button can be pressed. A first volley fired without the power reminds
// the player of it (the turn controller's tutorial warning). The overlay depends only on the
// stage number, so a tutorial stage replayed later shows it again.
//
// Layout: its node carries an animator with the states "Tutorial_1" … "Tutorial_7" and
// "Default" (still), and children "Tutorial_1" (stages 1 and 2) and "Tutorial_3" …
// "Tutorial_7", each of the last five with its hand "Image_Hand".
#pragma once

#include <array>

#include "engine/core/Handle.h"
#include "engine/core/WorldLocal.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace game {

/// The tutorial overlay.
class TutorialScript : public engine::SceneInstance<TutorialScript> {
 public:
  static constexpr const char* kClassName = "TutorialScript";
  /// The first and the last stage with a power to show (the shock ball, then skills 1..4).
  static constexpr int FIRST_POWER_STAGE = 3;
  static constexpr int LAST_POWER_STAGE = 7;

  bool isReady = false;    ///< the hint has been started
  bool isPlaying = true;   ///< the idle hint of stages 1 and 2 runs
  bool powerUsed = false;  ///< the stage's power has been pressed since the stage began
  /// The hands of stages 3..7 (index stage - 3), and the buttons they point at: the special
  /// button (SkillS) and skills 1..4, in that order.
  std::array<engine::Handle<engine::Node>, 5> hands;
  std::array<engine::Handle<engine::Button>, 5> buttons;

  /// Whether a stage number is one of the tutorial's (1..7).
  static bool IsTutorialStage(int stage);
  /// The HUD button of a stage's power (index into `buttons`: 0 the special button, 1..4
  /// skills 1..4), or -1 for a stage without one.
  static int PowerButtonOf(int stage);
  /// The power's button of a stage by the HUD's node name ("Button_Special",
  /// "Button_Skill1" …), or nullptr.
  static const char* PowerButtonName(int stage);

  /// Marks the hint as started and plays it ("Tutorial_" + stage); removes the overlay in a
  /// stage that is not the tutorial's.
  void PlayTutorial();
  /// Whether the overlay is on its way out (removed once its stage's first volley flew).
  bool Removed() const { return removed_; }

  const char* TypeName() const override { return kClassName; }
  void OnCreate() override;
  void Update() override;

 private:
  void Remove();
  void FindReferences();
  void Play(const char* state);

  bool removed_ = false;
};

}  // namespace game
