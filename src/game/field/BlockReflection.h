// How a block turns a ball that stops against it: which face, corner or quadrant of the block
// the ball touches, whether flush neighbours cover that face or corner, and the new direction
// (flat face, rounded corner, triangle hypotenuse or centre normal). Pure geometry on a plain
// description of the contact, so the blocks and the aim guide's prediction share one set of
// rules. Knows nothing of nodes: the caller gathers the neighbours and applies the result.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "engine/math/Vec.h"
#include "game/field/Define.h"
#include "game/field/FieldGrid.h"
#include "game/field/FieldTypes.h"

namespace game {

/// Angles and sizes of the reflection rules (degrees and field units).
struct ReflectGeometry {
  static constexpr float UR = 45, UL = 135, DR = -45, DL = -135;  ///< the diagonals
  static constexpr float EDGE = 14.5f;  ///< half-width of a corner zone around a diagonal
  /// Offset of a rounded corner's point from the cell centre, per axis (26.5).
  static constexpr float CORNER = FieldGrid::HALF_CELL - Define::BALL_SIZE / 2;
  static constexpr float MIN_LENGTH = 0.00001f;  ///< shorter vectors normalise to zero
};

/// What a block knows at the moment a ball (or the guide's prediction) stops against it.
struct BlockContact {
  BlockType type = BlockType::Square;  ///< the block's kind
  int x = 0;                           ///< the block's column
  int y = 0;                           ///< the block's row
  bool big = false;       ///< never covered, never cornered (a ball: Dynamite and LightBlock)
  bool breakable = true;  ///< toggleBreakable: false for an open eye
  std::optional<BlockType> blockL, blockR, blockU, blockD;  ///< kinds of the flush neighbours
  /// Whether any block (big ones included) is found on a cell; empty means none anywhere.
  std::function<bool(int x, int y)> occupied;
  engine::Vec2 ballPos;         ///< the ball's local position, field units
  engine::Vec2 nxtSpd;          ///< the ball's next direction
  bool checkUnpassable = true;  ///< a covered face counts as no face (false for the guide)
  bool isDebug = false;         ///< name the case taken (triangle up-left only)
};

/// Which rule set the new direction.
enum class ReflectRule {
  None,        ///< the direction is left alone
  Face,        ///< one component flipped outward, length kept
  Corner,      ///< mirrored about the normal from a rounded corner, length 1
  Hypotenuse,  ///< mirrored about a triangle's diagonal, length 1
  Centre,      ///< mirrored about the normal from the centre (circle, dynamite), length 1
};

/// The block's decision.
struct ReflectResult {
  ReflectRule rule = ReflectRule::None;  ///< the rule applied
  engine::Vec2 nxtSpd;                   ///< the new direction; the incoming one under None
  bool takeDamage = false;               ///< the block takes the ball's hit
  bool destroyBall = false;              ///< an open eye swallows the ball
  std::string_view face;                 ///< face of the contact after the cover test
  std::string_view quad;                 ///< quadrant of the contact
  std::string_view ballDir;              ///< face the ball is travelling towards
  std::string_view debugCase;            ///< case name when the block is in debug; else empty

  /// Whether a rule set the direction (it may be unchanged, e.g. a face already left).
  bool Turned() const { return rule != ReflectRule::None; }
};

/// Angle of v in degrees, in [-180, 180].
float AngleOf(engine::Vec2 v);

/// Face "R", "U", "L" or "D" of an angle; "" for no number, or when checked and covered.
std::string_view GetDir(float angle, bool checkUnpassable, const BlockContact& c);
/// Face of an angle without the cover test.
std::string_view GetDir(float angle);
/// Quadrant "UR", "UL", "DL" or "DR" of an angle; "" for 180 or no number.
std::string_view GetTriangle(float angle);
/// Whether face dir is hidden behind a flush neighbour with a flat side ("" or junk: true).
bool CheckIsUnpassable(std::string_view dir, const BlockContact& c);
/// Whether the ball at angle is at an exposed corner not named in ignoreDir.
bool CheckIsEdge(float angle, std::string_view block2BallDir, std::string_view ballDir,
                 std::string_view ignoreDir, const BlockContact& c);
/// Flat-face reflection: the component across face dir points outward; length kept.
engine::Vec2 SetSpdByDir(engine::Vec2 spd, std::string_view dir);
/// Rounded-corner reflection of the contact's direction at quadrant dir ("" : just normalise).
engine::Vec2 SetSpdByTriangle(const BlockContact& c, std::string_view dir);
/// Mirror of spd about normal n, both normalised first; the result has length 1 or 0.
engine::Vec2 SetReflect(engine::Vec2 spd, engine::Vec2 n);

/// The block's whole decision for one contact.
ReflectResult ReflectOffBlock(const BlockContact& c);

}  // namespace game
