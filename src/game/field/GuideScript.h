// The aim guide: while the player aims, the path the first ball would take, drawn as dotted
// segments from the launch point. It casts the same swept circle as a ball and turns off
// walls and blocks by the blocks' own reflection rules (with the guide's differences: faces
// without the cover test, eye blocks that never swallow it, the light block read as a block
// of one cell), over 1500 field units of path or 1000 contacts. It does no damage and sees no
// items: their colliders are off while the guide shows. The drawing is kept while neither the
// angle nor the launcher moves.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "game/field/BlockReflection.h"

namespace engine {
class Collider;
}

namespace game {

class BlockScript;

/// The aim guide on the launcher (its node is the launcher's child "Guide").
class GuideScript : public engine::Cloneable<GuideScript, engine::Behaviour> {
 public:
  /// The physics step the casts step past a contact by (seconds): a prediction that meets a
  /// contact it has just handled moves on by BALL_SIZE × this and casts again.
  static constexpr float PHYSICS_STEP = 0.02f;
  /// Contacts a prediction handles at most: the path ends after the 1000th.
  static constexpr int MAX_HITS = 999;
  /// Steps past contacts a prediction makes at most: a path that would creep along a surface
  /// for ever ends there instead.
  static constexpr int MAX_STEPS = 4000;
  /// How far one cast reaches (field units); a longer path is cast on from where it ends.
  static constexpr float CAST_REACH = 260;
  /// Length of one dot period of a segment, and the dot itself.
  static constexpr float DOT_PERIOD = 24;
  static constexpr float DOT_LENGTH = 8;

  float guideAngle = 0;
  float guideLength = 750;  ///< the drawn path is twice this
  float lastParentPos = 0;
  engine::Vec3 curLocalPos{};
  engine::Vec3 lastRealPos{};
  engine::Vec3 curRealPos{};
  engine::Vec2 curSpd{};
  engine::Vec2 nxtSpd{};
  /// Template of one segment: a node with one child image (set by the scene).
  std::shared_ptr<const engine::Node> particle;
  std::vector<engine::Handle<engine::Collider>> colList;
  std::vector<engine::Handle<engine::Collider>> lastCol;
  bool guideFix = false;
  engine::Color fixedColor{0, 0.5f, 0, 1};

  const char* TypeName() const override { return "GuideScript"; }

  /// Switches the items' colliders off and draws the path at angle (degrees).
  void ActiveGuide(float angle);
  /// Removes the path, forgets the lock and switches the items' colliders back on.
  void DeactiveGuide();
  /// Locks (fixed colour) or unlocks (white) the drawn segments.
  void SetGuideFix(bool fix);
  /// Predicts and draws the path; nothing is redone while the angle and launcher stay put.
  void AimGuide(float angle);
  /// Destroys every segment at once.
  void ClearGuideLines();
  /// One segment from beforePos to curPos (guide-local).
  void MakeLine(engine::Vec3 beforePos, engine::Vec3 curPos);
  /// A vertex at the current prediction point: the segment to it, which then starts the next.
  void AddLinePoisition(engine::Vec3& beforePos);
  /// The prediction's contact with a block: whether it turned (a vertex is drawn).
  bool CheckBlockCollision(engine::Collider& blockCol);
  /// The prediction's contact with a wall.
  void CheckWallCollision(engine::Collider& col);
  /// A null collider clears the colliders just reflected from; anything else is added.
  void SetLastCol(engine::Collider* col);

  // The block geometry on the prediction (it is always in flight).
  std::string_view GetDir(float angle, const BlockScript& b, bool checkUnpassable) const;
  std::string_view GetTriangle(float angle) const;
  bool CheckIsUnpassable(std::string_view dir, const BlockScript& b) const;
  bool CheckIsEdge(float angle, const BlockScript& b, std::string_view block2BallDir,
                   std::string_view ballDir, std::string_view ignoreDir) const;
  void SetSpdByDir(std::string_view dir);
  void SetSpdByTriangle(const BlockScript& b, std::string_view dir);
  void SetReflect(engine::Vec2 inNormal);
  void SetSpd(float x, float y) { nxtSpd = {x, y}; }
  void SetSpdX(float x) { nxtSpd.x = x; }
  void SetSpdY(float y) { nxtSpd.y = y; }
  engine::Vec2 GetSpd() const { return nxtSpd; }
  engine::Vec2 GetPos() const { return curLocalPos.xy(); }

  /// Segments are drawn (the player is aiming).
  bool IsShown() const;
  bool IsFixed() const { return guideFix; }
  float Angle() const { return guideAngle; }
  /// Number of segments drawn, and the sum of their lengths (guide-local units).
  int SegmentCount() const;
  float PathLength() const;
  /// Contacts and casts of the last prediction.
  int LastHits() const { return lastHits_; }
  int LastCasts() const { return lastCasts_; }

 private:
  /// The block as the guide reads it for one contact at its current point.
  BlockContact ContactOf(const BlockScript& b) const;
  /// Every item's collider on or off for the queries.
  static void SetItemColliders(bool on);
  void PaintSegments();
  std::vector<float> lengths_;  ///< of the segments drawn, in order
  int lastHits_ = 0;
  int lastCasts_ = 0;
};

}  // namespace game
