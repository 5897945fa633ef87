// The start-up sequence of the Splash scene, run once each time the scene starts: the frame
// rate, the social platform, the services' part (launch count, dependency check, user
// properties, first open, remote configuration) with the long-lived objects created in
// their fixed order (SpritePool, TemplatePool, Indicator, MusicManager, SFXManager, then the
// leaderboard, rewarded-video and push managers), the stage count, the reward programmes and
// the day's login, then the logo for two seconds and the way on: stage 1 behind a fade on a
// first run, else the menu at once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/seq/Sequence.h"

namespace menu {

/// Runs the start-up when the Splash scene starts.
class SplashScene : public engine::Cloneable<SplashScene, engine::Behaviour> {
 public:
  static constexpr const char* kClassName = "SplashScene";
  static constexpr int FRAME_RATE = 60;
  static constexpr float LOGO_SECONDS = 2;

  engine::Handle<engine::Node> logo;  ///< shown from the logo step on

  /// Whether the sequence has come to its last step (the way on has been taken).
  bool Finished() const { return finished_; }
  /// The stage files counted from GameData.MaxStage on: MaxStage ends as the first number
  /// without one.
  static int CountStages();

  void OnCreate() override;
  void Start() override;
  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<SplashScene>();
  }

 private:
  engine::Sequence Run();
  static engine::Sequence CreateSingletons();
  bool finished_ = false;
};

}  // namespace menu
