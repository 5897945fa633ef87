#include "tools/sim/Bot.h"

#include <algorithm>

#include "app/MenuScript.h"
#include "engine/core/World.h"
#include "game/field/BlockManager.h"
#include "game/field/GameController.h"
#include "game/skills/SkillManager.h"
#include "profile/GameData.h"
#include "tools/sim/PlaySession.h"

namespace tools {

using game::Phase;

bool CandidateScore::BetterThan(const CandidateScore& o) const {
  if (won != o.won) return won;
  if (lost != o.lost) return !lost;
  if (destroyed != o.destroyed) return destroyed > o.destroyed;
  return lowestRow > o.lowestRow;
}

std::vector<float> Bot::EvenAngles(int count) {
  std::vector<float> angles;
  if (count <= 0) return angles;
  for (int i = 0; i < count; ++i) {
    // Tenths of a degree, as the aim is rounded.
    float a = 5.0f + 170.0f * static_cast<float>(i + 1) / static_cast<float>(count + 1);
    angles.push_back(game::GameController::RoundAngle(a));
  }
  return angles;
}

namespace {

// The play state of the profile that a volley changes and the snapshot does not carry.
struct StageState {
  int nowStage = 0, maxStage = 0, nowPoint = 0, maxPoint = 0, destroyed = 0;
  bool lastChance = false;
  static StageState Of(const profile::GameData& gd) {
    return {gd.NowStage, gd.MaxStage, gd.NowPoint, gd.MaxPoint, gd.DestroyedBlock, gd.LastChance};
  }
  void ApplyTo(profile::GameData& gd) const {
    gd.NowStage = nowStage;
    gd.MaxStage = maxStage;
    gd.NowPoint = nowPoint;
    gd.MaxPoint = maxPoint;
    gd.DestroyedBlock = destroyed;
    gd.LastChance = lastChance;
  }
};

int LowestRow() {
  int lowest = 99;
  if (game::BlockManager* bm = game::BlockManager::instance())
    for (int i = 0; i < bm->ChildCount(); ++i)
      if (game::BlockScript* b = bm->GetChildScript(i); b && b->GetIsAlive() && !b->IsUnbreakable())
        lowest = std::min(lowest, b->yPos);
  return lowest;
}

}  // namespace

CandidateScore Bot::Try(PlaySession& session, float angle) {
  CandidateScore score;
  score.angle = angle;
  game::GameController* gc = session.Controller();
  if (!gc) return score;
  StageState state;
  {
    // The field as it stands, in the snapshot the turn controller takes when it fires.
    engine::World::Scope inSession(session.World());
    gc->SaveRewindField();
    state = StageState::Of(profile::GameData::Instance());
  }
  // The copy is a world of its own: nothing it does reaches the session's.
  PlaySession copy;
  app::MenuScript::Overrides(copy.World()) = app::MenuScript::Overrides(session.World());
  copy.OpenStageText(stageText_, stageNumber_);
  copy.RunUntilPhase(Phase::WaitForShoot, 60 * 30);
  game::GameController* cgc = copy.Controller();
  if (!cgc) return score;
  engine::World::Scope inCopy(copy.World());
  cgc->rewindField = gc->rewindField;
  cgc->LoadRewindField();
  state.ApplyTo(profile::GameData::Instance());
  cgc->SetPhase(Phase::WaitForShoot);
  copy.World().Rng() = session.World().Rng();  // the copy draws what the field would draw
  if (!copy.Fire(angle)) {
    score.lost = true;  // not a volley at all: never chosen over one that is
    return score;
  }
  copy.RunUntilSettled();
  Phase p = copy.CurrentPhase();
  score.won = p == Phase::Win;
  score.lost = p == Phase::Lose || p == Phase::Revive;
  score.destroyed = profile::GameData::Instance().DestroyedBlock - state.destroyed;
  score.lowestRow = LowestRow();
  return score;
}

CandidateScore Bot::Choose(PlaySession& session) {
  CandidateScore best;
  bool any = false;
  for (float a : candidates_) {
    CandidateScore s = Try(session, a);
    if (!any || s.BetterThan(best)) {
      best = s;
      any = true;
    }
  }
  return best;
}

}  // namespace tools
