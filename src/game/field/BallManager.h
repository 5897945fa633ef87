// The ball container: keeps the stage's and the volley's ball counts and the launch point,
// fires a volley one ball every 0.04 s, shows the count on the launcher and ends a volley
// early when asked. Ball nodes are made once per stage and reused in a ring.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/WorldLocal.h"
#include "engine/math/Vec.h"
#include "engine/seq/Sequence.h"
#include "game/field/Define.h"
#include "game/field/FieldTypes.h"

namespace engine {
class Text;
}

namespace game {

class BallScript;

/// The container of balls.
class BallManager : public engine::SceneInstance<BallManager> {
 public:
  BallType ballType = BallType::Normal;
  int maxBall = 35;
  int curBall = 35;
  int nxtBall = 0;
  int tmpBall = 0;
  engine::SequenceId spawnSequence;
  float spawnAngle = 90;
  static constexpr float SPAWN_TIME = 0.04f;
  engine::Vec3 curSpawnPos{0, Define::LAUNCH_LINE_Y, 0};
  engine::Vec3 nxtSpawnPos{0, Define::LAUNCH_LINE_Y, 0};
  int curIdx = 0;

  const char* TypeName() const override { return "BallManager"; }

  void PrepareBalls();
  /// Starts a volley from launch x at angle a (degrees).
  void SpawnStart(float x, float a);
  /// Starts the firing sequence with the current angle and launch point.
  void StartSpawn();
  void EndMove();
  void AddNxtBall(int add);
  void AddCurBall(int add);
  void SetCurBall(int set);
  void AddTmpBall(int add);
  void AddMaxBall(int add);
  void SetMaxBall(int set) { maxBall = set; }
  void SetNxtPosition(float x);
  void SetCurPosition(float x, float y);
  void SetAngle(float a) { spawnAngle = a; }
  BallType GetBallType() const { return ballType; }
  void SetBallType(BallType t) { ballType = t; }
  void ResetIdx() { curIdx = 0; }
  engine::Vec3 GetCurPosition() const { return curSpawnPos; }
  engine::Vec3 GetNxtPosition() const { return nxtSpawnPos; }
  int GetMaxBall() const { return maxBall; }
  int GetCurBall() const { return curBall; }
  int GetNxtBall() const { return nxtBall; }
  int GetTmpBall() const { return tmpBall; }
  BallScript* GetChildScript(int i) const;
  int BallNodeCount() const;
  /// Creates n more ball nodes.
  void CreateBalls(int n);
  /// Refreshes the launcher's count text.
  void RefreshCountText();

 private:
  engine::Sequence Spawn();
};

}  // namespace game
