#include "tools/sim/Invariants.h"

#include <cmath>

#include "game/field/BallManager.h"
#include "game/field/BallScript.h"
#include "game/field/BlockManager.h"
#include "game/field/Define.h"
#include "game/field/GameController.h"
#include "tools/sim/PlaySession.h"

namespace tools {

void InvariantChecker::Add(CheckPoint when, std::string name, Check check) {
  checks_.push_back({when, std::move(name), std::move(check)});
}

std::vector<std::string> InvariantChecker::Run(CheckPoint when, PlaySession& session) const {
  std::vector<std::string> problems;
  for (const Entry& e : checks_) {
    if (e.when != when) continue;
    std::string p = e.check(session);
    if (!p.empty()) problems.push_back(e.name + ": " + p);
  }
  return problems;
}

InvariantChecker InvariantChecker::FieldChecks() {
  InvariantChecker c;
  c.Add(CheckPoint::AfterVolley, "ball counts", [](PlaySession& s) -> std::string {
    game::BallManager* bm = s.Balls();
    if (!bm || s.CurrentPhase() != game::Phase::WaitForShoot) return {};
    if (bm->curBall != bm->maxBall || bm->nxtBall != 0 || bm->tmpBall != 0)
      return "cur " + std::to_string(bm->curBall) + " max " + std::to_string(bm->maxBall) +
             " nxt " + std::to_string(bm->nxtBall) + " tmp " + std::to_string(bm->tmpBall);
    if (bm->BallNodeCount() < bm->maxBall)
      return std::to_string(bm->BallNodeCount()) + " ball nodes for " +
             std::to_string(bm->maxBall) + " balls";
    return {};
  });
  c.Add(CheckPoint::AfterVolley, "one block per cell", [](PlaySession& s) -> std::string {
    std::string problem;
    if (game::BlockManager* bm = s.Blocks(); bm && !bm->Validate(&problem)) return problem;
    return {};
  });
  c.Add(CheckPoint::AfterVolley, "balls home", [](PlaySession& s) -> std::string {
    game::BallManager* bm = s.Balls();
    if (!bm || (bm->nxtBall != bm->maxBall && s.CurrentPhase() != game::Phase::WaitForShoot))
      return {};
    for (int i = 0; i < bm->BallNodeCount(); ++i) {
      game::BallScript* b = bm->GetChildScript(i);
      if (!b) continue;
      if (b->GetNode()->ActiveInHierarchy()) return "ball " + std::to_string(i) + " still active";
      engine::Vec3 p = b->GetNode()->LocalPosition();
      if (std::fabs(p.x) > game::FieldGrid::WALL_INNER_X + 1 || std::fabs(p.y) > 2000) {
        return "ball " + std::to_string(i) + " outside the field at " + std::to_string(p.x) + ", " +
               std::to_string(p.y);
      }
    }
    return {};
  });
  return c;
}

}  // namespace tools
