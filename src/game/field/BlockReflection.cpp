// Block reflection rules: face and corner classification by the angle from the cell centre,
// cover tests against flush neighbours, and the four ways of turning the ball.
#include "game/field/BlockReflection.h"
#include "game/field/FieldGrid.h"

#include <cmath>

namespace game {

namespace {

using engine::Vec2;
using G = ReflectGeometry;

bool IsOneOf(BlockType t, BlockType a, BlockType b) {
  return t == a || t == b || t == BlockType::Dynamite || t == BlockType::Circle;
}

// A face counts as covered only when both facing sides are flat: the neighbour's side towards
// this block and this block's own side.
struct CoverRule {
  std::string_view dir;
  BlockType neighbourA, neighbourB;  // neighbour kinds whose facing side is not flat
  BlockType selfA, selfB;            // own kinds whose side is not flat
};
constexpr CoverRule kCovers[] = {
    {"R", BlockType::TriangleUR, BlockType::TriangleDR, BlockType::TriangleUL,
     BlockType::TriangleDL},
    {"U", BlockType::TriangleUL, BlockType::TriangleUR, BlockType::TriangleDL,
     BlockType::TriangleDR},
    {"L", BlockType::TriangleUL, BlockType::TriangleDL, BlockType::TriangleUR,
     BlockType::TriangleDR},
    {"D", BlockType::TriangleDL, BlockType::TriangleDR, BlockType::TriangleUL,
     BlockType::TriangleUR},
};

const std::optional<BlockType>& Neighbour(const BlockContact& c, std::string_view dir) {
  static const std::optional<BlockType> none;
  if (dir == "R") return c.blockR;
  if (dir == "U") return c.blockU;
  if (dir == "L") return c.blockL;
  if (dir == "D") return c.blockD;
  return none;
}

// One corner: its zone centre, diagonal cell, the two side neighbours with the triangle kinds
// that open the corner there, and its pair of faces.
struct CornerRule {
  std::string_view name;
  float diagonal;
  int dx, dy;
  std::string_view sideA;  // first side neighbour's face
  BlockType selfA, otherA;
  std::string_view sideB;  // second side neighbour's face
  BlockType selfB, otherB;
  std::string_view faceA, faceB;  // the corner's faces (also the covers tested)
};
// Tested in this order; the zones do not overlap.
constexpr CornerRule kCorners[] = {
    {"UR", G::UR, 1, 1, "R", BlockType::TriangleUL, BlockType::TriangleUR, "U",
     BlockType::TriangleDR, BlockType::TriangleUR, "R", "U"},
    {"UL", G::UL, -1, 1, "L", BlockType::TriangleUR, BlockType::TriangleUL, "U",
     BlockType::TriangleDL, BlockType::TriangleUL, "L", "U"},
    {"DR", G::DR, 1, -1, "R", BlockType::TriangleDL, BlockType::TriangleDR, "D",
     BlockType::TriangleUR, BlockType::TriangleDR, "R", "D"},
    {"DL", G::DL, -1, -1, "L", BlockType::TriangleDR, BlockType::TriangleDL, "D",
     BlockType::TriangleUL, BlockType::TriangleDL, "L", "D"},
};

// A side neighbour that is, or sits against, a triangle ending at the corner hides the corner.
bool SideClosesCorner(const BlockContact& c, std::string_view side, BlockType self,
                      BlockType other) {
  const auto& n = Neighbour(c, side);
  return n && (c.type == self || *n == other);
}

// Faces, ignored corner, and diagonal normal of each triangle; the hypotenuse faces are also
// the directions in which a ball is already leaving through the hypotenuse side.
struct TriangleRule {
  BlockType type;
  std::string_view flatA, flatB, hypA, hypB;
  std::string_view ignore;  // the quadrant in the middle of the hypotenuse
  Vec2 normal;
};
constexpr TriangleRule kTriangles[] = {
    {BlockType::TriangleUL, "U", "L", "D", "R", "DR", {1, -1}},
    {BlockType::TriangleUR, "U", "R", "L", "D", "DL", {-1, -1}},
    {BlockType::TriangleDL, "D", "L", "U", "R", "UR", {1, 1}},
    {BlockType::TriangleDR, "D", "R", "U", "L", "UL", {-1, 1}},
};

const TriangleRule* FindTriangle(BlockType t) {
  for (const auto& r : kTriangles)
    if (r.type == t) return &r;
  return nullptr;
}

Vec2 NormaliseOrZero(Vec2 v) {
  float l = v.Length();
  return l < G::MIN_LENGTH ? Vec2{} : v / l;
}

Vec2 CellCentre(const BlockContact& c) {
  constexpr float s = FieldGrid::BLOCK_SIZE;
  return {s * static_cast<float>(c.x), s * static_cast<float>(c.y)};
}

// Flat face if the corner is not exposed, else the rounded corner; the block takes the hit.
void FaceOrCorner(const BlockContact& c, float angle, ReflectResult& r) {
  if (CheckIsEdge(angle, r.face, r.ballDir, "", c)) {
    r.rule = ReflectRule::Corner;
    r.nxtSpd = SetSpdByTriangle(c, r.quad);
  } else {
    r.rule = ReflectRule::Face;
    r.nxtSpd = SetSpdByDir(c.nxtSpd, r.face);
  }
  r.takeDamage = true;
}

void Triangle(const BlockContact& c, const TriangleRule& t, float angle, ReflectResult& r) {
  const bool named = c.isDebug && c.type == BlockType::TriangleUL;
  if (r.face == t.flatA || r.face == t.flatB) {
    FaceOrCorner(c, angle, r);
    if (named) r.debugCase = r.rule == ReflectRule::Corner ? "UL Edge" : "UL Not Edge";
    return;
  }
  if (r.face != t.hypA && r.face != t.hypB) return;  // no face: nothing happens
  if (CheckIsEdge(angle, r.face, r.ballDir, t.ignore, c)) {
    r.rule = ReflectRule::Corner;
    r.nxtSpd = SetSpdByTriangle(c, r.quad);
    if (named) r.debugCase = "DR Edge";
  } else if (r.ballDir == t.hypA || r.ballDir == t.hypB) {
    // Already leaving through the hypotenuse side: only make sure it keeps leaving.
    r.rule = ReflectRule::Face;
    r.nxtSpd = SetSpdByDir(c.nxtSpd, r.face);
    if (named) r.debugCase = "DR Not Edge ballDir = DR";
  } else {
    r.rule = ReflectRule::Hypotenuse;
    r.nxtSpd = SetReflect(c.nxtSpd, t.normal);
    if (named) r.debugCase = "DR Else";
  }
  r.takeDamage = true;
}

}  // namespace

float AngleOf(Vec2 v) {
  return std::atan2(v.y, v.x) * engine::kRadToDeg;
}

std::string_view GetDir(float angle) {
  if (angle >= -45 && angle < 45) return "R";
  if (angle >= 45 && angle < 135) return "U";
  if (angle <= -135 || angle >= 135) return "L";
  if (angle > -135 && angle < -45) return "D";
  return "";
}

std::string_view GetDir(float angle, bool checkUnpassable, const BlockContact& c) {
  std::string_view face = GetDir(angle);
  if (checkUnpassable && CheckIsUnpassable(face, c)) return "";
  return face;
}

std::string_view GetTriangle(float angle) {
  if (angle >= 0 && angle < 90) return "UR";
  if (angle >= 90 && angle < 180) return "UL";
  if (angle <= -90) return "DL";
  if (angle > -90 && angle < 0) return "DR";
  return "";
}

bool CheckIsUnpassable(std::string_view dir, const BlockContact& c) {
  if (c.big) return false;
  for (const auto& rule : kCovers) {
    if (rule.dir != dir) continue;
    const auto& n = Neighbour(c, dir);
    if (!n) return false;
    if (IsOneOf(*n, rule.neighbourA, rule.neighbourB)) return false;
    if (IsOneOf(c.type, rule.selfA, rule.selfB)) return false;
    return true;
  }
  return true;  // not a face
}

bool CheckIsEdge(float angle, std::string_view block2BallDir, std::string_view ballDir,
                 std::string_view ignoreDir, const BlockContact& c) {
  if (c.big) return false;
  const bool cU = CheckIsUnpassable("U", c), cD = CheckIsUnpassable("D", c);
  const bool cL = CheckIsUnpassable("L", c), cR = CheckIsUnpassable("R", c);
  auto covered = [&](std::string_view f) {
    return f == "U" ? cU : f == "D" ? cD : f == "L" ? cL : cR;
  };
  for (const auto& k : kCorners) {
    // Open interval: exactly EDGE off the diagonal is already a face.
    if (!(angle > k.diagonal - G::EDGE && angle < k.diagonal + G::EDGE)) continue;
    if (ignoreDir.find(k.name) != std::string_view::npos) continue;
    if (c.occupied && c.occupied(c.x + k.dx, c.y + k.dy)) return false;
    if (SideClosesCorner(c, k.sideA, k.selfA, k.otherA)) return false;
    if (SideClosesCorner(c, k.sideB, k.selfB, k.otherB)) return false;
    // Running along one face towards the other: it grazes the face, not the corner.
    if ((block2BallDir == k.faceA && ballDir == k.faceB) ||
        (block2BallDir == k.faceB && ballDir == k.faceA))
      return false;
    return !covered(k.faceA) && !covered(k.faceB);
  }
  return false;
}

Vec2 SetSpdByDir(Vec2 spd, std::string_view dir) {
  if (dir == "U") spd.y = std::fabs(spd.y);
  if (dir == "R") spd.x = std::fabs(spd.x);
  if (dir == "L") spd.x = -std::fabs(spd.x);
  if (dir == "D") spd.y = -std::fabs(spd.y);
  return spd;
}

Vec2 SetSpdByTriangle(const BlockContact& c, std::string_view dir) {
  Vec2 offset;
  if (dir == "UR")
    offset = {G::CORNER, G::CORNER};
  else if (dir == "UL")
    offset = {-G::CORNER, G::CORNER};
  else if (dir == "DR")
    offset = {G::CORNER, -G::CORNER};
  else if (dir == "DL")
    offset = {-G::CORNER, -G::CORNER};
  else
    return SetReflect(c.nxtSpd, {});
  return SetReflect(c.nxtSpd, c.ballPos - (CellCentre(c) + offset));
}

Vec2 SetReflect(Vec2 spd, Vec2 n) {
  Vec2 v = NormaliseOrZero(spd);
  Vec2 u = NormaliseOrZero(n);
  return NormaliseOrZero(v - 2 * engine::Dot(v, u) * u);
}

ReflectResult ReflectOffBlock(const BlockContact& c) {
  ReflectResult r;
  r.nxtSpd = c.nxtSpd;
  const Vec2 d = c.ballPos - CellCentre(c);
  const float angle = AngleOf(d);
  r.face = GetDir(angle, c.checkUnpassable, c);
  r.quad = GetTriangle(angle);
  r.ballDir = GetDir(AngleOf(c.nxtSpd));

  switch (c.type) {
    case BlockType::Circle:
    case BlockType::Dynamite:
      if (r.ballDir == r.face) return r;  // already leaving through that side
      r.rule = ReflectRule::Centre;
      r.nxtSpd = SetReflect(c.nxtSpd, d);
      r.takeDamage = true;
      return r;
    case BlockType::TriangleUL:
    case BlockType::TriangleUR:
    case BlockType::TriangleDL:
    case BlockType::TriangleDR:
      Triangle(c, *FindTriangle(c.type), angle, r);
      return r;
    case BlockType::EyeOn:
    case BlockType::EyeOff:
      if (r.face.empty()) return r;
      if (c.breakable) {
        FaceOrCorner(c, angle, r);
      } else {
        // The open eye swallows the ball; the hit still goes to the block, which ignores it
        // while it is not breakable.
        r.destroyBall = true;
        r.takeDamage = true;
      }
      return r;
    default:
      if (!r.face.empty()) FaceOrCorner(c, angle, r);
      return r;
  }
}

}  // namespace game
