// The turn controller of the Game scene: builds the field from the stage file, turns touches
// (or the turning keys and Enter) into an aim angle and fires volleys, closes each volley (counts,
// step-down, last-chance offer), waits for the field to settle, offers a revive or ends the stage,
// and drives the volley speed (automatic speed-up, faster, slower, focus time). Its node is the
// launcher.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/WorldLocal.h"
#include "engine/math/Vec.h"
#include "engine/seq/SequenceRunner.h"
#include "game/field/FieldTypes.h"
#include "game/field/RewindData.h"

namespace engine {
class Image;
}

namespace game {

class BallManager;
class GuideScript;

/// The turn controller.
class GameController : public engine::SceneInstance<GameController> {
 public:
  using RewindData = game::RewindData;

  static constexpr float DEFAULT_SCALE_TIME = 0.03f;
  engine::Handle<engine::Node> ballParticle;
  engine::SequenceId ballParticleScale;
  bool useFocusTime = false;
  float lastTimeScale = 1;
  bool isFocusTime = false;
  static constexpr float DEFAULT_WAIT_TIME = 8;
  bool useTimeScale = true;
  float waitTime = 8;
  float timeScale = 1;
  engine::Handle<GuideScript> guide;
  static constexpr float DEFAULT_GUIDE_TIME = 1;
  float lastGuideTime = 1;
  float guideTime = 1;
  float lastGuideAngle = 0;
  std::vector<RewindData> rewindField;
  bool isRewind = false;
  Phase CurPhase = Phase::PrepareGame;

  const char* TypeName() const override { return "GameController"; }

  void EndMove(bool isWin);
  Phase GetPhase() const { return CurPhase; }
  void SetPhase(Phase p) { CurPhase = p; }
  void SetRewind(bool rewind) { isRewind = rewind; }
  void SetParticle(bool set);
  void SetShockBall(bool set);
  void BallParticleScaleUp();
  void ToggleTimeScale() { useTimeScale = !useTimeScale; }
  void FasterTimeScale();
  void SlowerTimeScale();
  bool ChangeFocusTime();
  void ResetTimeScale();
  bool GetUseTimeScale() const { return useTimeScale; }
  float GetTimeScale() const { return timeScale; }
  float GetWaitTime() const { return waitTime; }
  bool GetUseFocusTime() const { return useFocusTime; }
  void MakeBallFocus();
  void RandomShot();
  /// Something on screen holds the player's aim back: a black fade, a paused game, the
  /// shock-ball or skill-3 animation, or a shock charge flying to the special button. While
  /// it lasts, a touch on the field does not start aiming.
  bool AimHeldBack() const;
  bool TutorialWarning(int stage);

  /// Field snapshot for rewind, taken when a volley is fired, and its restore.
  void SaveRewindField();
  void LoadRewindField();

  /// The aim angle of a screen touch: degrees, a multiple of 0.1, in -180..180.
  float AimAngle(engine::Vec2 screenPos) const;
  /// Degrees a press of a turning key turns the aim, and degrees a second while one is held
  /// (both a quarter with Shift, for fine aiming).
  static constexpr float KEY_TURN_STEP = 1;
  static constexpr float KEY_TURN_SPEED = 60;
  /// The aim is being turned with the keys (not a touch): Enter or Space fires it.
  bool KeyAiming() const { return keyAim_; }
  /// Clamps an aim angle to the firing range 5..175.
  static float ClampAngle(float c);
  /// The angle rounded to tenths of a degree, halves to even.
  static float RoundAngle(float degrees);

  void OnEnable() override;
  void OnCreate() override;
  void Update() override;

 private:
  void SetEngineTimeScale(float s);
  /// A touch went down on the field in this frame (told to the world's listeners).
  bool FocusTouch();
  void BuildField();
  void TickWaitForShoot();
  void TickPrepareShoot();
  /// The keyboard's aim: a turning key or Enter/Space shows the guide (at the last angle),
  /// turning keys turn it, Enter or Space fires. True when the keys took the frame.
  bool KeyAimStart();
  void TickKeyAim();
  void Fire();
  void TickWaitForGroup();
  void TickWaitForBlock();
  void SpeedControl();
  void LastChanceCheck();
  /// The counts of a volley that is home: returned and collected balls make the next one.
  static void SettleBallCounts(BallManager& bm);
  bool built_ = false;
  bool keyAim_ = false;
};

}  // namespace game
