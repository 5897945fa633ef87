/*
 * Tests a play session against the rules of the game in two ways. InvariantChecker keeps a list of
 * named checks and runs those registered for a given moment; an empty string means the rule holds,
 * and FieldChecks builds the standard set for the state after a volley. VolleyWatch covers what
 * can only be seen while the balls fly: it is made before the shot to record the starting state,
 * fed through Frame as the volley runs, and asked for its findings by Finish. Both report problems
 * as plain text.
 */
#include "tools/sim/Invariants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/colliders/Collider.h"
#include "engine/colliders/PhysicsScene.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/field/BallManager.h"
#include "game/field/BallScript.h"
#include "game/field/BlockManager.h"
#include "game/field/Define.h"
#include "game/field/FieldGrid.h"
#include "game/field/GameController.h"
#include "game/items/ItemManager.h"
#include "game/skills/SkillManager.h"
#include "game/ui/UIManager.h"
#include "profile/GameData.h"
#include "tools/sim/PlaySession.h"

namespace tools {

namespace {

// A float's printed value is enough to tell 345.5 from 366.58; the margin only covers the
// contact point's rounding.
constexpr float kLaunchSlack = 0.01f;

std::string Counts(const game::BallManager& bm) {
  return "cur " + std::to_string(bm.curBall) + " max " + std::to_string(bm.maxBall) + " nxt " +
         std::to_string(bm.nxtBall) + " tmp " + std::to_string(bm.tmpBall);
}

// Blocks no ball may touch: those waiting above the field.
bool OutOfReach(const game::BlockScript& b) {
  // The comparison is strict: a block standing exactly on the BLOCK_PROTECT_ZONE row counts as
  // within reach.
  return b.yPos > game::FieldGrid::BLOCK_PROTECT_ZONE;
}

}  // namespace

// Checks run and report in the order they were added.
void InvariantChecker::Add(CheckPoint when, std::string name, Check check) {
  checks_.push_back({when, std::move(name), std::move(check)});
}

// A failed check does not stop the ones after it, so one run can return several problems, at most
// one from each check.
std::vector<std::string> InvariantChecker::Run(CheckPoint when, PlaySession& session) const {
  std::vector<std::string> problems;
  for (const Entry& e : checks_) {
    if (e.when != when) continue;
    std::string p = e.check(session);
    if (!p.empty()) problems.push_back(e.name + ": " + p);
  }
  return problems;
}

// Reads the number back from the label under the controller's node, so that the text on show can
// be compared with the real count: "x12" gives 12. A missing controller or label, or a text that
// is not an x followed by something, gives 0.
int LauncherCount(PlaySession& session) {
  game::GameController* gc = session.Controller();
  engine::Node* node = gc ? gc->GetNode()->Find("Text_Count") : nullptr;
  auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
  if (!text || text->text.size() < 2 || text->text[0] != 'x') return 0;
  return std::atoi(text->text.c_str() + 1);
}

// The checks capture nothing and receive the session when they run, so one checker can serve
// several sessions. Where a check needs a manager that is absent, it passes.
InvariantChecker InvariantChecker::FieldChecks() {
  InvariantChecker c;
  c.Add(CheckPoint::AfterVolley, "ball counts", [](PlaySession& s) -> std::string {
    game::BallManager* bm = s.Balls();
    // The counts are compared only while the game waits for a shot; in other phases balls may
    // still be on their way.
    if (!bm || s.CurrentPhase() != game::Phase::WaitForShoot) return {};
    if (bm->curBall != bm->maxBall || bm->nxtBall != 0 || bm->tmpBall != 0) return Counts(*bm);
    // Spare ball nodes are allowed, too few are not: 12 nodes for 10 balls pass, 9 do not.
    if (bm->BallNodeCount() < bm->maxBall)
      return std::to_string(bm->BallNodeCount()) + " ball nodes for " +
             std::to_string(bm->maxBall) + " balls";
    if (LauncherCount(s) != bm->curBall)
      return "the launcher shows " + std::to_string(LauncherCount(s)) + " for " + Counts(*bm);
    return {};
  });
  c.Add(CheckPoint::AfterVolley, "launch point", [](PlaySession& s) -> std::string {
    game::BallManager* bm = s.Balls();
    if (!bm) return {};
    float x = bm->nxtSpawnPos.x;
    // The limit holds for both sides, and a launch point resting exactly on it passes.
    if (std::fabs(x) <= game::FieldGrid::LAUNCH_X_LIMIT + kLaunchSlack) return {};
    return "launch x " + std::to_string(x) + " is past the side wall";
  });
  c.Add(CheckPoint::AfterVolley, "one block per cell", [](PlaySession& s) -> std::string {
    std::string problem;
    // The text from Validate becomes the result, so it must not be empty on failure: Run takes an
    // empty string for a pass.
    if (game::BlockManager* bm = s.Blocks(); bm && !bm->Validate(&problem)) return problem;
    return {};
  });
  c.Add(CheckPoint::AfterVolley, "item cells", [](PlaySession& s) -> std::string {
    std::string problem;
    if (game::ItemManager* im = s.Items(); im && !im->Validate(&problem)) return problem;
    return {};
  });
  c.Add(CheckPoint::AfterVolley, "collision world", [](PlaySession& s) -> std::string {
    std::string problem;
    if (!engine::PhysicsScene::Of(s.World()).Validate(&problem)) return problem;
    return {};
  });
  c.Add(CheckPoint::AfterVolley, "colliders on their cells", [](PlaySession& s) -> std::string {
    game::BlockManager* bm = s.Blocks();
    if (!bm) return {};
    for (int i = 0; i < bm->ChildCount(); ++i) {
      game::BlockScript* b = bm->GetChildScript(i);
      // A moving block is between cells, so its position says nothing about the cell it is
      // recorded in.
      if (!b || !b->GetIsAlive() || b->GetIsMove()) continue;
      auto* col = b->GetNode()->GetComponent<engine::Collider>();
      if (!col) continue;
      engine::Vec2 at = b->GetNode()->LocalPosition().xy() + col->offset;
      // Cell (0, 0) lies at the origin of the local space, so a block of cell (3, 2) belongs at 3
      // and 2 times BLOCK_SIZE.
      engine::Vec2 cell{static_cast<float>(b->xPos * game::FieldGrid::BLOCK_SIZE),
                        static_cast<float>(b->yPos * game::FieldGrid::BLOCK_SIZE)};
      // Up to half a unit of drift is accepted, measured as a straight distance and not per axis.
      if (engine::Distance(at, cell) > 0.5f)
        return std::string(game::BlockTypeName(b->blockType)) + " of " + std::to_string(b->xPos) +
               ", " + std::to_string(b->yPos) + " has its collider at " + std::to_string(at.x) +
               ", " + std::to_string(at.y);
    }
    return {};
  });
  c.Add(CheckPoint::AfterVolley, "balls home", [](PlaySession& s) -> std::string {
    game::BallManager* bm = s.Balls();
    // The balls must be home in two cases: all of them are counted as returned, or the next turn
    // has begun. The second test is needed because nxtBall is back at 0 by then and no longer
    // equals maxBall.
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
  c.Add(CheckPoint::AfterVolley, "special gauge", [](PlaySession& s) -> std::string {
    engine::World::Scope scope(s.World());
    game::SkillManager* sm = game::SkillManager::instance();
    game::UIManager* ui = game::UIManager::instance();
    if (!sm || !ui) return {};
    // Tested before the tutorial exception below, so a negative gauge is reported on that stage
    // too.
    if (sm->specialGauge < 0) return "the gauge holds " + std::to_string(sm->specialGauge);
    // Stage 3 shows the gauge full whatever its points.
    if (profile::GameData::Instance().NowStage == game::Define::TUTORIAL_STAGE_SHOCK_BALL)
      return {};
    // Each point fills 0.002 of the bar: 250 points show about half, and from 500 on it stays at
    // 1.
    const float shown = std::min(1.0f, static_cast<float>(sm->specialGauge) * 0.002f);
    // The floats are compared exactly, so the interface has to reach its value by the same
    // arithmetic. Changing the formula in one place, even to an equivalent one, can make this fail
    // on the last bit.
    if (ui->specialGauge != shown)
      return "the gauge shows " + std::to_string(ui->specialGauge) + " for " +
             std::to_string(sm->specialGauge) + " points";
    return {};
  });
  c.Add(CheckPoint::AfterVolley, "coins and stock", [](PlaySession& s) -> std::string {
    engine::World::Scope scope(s.World());
    profile::GameData& gd = profile::GameData::Instance();
    if (gd.Coin() < 0) return "the coins are " + std::to_string(gd.Coin());
    for (int n = 1; n <= 4; ++n)
      if (gd.Skill(n) < 0)
        return "skill " + std::to_string(n) + " stock is " + std::to_string(gd.Skill(n));
    return {};
  });
  c.Add(CheckPoint::AfterVolley, "skill bar", [](PlaySession& s) -> std::string {
    engine::World::Scope scope(s.World());
    game::UIManager* ui = game::UIManager::instance();
    if (!ui || s.CurrentPhase() != game::Phase::WaitForShoot) return {};
    if (ui->uiType != game::UIType::Skill) return "the game bar is up between volleys";
    const game::GameControl& g = ui->gameControl;
    // A button that does not exist is passed over; one that exists must not be interactable.
    for (const engine::Handle<engine::Button>* b : {&g.btnRewind, &g.btnEndMove})
      if (b->Get() && (*b)->interactable) return "a volley button can be pressed between volleys";
    profile::GameData& gd = profile::GameData::Instance();
    for (int i = 0; i < 4; ++i) {
      const game::NormalSkill& n = ui->nSkill[static_cast<size_t>(i)];
      if (!n.txtCount || ui->IsSkillLocked(i)) continue;
      // The slots count from 0 but stocks and tutorial stages count from 1, so slot 0 is skill 1.
      // On a skill's own tutorial stage its label must read FREE_COUNT instead of the stock.
      const bool free = gd.NowStage == game::SkillManager::TutorialStage(i + 1);
      const std::string want = free ? game::UIManager::FREE_COUNT : std::to_string(gd.Skill(i + 1));
      if (n.txtCount->text != want)
        return "skill " + std::to_string(i + 1) + " shows " + n.txtCount->text +
               " for a stock of " + std::to_string(gd.Skill(i + 1));
    }
    return {};
  });
  return c;
}

// Must be constructed before the shot: the launcher's number, the active balls and the lives of
// the waiting blocks are the baseline that Frame and Finish compare with.
VolleyWatch::VolleyWatch(PlaySession& s) {
  // The log is the process's: only what this session's world logs is this volley's (other
  // sessions may be playing on other threads meanwhile).
  const engine::World* world = &s.World();
  // The sink keeps a pointer to this watch, so the watch must stay at the same address until its
  // destructor removes the sink. The world pointer is only compared, never followed.
  sink_ = engine::log::AddSink([this, world](engine::log::Level level, std::string_view line) {
    if (level == engine::log::Level::Error && engine::World::Current() == world)
      errors_.emplace_back(line);
  });
  shown_ = LauncherCount(s);
  if (game::BallManager* bm = s.Balls())
    for (int i = 0; i < bm->BallNodeCount(); ++i) {
      // A node that is already on at the start is recorded as such, so that the first Frame does
      // not take it for a launch.
      game::BallScript* b = bm->GetChildScript(i);
      active_.push_back(b && b->GetNode()->ActiveSelf());
    }
  // Blocks are held by handle, since one may be gone when Finish looks it up.
  if (game::BlockManager* bm = s.Blocks())
    for (int i = 0; i < bm->ChildCount(); ++i)
      if (game::BlockScript* b = bm->GetChildScript(i); b && b->GetIsAlive() && OutOfReach(*b))
        waiting_.push_back({engine::Handle<game::BlockScript>(b), b->curLife});
}

VolleyWatch::~VolleyWatch() {
  engine::log::RemoveSink(sink_);
}

// Needs to be called often enough to see each ball switched on; a node that goes on and off
// between two calls is not counted.
void VolleyWatch::Frame(PlaySession& s) {
  game::BallManager* bm = s.Balls();
  if (!bm) return;
  size_t n = static_cast<size_t>(bm->BallNodeCount());
  // Ball nodes can be added during the volley. The new slots start as off, so a node that is
  // already on when first seen counts as fired.
  if (active_.size() < n) active_.resize(n, 0);
  // A ball is fired by switching its node on; it is home (off) again long before its node
  // can be fired a second time.
  for (size_t i = 0; i < n; ++i) {
    game::BallScript* b = bm->GetChildScript(static_cast<int>(i));
    bool on = b && b->GetNode()->ActiveSelf();
    // Only the change from off to on counts: off, on, on, off is one launch.
    if (on && !active_[i]) ++fired_;
    active_[i] = on;
    // A ball in flight stays between the side walls: at most resting against one.
    if (on && b->isMove) {
      // Only the farthest overshoot is kept, for either side, so Finish reports one problem
      // however many balls or frames were involved. Zero means that no ball went past.
      const float x = std::fabs(b->GetNode()->LocalPosition().x);
      if (x > game::FieldGrid::LAUNCH_X_LIMIT + 1e-3f) pastWall_ = std::max(pastWall_, x);
    }
  }
}

std::vector<std::string> VolleyWatch::Finish(PlaySession& s) {
  std::vector<std::string> problems;
  game::Phase p = s.CurrentPhase();
  game::BallManager* bm = s.Balls();
  // A stage that has just ended calls its balls home: let them arrive.
  if (bm && (p == game::Phase::Win || p == game::Phase::Lose)) {
    uint64_t before = s.World().Time().frameCount;
    // Frame runs inside the condition, so launches and wall crossings are still recorded while the
    // balls come home. The limit of 60 * 5 ends the wait if they do not all arrive.
    s.Runner().RunUntil(
        [&] {
          Frame(s);
          return bm->nxtBall == bm->maxBall;
        },
        60 * 5);
    finishFrames_ = s.World().Time().frameCount - before;
  }
  // A volley cut short by the end of the stage, or ended by the player, fires fewer balls;
  // one that ran its course fires exactly what the launcher showed.
  bool whole = !cutShort_ && (p == game::Phase::WaitForShoot || p == game::Phase::Revive);
  // With 30 on the launcher, a whole volley must fire exactly 30. One that was cut short may stop
  // at 28, but 31 is a problem in both cases.
  if (whole ? fired_ != shown_ : fired_ > shown_)
    problems.push_back("balls fired: " + std::to_string(fired_) + " fired, the launcher showed " +
                       std::to_string(shown_));
  if (pastWall_ > 0)
    problems.push_back("a ball in flight went past a side wall, to x = " +
                       std::to_string(pastWall_));
  for (const std::string& e : errors_) problems.push_back("error logged: " + e);
  // A block that has come down into reach is not compared, since a ball may then touch it. One
  // that is still waiting must have the life it started with.
  for (const Waiting& w : waiting_)
    if (game::BlockScript* b = w.block.Get();
        b && b->GetIsAlive() && OutOfReach(*b) && b->curLife != w.life)
      problems.push_back("out of reach: a block waiting above the field at " +
                         std::to_string(b->xPos) + ", " + std::to_string(b->yPos) + " was hit");
  return problems;
}

}  // namespace tools
