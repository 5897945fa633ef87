// Play-session helpers of the game benchmarks.
#include "game/PlayHelpers.h"

#include "app/MenuScript.h"
#include "engine/core/Node.h"
#include "game/field/BallManager.h"
#include "game/field/BallScript.h"
#include "game/field/GameController.h"

namespace bench {

void AnswerPopups(tools::PlaySession& s) {
  auto& answers = app::MenuScript::Overrides(s.World());
  // Assigning an empty set first drops handlers left from an earlier call, so just the four below
  // are in force.
  answers = {};
  answers.revive = [] {};
  answers.result = [](bool) {};
  answers.startBonus = [] {};
  answers.lastChance = [](bool, bool) {};
}

// The checks short-circuit: no frames run for a stage that failed to open, and settling in a phase
// other than the player's turn still gives false.
bool OpenAndSettle(tools::PlaySession& s, const std::string& stageText) {
  return s.OpenStageText(stageText, 1) && s.RunUntilSettled() &&
         s.CurrentPhase() == game::Phase::WaitForShoot;
}

int FlyingBalls(const tools::PlaySession& s) {
  const game::BallManager* balls = s.Balls();
  if (!balls) return 0;
  int flying = 0;
  for (int i = 0; i < balls->BallNodeCount(); ++i) {
    const game::BallScript* b = balls->GetChildScript(i);
    // A ball counts only while its node is active too; indices without a script are skipped.
    if (b && b->GetNode()->ActiveSelf() && b->IsFlying()) ++flying;
  }
  return flying;
}

void FireAtTopSpeed(tools::PlaySession& s, float angle) {
  s.Fire(angle);
  if (game::GameController* gc = s.Controller()) {
    gc->FasterTimeScale();
    gc->FasterTimeScale();
  }
}

// The limit is tested once per pass, so a pass that fires at maxFrames - 1 adds 2 + 1 and returns
// maxFrames + 2.
uint64_t FillVolley(tools::PlaySession& s, float angle, int count, uint64_t maxFrames, bool& ok) {
  uint64_t frames = 0;
  ok = false;
  while (frames < maxFrames) {
    if (s.CurrentPhase() == game::Phase::WaitForShoot) {
      FireAtTopSpeed(s, angle);
      frames += 2;
    }
    if (FlyingBalls(s) >= count) {
      ok = true;
      break;
    }
    s.Runner().Frames(1);
    ++frames;
  }
  return frames;
}

}  // namespace bench
