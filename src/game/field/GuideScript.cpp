// The aim guide's prediction: swept-circle casts from the launch point, turned by the walls
// and by the blocks' reflection rules, cut at 1500 units of path or 1000 contacts, drawn as
// dotted segments in the guide's frame.
#include "game/field/GuideScript.h"

#include <algorithm>
#include <cmath>

#include "engine/colliders/Collider.h"
#include "engine/colliders/PhysicsScene.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/field/BlockScript.h"
#include "game/field/Define.h"
#include "game/field/FieldGrid.h"
#include "game/field/WallScript.h"
#include "game/items/ItemManager.h"

namespace game {
namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};

template <class T>
bool Contains(const std::vector<engine::Handle<T>>& list, const T* p) {
  return std::any_of(list.begin(), list.end(), [&](auto& h) { return h.Get() == p; });
}

// The drawn image sits on a segment's first child; the result is null for a segment without one,
// and callers check for that.
engine::Image* SegmentImage(engine::Node& segment) {
  engine::Node* child = segment.Child(0);
  return child ? child->GetComponent<engine::Image>() : nullptr;
}

bool IsTriangle(BlockType t) {
  return t == BlockType::TriangleUL || t == BlockType::TriangleUR || t == BlockType::TriangleDL ||
         t == BlockType::TriangleDR;
}

}  // namespace

// Switched off, item colliders are skipped by queries, so the predicted path runs through items.
// An aim that was started must end in DeactiveGuide, or they stay switched off.
void GuideScript::SetItemColliders(bool on) {
  ItemManager* items = ItemManager::instance();
  if (!items) return;
  std::vector<engine::Collider*> colliders;
  items->GetNode()->GetComponentsInChildren(colliders, true);
  for (engine::Collider* c : colliders) c->SetQueryable(on);
}

void GuideScript::ActiveGuide(float angle) {
  SetItemColliders(false);
  AimGuide(angle);
}

// Also clears the fixed state, so the next guide starts in white.
void GuideScript::DeactiveGuide() {
  ClearGuideLines();
  SetLastCol(nullptr);
  guideFix = false;
  SetItemColliders(true);
}

// Repaints the existing segments itself, because AimGuide returns early for an unchanged angle and
// would leave the old colour.
void GuideScript::SetGuideFix(bool fix) {
  guideFix = fix;
  PaintSegments();
}

void GuideScript::PaintSegments() {
  engine::Node* node = GetNode();
  for (size_t i = 0; i < node->ChildCount(); ++i)
    if (engine::Image* img = SegmentImage(*node->Child(i)))
      img->color = guideFix ? fixedColor : kWhite;
}

// Nodes and lengths_ are cleared together, since IsShown, SegmentCount and PathLength read only
// lengths_. Removal is immediate because AimGuide adds new segments in the same call.
void GuideScript::ClearGuideLines() {
  engine::Node* node = GetNode();
  while (node->ChildCount() > 0) node->Child(node->ChildCount() - 1)->DestroyImmediate();
  lengths_.clear();
}

bool GuideScript::IsShown() const {
  return !lengths_.empty();
}

int GuideScript::SegmentCount() const {
  return static_cast<int>(lengths_.size());
}

float GuideScript::PathLength() const {
  float sum = 0;
  for (float l : lengths_) sum += l;
  return sum;
}

void GuideScript::SetLastCol(engine::Collider* col) {
  if (!col)
    lastCol.clear();
  else
    lastCol.push_back(engine::Handle<engine::Collider>(col));
}

void GuideScript::AimGuide(float angle) {
  engine::Node* node = GetNode();
  engine::Node* launcher = node->Parent();
  if (!launcher) return;
  const float parentX = launcher->LocalPosition().x;
  // The path is computed again only for a new angle or launcher position. A change in the blocks
  // alone does not refresh a guide that is shown; clearing it first does.
  if (angle == guideAngle && parentX == lastParentPos && IsShown()) return;

  SetLastCol(nullptr);
  lastParentPos = parentX;
  guideAngle = angle;
  ClearGuideLines();

  const engine::Vec3 launcherPos = launcher->LocalPosition();
  curLocalPos = node->LocalPosition() + launcherPos;
  curRealPos = node->ScenePosition() + engine::Vec3{0, 0.5f, 0};
  const float rad = angle * engine::kDegToRad;
  nxtSpd = {std::cos(rad), std::sin(rad)};
  // Zero is the guide's own origin, where the first segment begins.
  engine::Vec3 beforePos{};
  const engine::Node* field = launcher->Parent();
  // Path lengths are counted in the guide's units, while casts work in scene units; s converts
  // from the first to the second.
  const float s = field ? field->LocalScale().x : 1.0f;

  engine::PhysicsScene& physics = engine::PhysicsScene::Of(*GetWorld());
  const uint32_t mask = physics.LayerBit("Object");
  const float total = 2 * guideLength;
  float travelled = 0;
  int hits = 0, casts = 0, steps = 0;
  auto local = [&](engine::Vec3 scene) { return node->SceneToLocal(scene.xy()); };

  while (travelled < total) {
    const float remaining = total - travelled;
    curSpd = nxtSpd;
    // The cast reaches a few cells at a time (a long one would test every collider of the
    // field); finding nothing within that reach, the prediction goes on from its end.
    const float reach = std::min(remaining, CAST_REACH);
    std::optional<engine::CastHit> hit =
        physics.CircleCast(curRealPos.xy(), s * Define::BALL_SIZE, curSpd, s * reach, mask);
    ++casts;
    if (!hit && reach < remaining && hits <= MAX_HITS) {
      lastRealPos = curRealPos;
      curRealPos = curRealPos + engine::Vec3{curSpd * (s * reach), 0};
      travelled += engine::Distance(local(lastRealPos), local(curRealPos));
      continue;
    }
    // The prediction ends here with one straight segment for the remaining length: nothing lies
    // ahead, or the limit of contacts or of small steps is passed.
    if (!hit || hits > MAX_HITS || steps > MAX_STEPS) {
      engine::Vec2 end = local(curRealPos) + curSpd * remaining;
      MakeLine(beforePos, engine::Vec3{end, 0});
      beforePos = curLocalPos;
      break;
    }
    engine::Collider* c = hit->collider;
    // A contact just handled is met again where the prediction stands; so is a collider it
    // only touches there and is leaving (the flush neighbour of the block it turned off).
    // Either is stepped past.
    const bool leaving = hit->distance <= 0 && engine::Dot(hit->normal, curSpd) > 0;
    if (Contains(lastCol, c) || leaving) {
      // These small steps do not add to travelled, so the step count, kept over the whole path, is
      // what stops the loop if the circle stays caught on a collider.
      ++steps;
      const engine::Vec2 step = curSpd * (Define::BALL_SIZE * s * PHYSICS_STEP);
      curRealPos = curRealPos + engine::Vec3{step, 0};
      continue;
    }
    // Forgetting the previous collider lets the path meet it again after it has touched another
    // one.
    SetLastCol(nullptr);
    lastRealPos = curRealPos;
    // The centroid is the circle's centre at contact, so the path is drawn through ball centres
    // and not through points on the block's face.
    curRealPos = engine::Vec3{hit->centroid, curRealPos.z};
    curLocalPos = engine::Vec3{local(curRealPos), 0} + launcherPos;
    if (c->tag == "Wall" || c->tag == "Block")
      colList.push_back(engine::Handle<engine::Collider>(c));
    travelled += engine::Distance(local(lastRealPos), local(curRealPos));
    ++hits;

    std::vector<engine::Handle<engine::Collider>> contacts;
    // The swap leaves colList empty for the next cast while this contact is handled from a local
    // list.
    contacts.swap(colList);
    for (auto& h : contacts) {
      engine::Collider* col = h.Get();
      if (!col) continue;
      if (col->tag == "Block") {
        SetLastCol(col);
        // A block contact that does not turn the path adds no corner; the segment simply runs on
        // to the next turn.
        if (CheckBlockCollision(*col)) AddLinePoisition(beforePos);
      } else if (col->tag == "Wall") {
        AddLinePoisition(beforePos);
        CheckWallCollision(*col);
      }
    }
  }
  lastHits_ = hits;
  lastCasts_ = casts;
}

// Ends a segment at the current contact and moves beforePos there, so that the next one starts
// where this one stops.
void GuideScript::AddLinePoisition(engine::Vec3& beforePos) {
  engine::Vec2 p = GetNode()->SceneToLocal(curRealPos.xy());
  MakeLine(beforePos, engine::Vec3{p, 0});
  beforePos = engine::Vec3{p.x, p.y, 0};
}

void GuideScript::MakeLine(engine::Vec3 beforePos, engine::Vec3 curPos) {
  engine::Node* node = GetNode();
  engine::Node* segment = nullptr;
  if (const engine::Node* templ = particle.get()) {
    segment = engine::Instantiate(*templ, node);
  } else {
    // Built with the image on the first child, as in the template, so SegmentImage and the code
    // below treat both alike.
    segment = node->CreateChild("GuideLine");
    segment->CreateChild("Image")->AddComponent<engine::Image>()->size = {6, DOT_LENGTH};
  }
  segment->SetLocalPosition(curPos);
  const engine::Vec2 d = (beforePos - curPos).xy();
  const float length = d.Length();
  if (engine::Node* child = segment->Child(0)) {
    child->SetLocalPosition(engine::Vec3{d, 0});
    // The image's long side is its y axis, so a segment pointing at 90 degrees needs no rotation.
    child->SetLocalRotation(std::atan2(d.y, d.x) * engine::kRadToDeg - 90);
    if (auto* img = child->GetComponent<engine::Image>()) {
      // The height is cut to whole periods plus one dot, so the pattern does not end in a partial
      // dot: a length of 3.7 periods is drawn as 3 periods and a dot.
      img->size.y = std::floor(length / DOT_PERIOD) * DOT_PERIOD + DOT_LENGTH;
      img->color = guideFix ? fixedColor : kWhite;
    }
  }
  lengths_.push_back(length);
}

// Forces the sign away from the wall instead of flipping it, so handling the same wall twice does
// no harm: at the left wall (-0.6, 0.8) becomes (0.6, 0.8) and then stays so. A wall without a
// WallScript leaves the direction alone and is stepped past.
void GuideScript::CheckWallCollision(engine::Collider& col) {
  SetLastCol(&col);
  WallScript* wall = col.GetNode()->GetComponent<WallScript>();
  if (!wall) return;
  switch (wall->GetWallType()) {
    case WallType::LeftWall:
      nxtSpd.x = std::fabs(nxtSpd.x);
      break;
    case WallType::RightWall:
      nxtSpd.x = -std::fabs(nxtSpd.x);
      break;
    case WallType::Ceil:
      nxtSpd.y = -std::fabs(nxtSpd.y);
      break;
    case WallType::Floor:
      nxtSpd.y = std::fabs(nxtSpd.y);
      break;
  }
}

// Reads curLocalPos and nxtSpd as they stand, so both must already belong to the contact being
// examined.
BlockContact GuideScript::ContactOf(const BlockScript& b) const {
  BlockContact c = b.Contact(curLocalPos.xy(), nxtSpd);
  // The guide reads only dynamite as a big block, finds faces without the cover test and is
  // never swallowed by an eye.
  c.big = b.blockType == BlockType::Dynamite;
  c.breakable = true;
  c.checkUnpassable = false;
  c.isDebug = false;
  return c;
}

// The result tells AimGuide whether to draw a corner here, which is not quite the same as whether
// nxtSpd changed.
bool GuideScript::CheckBlockCollision(engine::Collider& blockCol) {
  BlockScript* b = blockCol.GetNode()->GetComponent<BlockScript>();
  if (!b) return false;
  ReflectResult r = ReflectOffBlock(ContactOf(*b));
  if (r.Turned()) nxtSpd = r.nxtSpd;
  // A triangle reports a turn even for a contact without a face (an undefined angle).
  return r.Turned() || IsTriangle(b->blockType);
}

// The caller's checkUnpassable goes to the shared rule as its own argument; the flag of that name
// inside the contact stays false.
std::string_view GuideScript::GetDir(float angle, const BlockScript& b,
                                     bool checkUnpassable) const {
  return game::GetDir(angle, checkUnpassable, ContactOf(b));
}

std::string_view GuideScript::GetTriangle(float angle) const {
  return game::GetTriangle(angle);
}

bool GuideScript::CheckIsUnpassable(std::string_view dir, const BlockScript& b) const {
  return game::CheckIsUnpassable(dir, ContactOf(b));
}

bool GuideScript::CheckIsEdge(float angle, const BlockScript& b, std::string_view block2BallDir,
                              std::string_view ballDir, std::string_view ignoreDir) const {
  return game::CheckIsEdge(angle, block2BallDir, ballDir, ignoreDir, ContactOf(b));
}

// Like the two setters after it, this overwrites nxtSpd, the direction the next cast in AimGuide
// takes; the queries above leave it unchanged.
void GuideScript::SetSpdByDir(std::string_view dir) {
  nxtSpd = game::SetSpdByDir(nxtSpd, dir);
}

void GuideScript::SetSpdByTriangle(const BlockScript& b, std::string_view dir) {
  nxtSpd = game::SetSpdByTriangle(ContactOf(b), dir);
}

void GuideScript::SetReflect(engine::Vec2 inNormal) {
  nxtSpd = game::SetReflect(nxtSpd, inNormal);
}

}  // namespace game
