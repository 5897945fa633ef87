/*
 * Counts the balls of a volley and fires them one at a time from a ring of child nodes. curBall
 * holds those still to fire and nxtBall those gathered for the next volley: Spawn lowers the
 * first, and a BallScript arriving home raises the second through AddNxtBall. Balls start from
 * curSpawnPos and gather at nxtSpawnPos, so the launcher can move while a volley is still firing.
 * Child nodes must exist before SpawnStart, or the sequence ends without firing.
 */
#include "game/field/BallManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/TemplatePool.h"
#include "engine/core/Node.h"
#include "engine/core/WorldLocal.h"
#include "engine/ui/Text.h"
#include "game/field/BallScript.h"
#include "game/field/BlockManager.h"
#include "game/field/Define.h"
#include "game/field/GameController.h"
#include "game/items/ItemScript.h"

namespace game {

BallScript* BallManager::GetChildScript(int i) const {
  engine::Node* c = GetNode()->Child(static_cast<size_t>(i));
  return c ? c->GetComponent<BallScript>() : nullptr;
}

int BallManager::BallNodeCount() const {
  return static_cast<int>(GetNode()->ChildCount());
}

// Adds to the nodes already there; each stays inactive until BallScript::Init wakes it.
void BallManager::CreateBalls(int n) {
  const engine::Node* templ = app::TemplatePool::Instance().Get(app::TemplatePool::GAME_BALL);
  for (int i = 0; i < n; ++i) {
    engine::Node* ball =
        templ ? engine::Instantiate(*templ, GetNode()) : GetNode()->CreateChild("Ball");
    if (!ball->GetComponent<BallScript>()) ball->AddComponent<BallScript>();
    ball->SetActive(false);
  }
}

void BallManager::PrepareBalls() {
  ballType = BallType::Normal;
  spawnAngle = 90;
  curSpawnPos = nxtSpawnPos = engine::Vec3{0, Define::LAUNCH_LINE_Y, 0};
  // Zero also tells BallScript that no ball has landed yet: the first to come down then sets the
  // new launch point.
  nxtBall = 0;
  tmpBall = 0;
  curIdx = 0;
  SetNxtPosition(0);
  CreateBalls(maxBall);
  RefreshCountText();
}

void BallManager::RefreshCountText() {
  GameController* gc = GameController::instance();
  if (!gc) return;
  engine::Node* textNode = gc->GetNode()->Find("Text_Count");
  auto* text = textNode ? textNode->GetComponent<engine::Text>() : nullptr;
  if (!text) return;
  int shown = curBall > 0 ? curBall : nxtBall;
  // Built in two steps: GCC 12 at -O3 warns falsely on "x" + std::to_string(n).
  std::string label;
  if (shown > 0) {
    label = "x";
    label += std::to_string(shown);
  }
  text->text = std::move(label);
}

void BallManager::SpawnStart(float x, float a) {
  spawnAngle = a;
  curSpawnPos.x = x;
  StartSpawn();
}

void BallManager::StartSpawn() {
  // Two sequences running at once would both draw on curBall and curIdx.
  StopSequence(spawnSequence);
  spawnSequence = StartSequence(Spawn());
}

engine::Sequence BallManager::Spawn() {
  // One loop fires the whole volley; each pass waits SPAWN_TIME of game time.
  while (true) {
    co_await engine::WaitSeconds(SPAWN_TIME);
    co_await engine::WaitUntil([] {
      BlockManager* bm = BlockManager::instance();
      return !(bm && bm->IsRedLight());
    });
    GameController* gc = GameController::instance();
    if (!gc || gc->GetPhase() != Phase::WaitForMove) co_return;
    int count = BallNodeCount();
    if (count == 0) co_return;
    curIdx %= count;
    engine::Node* ballNode = GetNode()->Child(static_cast<size_t>(curIdx));
    if (BallScript* ball = ballNode->GetComponent<BallScript>()) {
      // Placed before Init, which works out the ball's earlier positions from this one, and a
      // little above the line, since BallScript takes a ball at or below nxtSpawnPos.y as landed.
      // A spawnAngle of 90 gives the direction (0, 1), straight up.
      ballNode->SetLocalPosition(engine::Vec3{curSpawnPos.x, curSpawnPos.y + 0.5f, 0});
      float a = spawnAngle * 0.017453292f;
      ball->Init(std::cos(a), std::sin(a), ballType);
    }
    AddCurBall(-1);
    curIdx = (curIdx + 1) % count;
    if (curBall <= 0) {
      gc->SetPhase(Phase::WaitForGroup);
      co_return;
    }
  }
}

// Balls not yet fired go straight to the next count: 10 unfired and 5 back give curBall 0 and
// nxtBall 15. Those in flight are sent home and count themselves on arrival.
void BallManager::EndMove() {
  StopSequence(spawnSequence);
  if (curBall > 0) {
    AddNxtBall(curBall);
    AddCurBall(-curBall);
  }
  for (int i = 0; i < BallNodeCount(); ++i)
    if (BallScript* b = GetChildScript(i)) b->EndMove(false);
  if (GameController* gc = GameController::instance()) {
    gc->SetParticle(true);
    gc->ResetTimeScale();
  }
}

void BallManager::AddNxtBall(int add) {
  nxtBall = std::max(0, nxtBall + add);
  // While balls are left to fire the label shows curBall, so a change here would not be seen.
  if (curBall == 0) RefreshCountText();
  if (GameController* gc = GameController::instance()) gc->BallParticleScaleUp();
}

void BallManager::AddCurBall(int add) {
  curBall = std::max(0, curBall + add);
  RefreshCountText();
}

void BallManager::SetCurBall(int set) {
  curBall = set;
  RefreshCountText();
}

void BallManager::AddTmpBall(int add) {
  tmpBall = std::max(0, tmpBall + add);
  if (add > 0) CreateBalls(add);
}

void BallManager::AddMaxBall(int add) {
  maxBall = std::max(0, maxBall + add);
}

void BallManager::SetNxtPosition(float x) {
  nxtSpawnPos.x = x;
  if (GameController* gc = GameController::instance()) {
    engine::Vec3 p = gc->GetNode()->LocalPosition();
    gc->GetNode()->SetLocalPosition(engine::Vec3{nxtSpawnPos.x, nxtSpawnPos.y, p.z});
    gc->SetParticle(true);
  }
}

// A y of 0 leaves the height as it is.
void BallManager::SetCurPosition(float x, float y) {
  curSpawnPos.x = x;
  if (y != 0) curSpawnPos.y = y;
}

}  // namespace game
