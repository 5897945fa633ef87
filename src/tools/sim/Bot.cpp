#include "tools/sim/Bot.h"

#include <algorithm>

#include "engine/math/Random.h"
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
  int nowStage, maxStage, nowPoint, maxPoint, destroyed;
  bool lastChance;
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
  // The field as it stands, in the snapshot the turn controller takes when it fires.
  gc->SaveRewindField();
  auto snapshot = gc->rewindField;
  StageState state = StageState::Of(profile::GameData::Instance());
  engine::Random saved = engine::Random::Global();
  {
    PlaySession copy;
    copy.OpenStageText(stageText_, stageNumber_);
    copy.RunUntilPhase(Phase::WaitForShoot, 60 * 30);
    game::GameController* cgc = copy.Controller();
    if (cgc) {
      cgc->rewindField = snapshot;
      cgc->LoadRewindField();
      state.ApplyTo(profile::GameData::Instance());
      cgc->SetPhase(Phase::WaitForShoot);
      engine::Random::Global() = saved;  // the copy draws what the field would draw
      if (copy.Fire(angle)) {
        copy.RunUntilSettled();
        Phase p = copy.CurrentPhase();
        score.won = p == Phase::Win;
        score.lost = p == Phase::Lose || p == Phase::Revive;
        score.destroyed = profile::GameData::Instance().DestroyedBlock - state.destroyed;
        score.lowestRow = LowestRow();
      } else {
        score.lost = true;  // not a volley at all: never chosen over one that is
      }
    }
  }
  engine::Random::Global() = saved;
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
